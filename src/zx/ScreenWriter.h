#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/Raster.h"
#include "zx/ScreenGeometry.h"
#include "zx/ZXColors.h"

namespace quib {

using ScreenBytes = std::array<std::uint8_t, kScrFileSize>;

// A pixel is ink when its colour, bright or not, is its cell's INK colour;
// every other colour is paper.
constexpr bool IsInkPixel(ColorCode pixelCode, std::uint8_t cellAttribute) {
    return (pixelCode & 7) == (cellAttribute & 7);
}

// Told the line slot k (31, 63, ..., 191) after every 32 slots, before that
// last slot's line is encoded.
using ScreenProgress = std::function<void(int slot)>;

// The .scr bytes of a 256x192 surface under the given attributes: the
// display file in the Spectrum's line order, then the attributes.
ScreenBytes WriteScreen(const Raster& surface, const AttrMap& attributes, const ScreenProgress& progress = {});

}  // namespace quib
