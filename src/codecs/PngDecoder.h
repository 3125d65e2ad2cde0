#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codecs/RowSink.h"

namespace quib {

// Decodes a PNG file held in memory, handing its rows to `sink`, with the
// program's transparency rule: palette images ignore tRNS, alpha channels
// are dropped (pixels keep their stored colours), and only a grey or RGB
// image's tRNS colour leaves pixels undrawn. Throws PictureError, with
// `name` in the message.
void DecodePng(std::span<const std::uint8_t> file, std::string_view name, RowSink& sink);

}  // namespace quib
