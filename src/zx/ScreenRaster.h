#pragma once

#include "platform/Raster.h"
#include "zx/DisplayColors.h"
#include "zx/ScreenReader.h"

namespace quib {

// One flash phase of the screen in the palette's colours, 256x192.
Raster ScreenRaster(const SpectrumScreen& screen, int phase, const DisplayPalette& palette = kDefaultPalette);

}  // namespace quib
