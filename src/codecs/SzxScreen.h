#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quib {

// The screen memory on show in a .szx snapshot: its page 5, or a 128K
// machine's page 7 when its memory port puts the shadow screen on show.
// Every block is passed over by its length, checked against the file, and
// only the page wanted is inflated, never past its 16384 bytes. A file that
// is not such a snapshot, or a damaged one, is thrown as PictureError
// naming `path`.
std::array<std::uint8_t, 6912> ReadSzxScreen(std::span<const std::uint8_t> file, std::string_view path);

}  // namespace quib
