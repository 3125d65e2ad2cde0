#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codecs/RowSink.h"

namespace quib {

// Whether the image size stored in the header limits the pixel data read.
enum class StoredImageSize { Used, Ignored };

struct BmpOptions {
    // Ignored: the decoder works the size of the pixel data out from the
    // rows itself, as if the header's image size field were zero; a 40-byte
    // info header that the file cuts short reads the bytes it lacks as zero.
    // The program loads pictures so: a stored size never shortens what is
    // read.
    StoredImageSize storedImageSize = StoredImageSize::Used;
};

// Decodes a BMP file held in memory, handing its rows to `sink`. Throws
// PictureError, with `name` in the message, when the data is not a usable
// BMP.
void DecodeBmp(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink, BmpOptions options = {});

}  // namespace quib
