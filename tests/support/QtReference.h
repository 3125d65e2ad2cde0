#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Raster.h"

namespace quib::test {

// A picture as Qt's own image readers decode it, the independent reference
// for the decoder tests. Channels deeper than 8 bits are cut to their high
// byte, the same way the program's decoders cut them.
struct QtReference {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colors;          // row by row, whatever the alpha
    std::vector<std::uint8_t> alpha;  // row by row

    bool loaded() const { return width > 0; }

    // An unloaded reference when Qt cannot read the file.
    static QtReference Read(const std::filesystem::path& path);
    // False in a build without Qt, where nothing is read: the tests then
    // check their own decoding alone and report the comparison skipped.
    static bool Available();
};

}  // namespace quib::test
