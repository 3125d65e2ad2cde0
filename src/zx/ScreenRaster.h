#pragma once

#include "platform/Raster.h"
#include "zx/ScreenReader.h"

namespace quib {

// One flash phase of the screen in its display colours, 256x192.
Raster ScreenRaster(const SpectrumScreen& screen, int phase);

}  // namespace quib
