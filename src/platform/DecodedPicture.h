#pragma once

#include <cstdint>
#include <vector>

#include "platform/Raster.h"

namespace quib {

// A decoded picture and, where its format keeps some pixels undrawn
// (transparency), one byte per pixel, row by row: non-zero = drawn.
struct DecodedPicture {
    Raster pixels;
    std::vector<std::uint8_t> drawn;  // empty: every pixel is drawn

    bool fullyDrawn() const { return drawn.empty(); }
};

}  // namespace quib
