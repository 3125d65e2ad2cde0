#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/RowSink.h"

namespace quib {

// Decodes a JPEG file held in memory (greyscale, YCbCr, RGB, CMYK or YCCK;
// baseline or progressive), turned the way its EXIF orientation says, and
// hands the rows of the sink's window to `sink`. Only that window is
// decoded where the format allows it. Throws PictureError, with `name` in
// the message, for a damaged or truncated file and for one too large.
void DecodeJpeg(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

}  // namespace quib
