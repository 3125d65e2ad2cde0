#pragma once

// Tape and snapshot files of the kinds the program reads but does not
// write, built block by block for tests of the readers.

#include <cstdint>
#include <string_view>
#include <vector>

#include "codecs/TapeFile.h"

namespace quib::test {

using Bytes = std::vector<std::uint8_t>;

// A .tzx file (version 1.20) of `blocks`, each a kind byte and what follows.
Bytes TzxFile(const std::vector<Bytes>& blocks);
// `block` as a standard speed, turbo speed or pure data block (kind 0x10,
// 0x11 or 0x14).
Bytes TzxData(std::uint8_t kind, const TapeBlock& block);

// A .pzx file: its PZXT header block, then `blocks`.
Bytes PzxFile(const std::vector<Bytes>& blocks);
Bytes PzxBlock(std::string_view tag, const Bytes& body);
// `block` as a DATA block whose bits are `pulses` pulses each.
Bytes PzxData(const TapeBlock& block, std::uint8_t pulses = 2);

// A .szx file of the machine numbered `machine` (1: 48K, 2: 128K) and `blocks`.
Bytes SzxFile(std::uint8_t machine, const std::vector<Bytes>& blocks);
Bytes SzxBlock(std::string_view id, const Bytes& body);
// A RAMP block of memory page `page`, zlib-compressed or not.
Bytes SzxPage(std::uint8_t page, const Bytes& memory, bool compressed);
// An SPCR block with the 128K memory port at `memoryPort`.
Bytes SzxPorts(std::uint8_t memoryPort);

// A zlib stream of about `kilobytes` that would inflate to about a
// thousand times as many zeros: made of one flushed piece, repeated.
Bytes ZlibBomb(std::size_t kilobytes);

}  // namespace quib::test
