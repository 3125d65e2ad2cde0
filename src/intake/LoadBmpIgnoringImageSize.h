#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/RowSink.h"

namespace quib {

// The 32-bit little-endian value of four bytes.
std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes);

// Decodes a BMP file so that its stored image size never shortens what is
// read: where the header holds the size field, the decoder works the size
// out itself, as if the field were zero. The file is never written. Read and
// decode errors are thrown as PictureError.
void LoadBmpIgnoringImageSize(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

}  // namespace quib
