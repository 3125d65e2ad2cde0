#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/ConversionQuestions.h"
#include "control/ConversionResult.h"
#include "control/ConversionView.h"
#include "control/RunInputs.h"
#include "platform/OutputFile.h"

namespace quib {

// What is said of an output that cannot be opened; `error` is the errno
// value that says why.
std::string CannotCreate(const std::string& outputPath, int error);

// One output of a run, and the rules it is written by.
struct OutputWrite {
    std::string path;         // as proposed; the save dialog may change it
    std::string source;       // the file it is made from
    std::string sourceKind;   // what that is called in a refusal: "picture", "screen", ...
    const RunInputs& inputs;  // never written over
    bool& overwriteAll;       // an existing output is replaced without a question; "Overwrite All" sets it
};

// A person who answers the questions of a write and sees it happen; without
// one, an existing output is skipped and one that cannot be opened too.
struct OutputAsking {
    ConversionQuestions& questions;
    ConversionView& view;
};

// The bytes of an output for the name it is finally written under.
using OutputBytesFor = std::function<std::vector<std::uint8_t>(const std::string& path)>;

// Writes one output: every output of the program (screens, tapes, snapshots,
// slideshows, pictures of screens, the window's saves) goes through here.
// An output that leads to one of the run's inputs is refused; an existing
// one is replaced only when every output may be or the person says so; one
// that cannot be opened is skipped, or another name asked for; the bytes
// go through an OutputFile (taking `staged` when it holds them). The
// result says what became of it; a failed write throws OutputError.
ConversionResult WriteOutput(OutputWrite output, const OutputBytesFor& bytes,
                             const std::optional<OutputAsking>& asking = std::nullopt, StagedOutput* staged = nullptr);

}  // namespace quib
