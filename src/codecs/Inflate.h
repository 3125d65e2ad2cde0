#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace quib {

// The program's one seam onto zlib's inflate. Inflates the zlib stream
// `packed` into `out`, stopping as soon as `out` is full: the work and the
// memory stay those of `out`, whatever the stream would make. Returns how
// many bytes were made (less than `out` holds when the stream ends first),
// or nothing for a damaged stream.
std::optional<std::size_t> InflateInto(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out);

}  // namespace quib
