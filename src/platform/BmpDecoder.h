#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/RowSink.h"

namespace quib {

// Whether the image size stored in the header limits the pixel data read.
enum class StoredImageSize { Used, Ignored };

// Decodes a BMP file held in memory, handing its rows to `sink`. Throws
// PictureError, with `name` in the message, when the data is not a usable
// BMP.
void DecodeBmp(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink,
               StoredImageSize storedSize = StoredImageSize::Used);

}  // namespace quib
