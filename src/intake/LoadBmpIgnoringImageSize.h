#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Raster.h"

namespace quib {

// The 32-bit little-endian value of four bytes.
std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes);

// Decodes a BMP file so that its stored image size never shortens what is
// read: where the size field is set, a copy with the field cleared is
// decoded and the decoder works the size out itself. The file is never
// written. Nothing when the file does not exist; read and decode errors are
// thrown as PictureError.
std::optional<Raster> LoadBmpIgnoringImageSize(const std::string& path);

}  // namespace quib
