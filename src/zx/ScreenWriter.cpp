#include "zx/ScreenWriter.h"

#include <algorithm>
#include <cstring>

namespace quib {
namespace {

// The display byte of 8 pixels: bit 7 for the leftmost, set for ink.
std::uint8_t InkBits(const ColourCode* codes, std::uint8_t cellAttribute) {
    std::uint64_t eight;
    std::memcpy(&eight, codes, sizeof eight);
    // Byte i of `differs` is zero exactly where pixel i is ink.
    const std::uint64_t differs = (eight ^ (0x0101010101010101ull * (cellAttribute & 7))) & 0x0707070707070707ull;
    // Move each byte's "is ink" flag to its top bit, then gather the tops.
    const std::uint64_t ink = ~((differs + 0x7F7F7F7F7F7F7F7Full) | differs) & 0x8080808080808080ull;
    // Reversing the bytes, then one multiplication gathers the eight flags
    // into the top byte, pixel 0 at its bit 7.
    return static_cast<std::uint8_t>((__builtin_bswap64(ink) * 0x02040810204081ull) >> 56);
}

}  // namespace

ScreenBytes WriteScreen(const Raster& surface, const AttrMap& attributes, const ScreenProgress& progress) {
    ScreenBytes bytes;
    ColourCode codes[kScreenWidth];
    for (int k = 0; k < kScreenHeight; ++k) {
        if ((k + 1) % 32 == 0 && progress) progress(k);
        const int y = ScreenRowOfSlot(k);
        NearestZXColors(surface.row(y), kScreenWidth, codes);
        const std::uint8_t* cellAttributes = attributes.data() + kCellColumns * (y / 8);
        std::uint8_t* line = bytes.data() + kCellColumns * k;
        for (int c = 0; c < kCellColumns; ++c) line[c] = InkBits(codes + 8 * c, cellAttributes[c]);
    }
    std::copy(attributes.begin(), attributes.end(), bytes.begin() + kDisplayFileSize);
    return bytes;
}

}  // namespace quib
