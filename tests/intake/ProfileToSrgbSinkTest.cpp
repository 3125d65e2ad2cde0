#include "intake/ProfileToSrgbSink.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quib
