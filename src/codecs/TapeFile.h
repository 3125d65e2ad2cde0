#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quib {

// One block as the Spectrum's ROM saves and loads it: the flag byte (0x00 a
// header, 0xFF data), the data, and the XOR of both as a checksum.
using TapeBlock = std::vector<std::uint8_t>;

// The .tap file holding `blocks` in order, each behind its 2-byte
// little-endian length.
std::vector<std::uint8_t> EncodeTap(const std::vector<TapeBlock>& blocks);

// The blocks a loader reads as bytes (standard, turbo and pure data blocks),
// in tape order, of a .tap or .tzx file's content; pulses, pauses and texts
// are passed over. A file that is not a tape, or a damaged one, is thrown as
// PictureError naming `path`.
std::vector<TapeBlock> ReadTapeBlocks(std::span<const std::uint8_t> file, std::string_view path);

}  // namespace quib
