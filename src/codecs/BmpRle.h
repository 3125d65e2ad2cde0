#pragma once

#include <cstdint>
#include <span>

#include "codecs/BmpHeader.h"
#include "codecs/PackedRows.h"

namespace quib {

// Expands RLE8 or RLE4 pixel data, handing each row of `window` to `rows`
// once, in stored order, as soon as the data has moved past it: the data
// never comes back to a row it has left. Pixels the data never sets are
// white.
void ExpandBmpRle(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                  const RowWindow& window, ScatteredPixelSink& rows);

}  // namespace quib
