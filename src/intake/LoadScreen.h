#pragma once

#include <string>
#include <vector>

#include "zx/MulticolourScreen.h"
#include "zx/ScreenReader.h"
#include "zx/ScreenWriter.h"

namespace quib {

// Tapes and snapshots larger than this are refused before they are read:
// the largest real ones are a few megabytes, and the library that reads
// them holds their blocks in memory.
inline constexpr std::size_t kMaxTapeOrSnapshotBytes = std::size_t{16} << 20;

// The screen bytes of a .scr file: 6912 bytes, or 7040 with a +3DOS header.
// Anything else, or a file that cannot be read, is thrown as PictureError
// naming the file.
ScreenBytes LoadScreenBytes(const std::string& path);
// The same, read as a Spectrum shows it.
SpectrumScreen LoadScreen(const std::string& path);

// The multicolour screen of a .mlt, .ifl or .mc4 file, told by its
// extension and size together; any other file, or one that cannot be read,
// is thrown as PictureError naming it.
MulticolourScreen LoadMulticolourScreen(const std::string& path);

// Every screen a file holds, told by its extension: a .scr file's one; a
// tape's (.tap, .tzx) 6912-byte CODE blocks loaded at 16384, in tape order;
// a snapshot's (.sna, .z80, .szx) screen memory. A tape without such a
// block is thrown as PictureError of kind NoImage.
std::vector<ScreenBytes> LoadScreens(const std::string& path);

}  // namespace quib
