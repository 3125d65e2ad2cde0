#include "ui/RasterImage.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

TEST(RasterImage, KeepsSizeAndTurnsRedLowByteIntoQtColors) {
    Raster raster(3, 2);
    raster.setPixel(0, 0, 0x0000FF);  // red
    raster.setPixel(1, 0, 0x00FF00);  // green
    raster.setPixel(2, 0, 0xFF0000);  // blue
    raster.setPixel(0, 1, 0x112233);
    const QImage image = RasterImage(raster);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0x33, 0x22, 0x11));
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quib
