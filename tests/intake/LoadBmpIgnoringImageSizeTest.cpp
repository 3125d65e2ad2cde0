#include "intake/LoadBmpIgnoringImageSize.h"

#include <gtest/gtest.h>

#include "platform/PictureError.h"
#include "support/BmpFixture.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"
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

class LoadBmpIgnoringImageSizeTest : public ::testing::Test {
protected:
    test::TempDir dir;
    const std::string path = dir / "picture.dat";  // the name does not matter
};

TEST_F(LoadBmpIgnoringImageSizeTest, StoredSizeNeverShortensWhatIsRead) {
    for (std::uint32_t sizeImage : {0u, 10000u}) {
        test::BmpFixture bmp = Rows100x50();
        bmp.sizeImage = sizeImage;
        test::WriteBytes(path, bmp.bytes());
        const std::optional<Raster> picture = LoadBmpIgnoringImageSize(path);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->height(), 50);
        EXPECT_EQ(picture->pixel(0, 0), MakeRGB(0, 0, 49));  // the last stored row, top of the picture
        EXPECT_EQ(picture->pixel(99, 49), MakeRGB(0, 0, 0));
        EXPECT_EQ(test::ReadBytes(path), bmp.bytes());  // the file is untouched
    }
}

TEST_F(LoadBmpIgnoringImageSizeTest, Os2HeaderKeepsItsColors) {
    // In the 12-byte layout, bytes 34-37 are colour table entries.
    test::BmpFixture bmp;
    bmp.infoSize = 12;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 8;
    bmp.palette = {MakeRGB(1, 2, 3), MakeRGB(10, 20, 30), MakeRGB(200, 100, 50)};
    bmp.palette.resize(256);
    bmp.pixels = test::BmpFixture::Rows({{1, 2}});
    test::WriteBytes(path, bmp.bytes());
    const std::optional<Raster> picture = LoadBmpIgnoringImageSize(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixel(0, 0), MakeRGB(10, 20, 30));
    EXPECT_EQ(picture->pixel(1, 0), MakeRGB(200, 100, 50));
}

TEST_F(LoadBmpIgnoringImageSizeTest, MissingFileAndInvalidData) {
    EXPECT_FALSE(LoadBmpIgnoringImageSize(dir / "missing.bmp"));
    EXPECT_FALSE(LoadBmpIgnoringImageSize(dir.path().string()));
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{'B', 'M', 1, 2, 3}, std::vector<std::uint8_t>{137, 'B', 'M', 0, 0, 0}}) {
        test::WriteBytes(path, bytes);
        try {
            LoadBmpIgnoringImageSize(path);
            ADD_FAILURE() << "accepted";
        } catch (const PictureError& error) {
            EXPECT_EQ(error.problem(), "Bitmap image is not valid");
            EXPECT_EQ(error.file(), path);
        }
    }
}

}  // namespace
}  // namespace quib
