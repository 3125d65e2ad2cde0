#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/IndexedFrames.h"
#include "zx/ScreenReader.h"

namespace quib {

enum class ScreenExportFormat { Png, Gif };

// A screen as the GIF frames the program reads back as the same screen: the
// first phase, and for a screen with FLASH cells the second as a flash pair,
// in the matching palette's colours.
IndexedFrames FlashPairFrames(const SpectrumScreen& screen);

// Writes each .scr file the arguments name (as the conversions read their
// input, output target and list forms, and the overwrite option) in each
// format: a PNG of its first phase in display colours, a GIF of
// FlashPairFrames. Reports one line per picture written or not and returns
// the exit status as a console conversion does: 0 when every picture was
// written, 1 otherwise, 2 when no file is named.
int ExportScreens(const std::vector<ScreenExportFormat>& formats, const std::vector<std::string>& arguments,
                  std::ostream& report);

}  // namespace quib
