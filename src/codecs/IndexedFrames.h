#pragma once

#include <cstdint>
#include <vector>

#include "platform/Raster.h"

namespace quib {

// A picture to be written in palette form: one or more frames of the same
// size, each width x height indices into the palette, row by row.
struct IndexedFrames {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;  // 2 to 256 entries
    std::vector<std::vector<std::uint8_t>> frames;
};

}  // namespace quib
