/*
 * Runs zlib's inflate once over the whole input and maps its status to a byte count, no result, or
 * bad_alloc.
 */
#include "codecs/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

namespace quib {

std::optional<std::size_t> InflateInto(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
    // Sizes beyond zlib's uInt counter are cut to its maximum, so only that much of a larger span
    // is used.
    constexpr std::size_t kMost = std::numeric_limits<uInt>::max();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw std::bad_alloc();
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(std::min(packed.size(), kMost));
    const auto room = static_cast<uInt>(std::min(out.size(), kMost));
    stream.next_out = out.data();
    stream.avail_out = room;
    // One call: it returns once `out` is full, the stream ends, or the input runs out.
    const int status = inflate(&stream, Z_FINISH);
    const std::size_t made = room - stream.avail_out;
    inflateEnd(&stream);
    switch (status) {
        case Z_STREAM_END:
        case Z_OK:
        // Here Z_BUF_ERROR means out filled or input ended early; both return what was made.
        case Z_BUF_ERROR: return made;
        case Z_MEM_ERROR: throw std::bad_alloc();
        default: return std::nullopt;
    }
}

}  // namespace quib
