#include "control/CommandLine.h"

#include <optional>
#include <utility>

#include "control/LongOptions.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace quib {
namespace {

// The arguments up to the first empty one, dequoted; options are joined,
// upper-cased, into `options` and emptied in the list.
std::vector<std::string> Collect(const std::vector<std::string>& arguments, std::string& options) {
    std::vector<std::string> collected;
    for (const std::string& argument : arguments) {
        std::string text = Dequote(argument);
        if (text.empty()) break;
        if (IsLongOption(text)) {
            // Read on their own before the command line.
            text.clear();
        } else if (text.size() > 1 && text[0] == '-') {
            options += text;
            text.clear();
        }
        collected.push_back(std::move(text));
    }
    options = UpperAscii(options);
    return collected;
}

// Takes (and empties) the next entry left, or gives an empty string.
std::string TakeNext(std::vector<std::string>& entries) {
    for (std::string& entry : entries) {
        if (!entry.empty()) return std::exchange(entry, std::string());
    }
    return {};
}

void ApplyOptions(const std::string& options, Session& session) {
    auto has = [&options](char letter) { return options.find(letter) != std::string::npos; };
    if (has('O')) session.overwriteAll = session.overwriteOption = true;
    if (has('B')) session.batchBackground = BatchBackground::AllBlack;
    if (has('W')) session.batchBackground = BatchBackground::AllWhite;
    if (has('A')) session.batchBackground = BatchBackground::AllAuto;
}

// Queues the files the input argument matches; the reason when there are none.
std::optional<std::string> QueueMatchingFiles(const std::string& input, InputFilter isInput, Session& session) {
    const std::string directory = DirectoryPart(AbsolutePath(input));
    std::vector<std::string> found;
    FindFiles(found, directory, FileNamePart(input));
    const std::size_t queued = session.queue.size();
    for (std::string& path : found)
        if (isInput(path)) session.queue.push_back(std::move(path));
    if (session.queue.size() > queued) return std::nullopt;
    if (const auto problem = ListingProblem(directory))
        return "cannot list the folder " + (DirectoryPart(input).empty() ? std::string("./") : DirectoryPart(input)) +
               ": " + *problem;
    return "no BMP, GIF, PNG or JPEG picture matches " + input;
}

void SetOutputTarget(const std::string& target, Session& session) {
    session.outputDir = target;
    if (!IsExistingDirectory(session.outputDir)) {
        session.outputDir = DirectoryPart(target);
        session.outputName = FileNamePart(target);
        // A target with wildcards names only its directory.
        if (session.outputName.find_first_of("*?") != std::string::npos) session.outputName.clear();
    }
    if (!session.outputDir.empty() && session.outputDir.back() != '/') session.outputDir += '/';
    if (!IsExistingDirectory(session.outputDir)) session.outputDir.clear();
    if (session.queue.size() > 1) session.outputName.clear();
}

}  // namespace

std::string Dequote(const std::string& argument) {
    if (argument.empty() || argument[0] != '"') return argument;
    std::string text;
    for (std::size_t i = 1; i < argument.size(); ++i) {
        if (argument[i] != '"') {
            text += argument[i];
        } else if (i + 1 < argument.size() && argument[i + 1] == '"') {
            text += '"';
            ++i;
        } else {
            break;
        }
    }
    return text.empty() ? argument : text;
}

void FindFiles(std::vector<std::string>& list, std::string dir, const std::string& mask) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    for (const std::string& name : MatchingFileNames(dir, mask)) list.push_back(dir + name);
}

std::vector<std::string> FileArguments(const std::vector<std::string>& arguments) {
    std::string options;
    std::vector<std::string> files = Collect(arguments, options);
    std::erase(files, std::string());
    return files;
}

bool NamesFiles(const std::vector<std::string>& arguments) {
    std::string options;
    std::vector<std::string> entries = Collect(arguments, options);
    return !TakeNext(entries).empty();
}

bool ReadCommandLine(const std::vector<std::string>& arguments, Session& session, InputFilter isInput,
                     std::vector<std::string>* complaints) {
    auto complain = [complaints](std::string line) {
        if (complaints) complaints->push_back(std::move(line));
    };
    std::string options;
    std::vector<std::string> entries = Collect(arguments, options);
    ApplyOptions(options, session);

    const std::string input = TakeNext(entries);
    if (input.empty()) return false;
    if (const auto none = QueueMatchingFiles(input, isInput, session)) complain(*none);

    const std::string target = TakeNext(entries);
    SetOutputTarget(target, session);

    // The list form: every further argument is an input too.
    std::string next = TakeNext(entries);
    if (!next.empty() || isInput(target)) {
        session.outputDir.clear();
        session.outputName.clear();
        session.queue.push_back(target);
        for (; !next.empty(); next = TakeNext(entries)) {
            if (IsExistingFile(next))
                session.queue.push_back(next);
            else
                complain(next + (IsExistingDirectory(next) ? " is a folder" : " does not exist") + ": not queued");
        }
    }
    return true;
}

void ProcessCommandLine(const std::vector<std::string>& arguments, Session& session, BatchQueue& batch,
                        BatchDriver& driver, std::ostream& report) {
    std::vector<std::string> complaints;
    if (!ReadCommandLine(arguments, session, HasPictureExtension, &complaints)) return;
    for (const std::string& line : complaints) report << "quibscr: " << line << '\n';
    if (!complaints.empty()) batch.noteCommandLineFault();
    if (session.queue.empty()) driver.endProgram();
    session.commandLineMode = true;
    batch.StartBatch();
}

}  // namespace quib
