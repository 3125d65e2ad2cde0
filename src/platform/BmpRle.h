#pragma once

#include <cstdint>
#include <span>

#include "platform/BmpHeader.h"
#include "platform/BmpPalette.h"
#include "platform/Raster.h"

namespace quib {

// Expands RLE8 or RLE4 pixel data onto raster, which is header.width x
// header.height and white. Pixels the data never sets stay white.
void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                  Raster& raster);

}  // namespace quib
