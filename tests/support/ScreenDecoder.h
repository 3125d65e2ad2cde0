#pragma once

// Turns .scr bytes back into a 256x192 picture in palette colours: what a
// Spectrum would show (flash ignored).

#include "platform/Raster.h"
#include "zx/ScreenGeometry.h"
#include "zx/ScreenWriter.h"
#include "zx/ZXColors.h"

namespace quib::test {

inline Raster DecodeScreen(const ScreenBytes& bytes) {
    Raster picture(kScreenWidth, kScreenHeight);
    for (int k = 0; k < kScreenHeight; ++k) {
        const int y = ScreenRowOfSlot(k);
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint8_t attribute = bytes[kDisplayFileSize + kCellColumns * (y / 8) + x / 8];
            const bool ink = bytes[kCellColumns * k + x / 8] & (0x80 >> (x % 8));
            const int color = ink ? attribute & 7 : (attribute >> 3) & 7;
            picture.setPixel(x, y, ZXPalette[color + (attribute & kBrightFlag ? 8 : 0)]);
        }
    }
    return picture;
}

}  // namespace quib::test
