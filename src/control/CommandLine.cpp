#include "control/CommandLine.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "control/LongOptions.h"
#include "control/ReportText.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace quib {
namespace {

// The arguments up to the first empty one, dequoted; options are joined,
// upper-cased, into `options` and emptied in the list. After "--" every
// argument is a file argument, even one that starts with '-'.
std::vector<std::string> Collect(const std::vector<std::string>& arguments, std::string& options) {
    std::vector<std::string> collected;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        std::string text = Dequote(argument);
        if (text.empty()) break;
        if (optionsEnded) {
            // A file argument, whatever it looks like.
        } else if (IsEndOfOptions(argument)) {
            optionsEnded = true;
            text.clear();
        } else if (IsLongOption(text)) {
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
    if (has('B')) session.request.background = BatchBackground::AllBlack;
    if (has('W')) session.request.background = BatchBackground::AllWhite;
    if (has('A')) session.request.background = BatchBackground::AllAuto;
}

// Queues the files the input argument matches; the reason when there are none.
std::optional<std::string> QueueMatchingFiles(const std::string& input, const InputKind& inputs, Session& session) {
    const std::string directory = DirectoryPart(AbsolutePath(input));
    std::vector<std::string> found;
    FindFiles(found, directory, FileNamePart(input));
    const std::size_t queued = session.queue.size();
    for (std::string& path : found)
        if (inputs.accepts(path)) session.queue.push_back(std::move(path));
    if (session.queue.size() > queued) return std::nullopt;
    if (const auto problem = ListingProblem(directory))
        return "cannot list the folder " + (DirectoryPart(input).empty() ? std::string("./") : DirectoryPart(input)) +
               ": " + *problem;
    return "no " + inputs.described() + " matches " + input;
}

// Sets the output folder and name from the target of the mask form. A
// target in a folder that does not exist is refused (the reason comes back):
// writing into the current folder instead could replace the wrong file.
std::optional<std::string> SetOutputTarget(const std::string& target, Session& session) {
    session.outputDir = target;
    if (!IsExistingDirectory(session.outputDir)) {
        session.outputDir = DirectoryPart(target);
        session.outputName = FileNamePart(target);
        // A target with wildcards names only its directory.
        if (session.outputName.find_first_of("*?") != std::string::npos) session.outputName.clear();
    }
    if (!session.outputDir.empty() && session.outputDir.back() != '/') session.outputDir += '/';
    if (!session.outputDir.empty() && !IsExistingDirectory(session.outputDir)) {
        std::string missing = std::exchange(session.outputDir, std::string());
        session.outputName.clear();
        return "output folder does not exist: " + missing;
    }
    if (session.queue.size() > 1) session.outputName.clear();
    return std::nullopt;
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
    return !FileArguments(arguments).empty();
}

bool ReadCommandLine(const std::vector<std::string>& arguments, Session& session, const InputKind& inputs,
                     std::vector<std::string>* complaints) {
    auto complain = [complaints](std::string line) {
        if (complaints) complaints->push_back(std::move(line));
    };
    std::string options;
    std::vector<std::string> entries = Collect(arguments, options);
    ApplyOptions(options, session);

    const std::string input = TakeNext(entries);
    if (input.empty()) return false;
    if (const auto none = QueueMatchingFiles(input, inputs, session)) complain(*none);

    const std::string target = TakeNext(entries);
    std::string next = TakeNext(entries);
    const auto namesOutput = [&inputs](const std::string& argument) {
        return !inputs.output.empty() && UpperAscii(ExtensionOf(argument)) == UpperAscii(inputs.output);
    };
    if (next.empty() && (!inputs.accepts(target) || namesOutput(target))) {
        if (const auto refused = SetOutputTarget(target, session)) {
            complain(*refused);
            // Nothing is written at all, rather than some outputs elsewhere.
            session.queue.clear();
        }
        return true;
    }
    // The list form: every further argument is an input too, each output
    // next to its input.
    session.outputDir.clear();
    session.outputName.clear();
    session.queue.push_back(target);
    for (; !next.empty(); next = TakeNext(entries)) {
        if (namesOutput(next) && std::ranges::all_of(entries, &std::string::empty)) {
            complain("several screens cannot all be written into the one file " + next + ": nothing written");
            session.queue.clear();
            return true;
        }
        if (IsExistingFile(next))
            session.queue.push_back(next);
        else
            complain(next + (IsExistingDirectory(next) ? " is a folder" : " does not exist") + ": not queued");
    }
    return true;
}

void ProcessCommandLine(const std::vector<std::string>& arguments, Session& session, BatchQueue& batch,
                        BatchDriver& driver, std::ostream& report) {
    std::vector<std::string> complaints;
    if (!ReadCommandLine(arguments, session, kPictureFiles, &complaints)) return;
    for (const std::string& line : complaints) report << "quibscr: " << ReportedText(line) << '\n';
    if (!complaints.empty()) batch.noteCommandLineFault();
    if (session.queue.empty()) driver.endProgram();
    session.commandLineMode = true;
    batch.StartBatch();
}

}  // namespace quib
