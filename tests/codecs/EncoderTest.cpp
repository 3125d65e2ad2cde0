/*
 * Encodes pictures with EncodePng and EncodeGif, then reads each one back through the matching
 * decoder via test::Collect, so each encoder is checked against its own decoder. The PNG round
 * trip must return every pixel unchanged and fully drawn. The GIF round trip must give the right
 * frame count and size, and each frame's pixels must be the palette colours its indices name.
 */
#include <gtest/gtest.h>

#include "codecs/GifDecoder.h"
#include "codecs/GifEncoder.h"
#include "codecs/PngDecoder.h"
#include "codecs/PngEncoder.h"
#include "support/RowCollector.h"

namespace quib {
namespace {

TEST(EncodePng, KeepsEveryColorExactly) {
    Raster raster(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) raster.setPixel(x, y, static_cast<Rgb>(0x010203 * (x * 5 + y) + 0x7F00FE * x));
    const test::DecodedPicture decoded =
        test::Collect(DecodePng, EncodePng(raster, "seven.png"), "seven.png").frames.at(0).picture;
    EXPECT_TRUE(decoded.fullyDrawn());
    EXPECT_TRUE(decoded.pixels == raster);
}

TEST(EncodeGif, WritesEachFrameInItsPaletteColors) {
    IndexedFrames frames{3, 2, {0x000000, 0x0000FF, 0x00FF00}, {{0, 1, 2, 2, 1, 0}, {2, 2, 2, 0, 0, 0}}};
    const test::CollectedPicture gif = test::Collect(DecodeGif, EncodeGif(frames, 32, "two.gif"), "two.gif");
    ASSERT_EQ(gif.frameCount, 2);
    EXPECT_EQ(gif.width, 3);
    EXPECT_EQ(gif.height, 2);
    for (int i = 0; i < 2; ++i)
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(gif.frames[i].picture.pixels.pixel(p % 3, p / 3), frames.palette[frames.frames[i][p]])
                << "frame " << i << " pixel " << p;

    // With the second frame dropped, the same palette must still produce a file that holds exactly
    // one frame.
    frames.frames.pop_back();
    EXPECT_EQ(test::Collect(DecodeGif, EncodeGif(frames, 32, "one.gif"), "one.gif").frameCount, 1);
}

}  // namespace
}  // namespace quib
