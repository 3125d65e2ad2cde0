#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "codecs/IndexedFrames.h"

namespace quib {

// The GIF file of every frame, all with one global colour table (its size
// rounded up to a power of two). Several frames show for `frameDelay`
// hundredths of a second each and loop for ever. Throws OutputError, with
// `name` in the message.
std::vector<std::uint8_t> EncodeGif(const IndexedFrames& picture, int frameDelay, std::string_view name);

}  // namespace quib
