#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quib {

// The blocks .pzx tapes and .szx snapshots are made of: a 4-letter tag, the
// length of what follows (32 bits, little-endian), and that. Hands `take`
// each block's tag and contents, in order from `at` to the end of `file`,
// each length checked against the file first. A block cut short or running
// past the end is thrown as PictureError naming `path`, the problem led by
// `kind` ("tape", "snapshot").
using TaggedBlockSink = std::function<void(std::string_view tag, std::span<const std::uint8_t> contents)>;
void ReadTaggedBlocks(std::span<const std::uint8_t> file, std::size_t at, std::string_view path, std::string_view kind,
                      const TaggedBlockSink& take);

}  // namespace quib
