#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Raster.h"

namespace quib {

// The PNG file of the raster, 8-bit RGB, every colour exact. Throws
// OutputError, with `name` in the message.
std::vector<std::uint8_t> EncodePng(const Raster& raster, std::string_view name);

}  // namespace quib
