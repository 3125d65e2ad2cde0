#pragma once

#include <string>

#include "control/ConversionQuestions.h"
#include "control/ConversionResult.h"
#include "control/ConversionView.h"
#include "control/Session.h"

namespace quib {

// Where the output of `inputPath` goes: its extension replaced by
// `extension`, moved into outputDir when set, or named outputName when set.
std::string OutputPathFor(const std::string& inputPath, const std::string& outputDir, const std::string& outputName,
                          const std::string& extension = ".scr");

// Converts one picture file to a .scr file, asking `questions` where a person
// must decide and showing its course on `view`. Decoding and writing errors
// propagate.
ConversionResult ConvertFile(const std::string& path, Session& session, ConversionQuestions& questions,
                             ConversionView& view);

}  // namespace quib
