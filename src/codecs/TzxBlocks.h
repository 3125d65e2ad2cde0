#pragma once

#include "codecs/TapeFile.h"

namespace quib {

// ReadTapeBlocks for a .tzx file: its standard, turbo and pure data blocks.
// Every other block defined up to version 1.20 is passed over by its
// length, each length checked against what the file holds; a block of a
// kind no version defines is refused, as its length cannot be known.
void ReadTzxBlocks(std::span<const std::uint8_t> file, std::string_view path, const TapeBlockSink& take);

}  // namespace quib
