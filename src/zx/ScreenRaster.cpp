#include "zx/ScreenRaster.h"

namespace quib {

Raster ScreenRaster(const SpectrumScreen& screen, int phase, const DisplayPalette& palette) {
    Raster raster(kScreenWidth, kScreenHeight);
    const SpectrumScreen::Codes& codes = screen.phases[phase];
    for (int y = 0; y < kScreenHeight; ++y) {
        Rgb* row = raster.row(y);
        for (int x = 0; x < kScreenWidth; ++x) row[x] = palette(codes[kScreenWidth * y + x]);
    }
    return raster;
}

}  // namespace quib
