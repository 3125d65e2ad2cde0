#include "intake/LoadBmpIgnoringImageSize.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/PictureError.h"
#include "support/BmpFixture.h"
#include "support/RowCollector.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

// A 24-bit 100x50 picture, bottom-up, every row its own shade of blue.
test::BmpFixture Rows100x50() {
    test::BmpFixture bmp;
    bmp.width = 100;
    bmp.height = 50;
    for (int stored = 0; stored < 50; ++stored)
        for (int x = 0; x < 100; ++x) bmp.pixels.insert(bmp.pixels.end(), {static_cast<std::uint8_t>(stored), 0, 0});
    return bmp;
}

Raster Load(const std::vector<std::uint8_t>& file, std::string_view name = "picture.dat") {
    test::CollectedPicture picture = test::Collect(LoadBmpIgnoringImageSize, file, name);
    return std::move(picture.frames.at(0).picture.pixels);
}

TEST(LoadBmpIgnoringImageSize, StoredSizeNeverShortensWhatIsRead) {
    for (std::uint32_t sizeImage : {0u, 10000u}) {
        test::BmpFixture bmp = Rows100x50();
        bmp.sizeImage = sizeImage;
        const Raster picture = Load(bmp.bytes());
        ASSERT_EQ(picture.height(), 50);
        EXPECT_EQ(picture.pixel(0, 0), MakeRGB(0, 0, 49));  // the last stored row, top of the picture
        EXPECT_EQ(picture.pixel(99, 49), MakeRGB(0, 0, 0));
    }
}

TEST(LoadBmpIgnoringImageSize, Os2HeaderKeepsItsColors) {
    // In the 12-byte layout, bytes 34-37 are colour table entries.
    test::BmpFixture bmp;
    bmp.infoSize = 12;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 8;
    bmp.palette = {MakeRGB(1, 2, 3), MakeRGB(10, 20, 30), MakeRGB(200, 100, 50)};
    bmp.palette.resize(256);
    bmp.pixels = test::BmpFixture::Rows({{1, 2}});
    const Raster picture = Load(bmp.bytes());
    EXPECT_EQ(picture.pixel(0, 0), MakeRGB(10, 20, 30));
    EXPECT_EQ(picture.pixel(1, 0), MakeRGB(200, 100, 50));
}

TEST(LoadBmpIgnoringImageSize, InvalidData) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{'B', 'M', 1, 2, 3}, std::vector<std::uint8_t>{137, 'B', 'M', 0, 0, 0}}) {
        try {
            Load(bytes, "dir/picture.dat");
            ADD_FAILURE() << "accepted";
        } catch (const PictureError& error) {
            EXPECT_EQ(error.problem(), "Bitmap image is not valid");
            EXPECT_EQ(error.file(), "dir/picture.dat");
        }
    }
}

}  // namespace
}  // namespace quib
