#pragma once

#include <string>

#include "zx/ScreenReader.h"

namespace quib {

// Reads a .scr file: 6912 bytes, or 7040 with a +3DOS header. Anything else,
// or a file that cannot be read, is thrown as PictureError naming the file.
SpectrumScreen LoadScreen(const std::string& path);

}  // namespace quib
