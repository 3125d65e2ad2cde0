#include "zx/ScreenWriter.h"

#include <algorithm>

namespace quib {
namespace {

// The display byte of 8 pixels: bit 7 for the leftmost, set for ink.
std::uint8_t InkBits(const ColorCode* codes, std::uint8_t cellAttribute) {
    std::uint8_t byte = 0;
    for (int i = 0; i < 8; ++i) byte = static_cast<std::uint8_t>(byte << 1 | IsInkPixel(codes[i], cellAttribute));
    return byte;
}

}  // namespace

ScreenBytes WriteScreen(const Raster& surface, const AttrMap& attributes, const ScreenProgress& progress) {
    ScreenBytes bytes;
    ColorCode codes[kScreenWidth];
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
