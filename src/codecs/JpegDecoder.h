#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codecs/RowSink.h"
#include "platform/MemoryBudget.h"

namespace quib {

// Decodes a JPEG file held in memory (greyscale, YCbCr, RGB, CMYK or YCCK;
// baseline or progressive), turned the way its EXIF orientation says, and
// hands the rows of the sink's window to `sink`. Only that window is
// decoded where the format allows it. Throws PictureError, with `name` in
// the message, for a damaged or truncated file and for one too large.
//
// A progressive file holds every coefficient of the picture while it is
// decoded (about 3 bytes a pixel): one that needs more than the whole of
// JpegHeldCoefficientBudget() is refused before it is decoded, and one that
// needs more than other threads have left waits for them.
void DecodeJpeg(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

// Shared by every thread of the process.
MemoryBudget& JpegHeldCoefficientBudget();

}  // namespace quib
