#pragma once

// The program's one seam onto libspectrum, which writes the tapes and
// snapshots the program makes. It reads none: its readers are not safe on
// hostile files (lengths trusted before they are checked against the file,
// compressed blocks inflated without bound), so the program reads tapes and
// snapshots with readers of its own. Only the codecs' own source files
// include this: everything above them sees bytes and the program's error
// types.

#include <libspectrum.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quib::libspectrum {

// Initialises the library once per process (safe on any thread) and keeps
// its complaints from being printed: each is kept for the error it explains.
void Initialise();

// Throws for a failed write of bytes of our own making: only memory can run
// out there. A snapshot format that cannot hold some of the machine's state
// reports it as "minor information loss", which is no failure.
void CheckWrite(libspectrum_error error);

// The bytes of a buffer the library allocated, which is freed.
std::vector<std::uint8_t> TakeBuffer(libspectrum_byte* buffer, std::size_t length);
// A copy of `bytes` in memory the library may take ownership of.
libspectrum_byte* LibraryCopy(const std::uint8_t* bytes, std::size_t length);

struct TapeFree {
    void operator()(libspectrum_tape* tape) const { libspectrum_tape_free(tape); }
};
struct SnapFree {
    void operator()(libspectrum_snap* snap) const { libspectrum_snap_free(snap); }
};
using TapePointer = std::unique_ptr<libspectrum_tape, TapeFree>;
using SnapPointer = std::unique_ptr<libspectrum_snap, SnapFree>;

}  // namespace quib::libspectrum
