#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codecs/RowSink.h"

namespace quib {

// Decodes a GIF file held in memory, handing its rows to `sink`. The picture
// is the logical screen, enlarged to cover every image; its frames are the
// first two images, each at its own place, in the colours of its own table
// (local, else global), pixels of its transparent index undrawn. Throws
// PictureError, with `name` in the message.
void DecodeGif(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

}  // namespace quib
