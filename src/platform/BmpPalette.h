#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/BmpHeader.h"
#include "platform/Raster.h"

namespace quib {

// The colours of a BMP's colour table, always 256 of them so that any 8-bit
// index can be looked up without a check. Entries the table does not have
// (a short table, or a file that ends inside it) are black.
using BmpPalette = std::array<Rgb, 256>;

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> file, const BmpHeader& header);

}  // namespace quib
