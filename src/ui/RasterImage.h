#pragma once

#include <QImage>

#include "platform/Raster.h"

namespace quib {

// The raster as a Qt image of the same size and colours.
QImage RasterImage(const Raster& raster);

}  // namespace quib
