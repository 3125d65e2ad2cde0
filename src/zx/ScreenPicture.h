#pragma once

#include "platform/Raster.h"
#include "zx/ScreenGeometry.h"

namespace quib {

// The picture being converted: the work surface and, for a flash pair, the
// second frame's surface, both 256x192. The picture covers the pixels
// x < width, y < height; the rest of each surface is white.
struct ScreenPicture {
    Raster frame{kScreenWidth, kScreenHeight};
    Raster flashFrame{kScreenWidth, kScreenHeight};
    int width = 0;
    int height = 0;
    bool hasFlash = false;
};

}  // namespace quib
