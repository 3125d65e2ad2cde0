#pragma once

#include "codecs/TapeFile.h"

namespace quib {

// ReadTapeBlocks for a .pzx file: the bytes of its DATA blocks whose zero
// and one bits are two pulses each, as the ROM saves them (at any speed, as
// a .tzx turbo block may be). Every block is passed over by its length,
// checked against what the file holds; the file starts with its PZXT block.
void ReadPzxBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take);

}  // namespace quib
