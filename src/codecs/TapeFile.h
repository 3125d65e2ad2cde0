#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace quib {

// One block as the Spectrum's ROM saves and loads it: the flag byte (0x00 a
// header, 0xFF data), the data, and the XOR of both as a checksum.
using TapeBlock = std::vector<std::uint8_t>;
// Such a block where it lies in a tape file.
using TapeBlockView = std::span<const std::uint8_t>;
using TapeBlockSink = std::function<void(TapeBlockView)>;

// The .tap file holding `blocks` in order, each behind its 2-byte
// little-endian length.
std::vector<std::uint8_t> EncodeTap(const std::vector<TapeBlock>& blocks);

// Hands `take` each block a loader reads as bytes, in tape order, of a tape
// file's content, told by the extension of `path`: every block of a .tap;
// the standard, turbo and pure data blocks of a .tzx; the data blocks of a
// .pzx whose bits are two pulses each, as the ROM saves them. Pulses,
// pauses and texts are passed over. Each block is a view into `file`:
// nothing is copied and no list of blocks is kept, so that a tape of
// millions of tiny blocks takes no more memory than one of a few.
// A file that is not such a tape, or a damaged one, is thrown as
// PictureError naming `path`, possibly after some blocks were handed over;
// a .csw tape, a recording of the sound, is refused by name.
void ReadTapeBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take);

}  // namespace quib
