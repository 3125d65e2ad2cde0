#include "ui/RasterImage.h"

namespace quib {

QImage RasterImage(const Raster& raster) {
    QImage image(raster.width(), raster.height(), QImage::Format_RGB32);
    for (int y = 0; y < raster.height(); ++y) {
        const Rgb* from = raster.row(y);
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The raster keeps red in the low byte; Qt keeps blue there.
        for (int x = 0; x < raster.width(); ++x)
            to[x] = qRgb(static_cast<int>(from[x] & 0xFF), static_cast<int>((from[x] >> 8) & 0xFF),
                         static_cast<int>((from[x] >> 16) & 0xFF));
    }
    return image;
}

}  // namespace quib
