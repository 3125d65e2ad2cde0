#pragma once

#include "platform/Raster.h"
#include "zx/ScreenGeometry.h"

namespace quib {

// The picture being converted: the work surface and, for a flash pair, the
// second frame's surface, both 256x192. The picture covers the pixels
// x < PicWidth, y < PicHeight; the rest of each surface is white.
struct ScreenPicture {
    Raster ImageBMP{kScreenWidth, kScreenHeight};
    Raster ImageFLASH{kScreenWidth, kScreenHeight};
    int PicWidth = 0;
    int PicHeight = 0;
    bool FlashMode = false;
};

}  // namespace quib
