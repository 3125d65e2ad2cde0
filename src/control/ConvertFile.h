#pragma once

#include <string>

#include "control/ConversionHost.h"
#include "control/ConversionResult.h"
#include "control/Session.h"

namespace quib {

// Where the screen of `inputPath` goes: its extension replaced by ".scr",
// moved into outputDir when set, or named outputName when set.
std::string OutputPathFor(const std::string& inputPath, const std::string& outputDir, const std::string& outputName);

// Converts one picture file to a .scr file, asking through the host where
// a person must decide. Decoding and writing errors propagate.
ConversionResult ConvertFile(const std::string& path, Session& session, ConversionHost& host);

}  // namespace quib
