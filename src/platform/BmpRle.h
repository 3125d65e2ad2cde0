#pragma once

#include <cstdint>
#include <span>

#include "platform/BmpHeader.h"
#include "platform/BmpPalette.h"
#include "platform/PackedRows.h"

namespace quib {

// Expands RLE8 or RLE4 pixel data, writing the pixels inside `window` of
// the picture to `rows`, which hold that window white. Pixels the data never
// sets stay white.
void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                  WindowRows& rows, const RowWindow& window);

}  // namespace quib
