#include "intake/ProfileToSrgbSink.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/ColorProfiles.h"
#include "support/RowCollector.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

// The colours a one-row picture with `profile` comes out in.
std::vector<Rgb> Converted(const std::vector<std::uint8_t>& profile, const std::vector<Rgb>& colors) {
    test::RowCollector collector;
    ProfileToSrgbSink sink(collector);
    const int width = static_cast<int>(colors.size());
    sink.begin({width, 1, 1, profile});
    sink.beginFrame({0, 0, 0, width, 1});
    sink.row(0, colors, {});
    const test::CollectedPicture picture = collector.result();
    const Raster& row = picture.frames.at(0).picture.pixels;
    return {row.row(0), row.row(0) + width};
}

// A batch reuses the transform of the profile before: pictures whose
// profiles differ, even one after the other, each get their own.
TEST(ProfileToSrgbSink, EachPictureIsConvertedThroughItsOwnProfile) {
    const std::vector<Rgb> colors = {MakeRGB(200, 30, 40), MakeRGB(20, 180, 60), MakeRGB(90, 90, 220)};
    const std::vector<std::uint8_t> wide = test::WideGamutProfile(), srgb = test::SrgbProfile();
    const std::vector<Rgb> throughWide = test::ToSrgbThroughLittleCms(wide, colors);
    const std::vector<Rgb> throughSrgb = test::ToSrgbThroughLittleCms(srgb, colors);
    ASSERT_NE(throughWide, throughSrgb);
    EXPECT_EQ(Converted(wide, colors), throughWide);
    EXPECT_EQ(Converted(wide, colors), throughWide);
    EXPECT_EQ(Converted(srgb, colors), throughSrgb);
    EXPECT_EQ(Converted({}, colors), colors);
    EXPECT_EQ(Converted(wide, colors), throughWide);
}

// Pixels that come scattered (interlaced and run-length files, scaled) are
// converted as rows are, and keep their place and whether they are drawn.
TEST(ProfileToSrgbSink, ScatteredPixelsAreConvertedInTheirPlaces) {
    const std::vector<Rgb> colors = {MakeRGB(200, 30, 40), MakeRGB(20, 180, 60), MakeRGB(90, 90, 220)};
    const std::vector<std::uint8_t> wide = test::WideGamutProfile();
    const std::vector<Rgb> throughWide = test::ToSrgbThroughLittleCms(wide, colors);
    test::RowCollector collector(std::nullopt, test::Delivery::RowsOrScattered);
    ProfileToSrgbSink sink(collector);
    sink.begin({5, 1, 1, wide});
    sink.beginFrame({0, 0, 0, 5, 1});
    ASSERT_NE(sink.scatteredPixels(), nullptr);
    const std::vector<PackedPixel> even = {colors[0] | kDrawnFlag, colors[1], colors[2] | kDrawnFlag};
    const std::vector<PackedPixel> odd = {colors[2] | kDrawnFlag, colors[0] | kDrawnFlag};
    sink.scatteredPixels()->pixels(0, 0, 2, even, true);
    sink.scatteredPixels()->pixels(0, 1, 2, odd, true);
    const test::CollectedPicture picture = collector.result();
    const test::DecodedPicture& row = picture.frames.at(0).picture;
    EXPECT_EQ(std::vector<Rgb>(row.pixels.row(0), row.pixels.row(0) + 5),
              (std::vector<Rgb>{throughWide[0], throughWide[2], throughWide[1], throughWide[0], throughWide[2]}));
    EXPECT_EQ(row.drawn, (std::vector<std::uint8_t>{1, 1, 0, 1, 1}));
}

}  // namespace
}  // namespace quib
