#include "control/WriteOutput.h"

#include <cerrno>
#include <cstring>

#include "control/FailureWords.h"
#include "platform/Files.h"
#include "platform/OutputError.h"

namespace quib {
namespace {

using Outcome = ConversionResult::Outcome;

ConversionResult Skipped(std::string why) {
    return {Outcome::Skipped, {}, std::move(why)};
}

// Writing over a file the run reads would destroy it (a PNG named x.scr,
// an output reached through a link or a hard link); false with the reason.
bool SparesTheInputs(const OutputWrite& output, const std::optional<FileIdentity>& file, ConversionResult& result) {
    if (!file) return true;
    const std::string refused = "the output " + output.path + " is ";
    if (IdentityOf(output.source) == file) {
        result = {Outcome::Failed, {}, refused + "the " + output.sourceKind + " itself: not written"};
        return false;
    }
    if (const auto input = output.inputs.nameOf(file)) {
        result = {Outcome::Failed, {}, refused + *input + ", which this run reads: not written"};
        return false;
    }
    return true;
}

// Asks while the output exists, unless every output may be overwritten.
// False when nothing is to be written (the result says why).
bool SettleOverwrite(OutputWrite& output, const std::optional<OutputAsking>& asking, ConversionResult& result) {
    if (output.overwriteAll) return true;
    while (IsExistingFile(output.path)) {
        const OverwriteAnswer answer = asking ? asking->questions.askOverwrite(output.path) : OverwriteAnswer::Cancel;
        switch (answer) {
            case OverwriteAnswer::Overwrite: return true;
            case OverwriteAnswer::OverwriteAll: output.overwriteAll = true; return true;
            case OverwriteAnswer::Cancel: result = Skipped(output.path + " exists"); return false;
            case OverwriteAnswer::CancelAll: result = {Outcome::Cancelled, {}, "cancelled"}; return false;
            case OverwriteAnswer::SetNew:
                if (const auto chosen = asking->questions.askSaveName()) {
                    output.path = *chosen;
                    break;
                }
                result = Skipped(output.path + " exists");
                return false;
        }
        asking->view.repaint();
    }
    return true;
}

// Opens the output, asking for another name as long as it cannot be opened.
bool OpenOutput(OutputWrite& output, OutputFile& file, const std::optional<OutputAsking>& asking,
                ConversionResult& result) {
    while (!file.open(output.path)) {
        const int why = errno;
        const auto chosen = asking ? asking->questions.askOtherPlace(output.path, why) : std::nullopt;
        if (!chosen) {
            result = Skipped(CannotCreate(output.path, why));
            result.headline = HeadlineOf(output.path, OutputError(why, output.path));
            return false;
        }
        output.path = *chosen;
        asking->view.repaint();
    }
    return true;
}

}  // namespace

std::string CannotCreate(const std::string& outputPath, int error) {
    return "cannot create " + outputPath + ": " + std::strerror(error);
}

ConversionResult WriteOutput(OutputWrite output, const OutputBytesFor& bytes, const std::optional<OutputAsking>& asking,
                             StagedOutput* staged) {
    ConversionResult result;
    if (!SparesTheInputs(output, IdentityOf(output.path), result)) return result;
    if (!SettleOverwrite(output, asking, result)) return result;
    OutputFile file;
    if (!OpenOutput(output, file, asking, result)) return result;
    // What was opened, whatever name the save dialog gave or link led there.
    if (!SparesTheInputs(output, file.existing(), result)) return result;
    file.write(bytes(output.path), staged);
    return {Outcome::Written, output.path, {}};
}

}  // namespace quib
