#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Raster.h"

namespace quib {

// Decodes a whole BMP file held in memory. Throws PictureError, with `name`
// in the message, when the data is not a usable BMP.
Raster DecodeBmp(std::span<const std::uint8_t> file, std::string_view name);

}  // namespace quib
