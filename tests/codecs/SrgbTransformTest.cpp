/*
 * These tests check SrgbTransform built from ICC profile bytes. Converted wide-gamut and grey
 * colours must equal the littleCMS reference exactly, an sRGB profile must leave colours within
 * one step, and every malformed or oversized profile must yield a null transform. Channel,
 * Distance and Saturation read 8-bit channels at shifts 0, 8 and 16, with red at shift 0 as
 * Saturation names them.
 */
#include "codecs/SrgbTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/ColorProfiles.h"
#include "zx/ZXColors.h"

namespace quib {
namespace {

int Channel(Rgb color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

// How far apart two colours are in their farthest channel.
int Distance(Rgb a, Rgb b) {
    // This is the largest per-channel gap. For example, (200,60,60) against (201,60,58) gives
    // max(1,0,2) = 2.
    int distance = 0;
    for (int shift : {0, 8, 16}) distance = std::max(distance, std::abs(Channel(a, shift) - Channel(b, shift)));
    return distance;
}

// This is the spread between the largest and smallest channel. Any grey gives 0, and (200,60,60)
// gives 200-60 = 140.
int Saturation(Rgb color) {
    const int r = Channel(color, 0), g = Channel(color, 8), b = Channel(color, 16);
    return std::max({r, g, b}) - std::min({r, g, b});
}

std::vector<Rgb> Converted(const SrgbTransform& transform, const std::vector<Rgb>& colors) {
    std::vector<Rgb> out(colors.size(), 0xFF000000);  // the top byte must come out clear
    transform.convert(colors, out);
    return out;
}

// The grey, black and white samples have saturation 0, so only the coloured samples face the
// saturation check below.
const std::vector<Rgb> kSamples = {MakeRGB(200, 60, 60),   MakeRGB(60, 180, 90),   MakeRGB(40, 70, 200),
                                   MakeRGB(230, 200, 40),  MakeRGB(128, 128, 128), MakeRGB(0, 0, 0),
                                   MakeRGB(255, 255, 255), MakeRGB(90, 30, 140)};

TEST(SrgbTransform, WideGamutColorsComeOutAsLittleCmsGivesThemAndMoreSaturated) {
    const std::vector<std::uint8_t> profile = test::WideGamutProfile();
    const auto transform = SrgbTransform::FromIccProfile(profile);
    ASSERT_NE(transform, nullptr);
    const std::vector<Rgb> out = Converted(*transform, kSamples);
    const std::vector<Rgb> expected = test::ToSrgbThroughLittleCms(profile, kSamples);
    for (std::size_t i = 0; i < kSamples.size(); ++i) {
        EXPECT_EQ(out[i], expected[i]) << std::hex << kSamples[i];
        // A threshold of 60 exempts the neutral samples; for example (200,60,60), at 140, must
        // come out with a larger spread.
        if (Saturation(kSamples[i]) > 60) {
            EXPECT_GT(Saturation(out[i]), Saturation(kSamples[i])) << std::hex << kSamples[i];
        }
    }
}

TEST(SrgbTransform, SrgbProfileKeepsColors) {
    const auto transform = SrgbTransform::FromIccProfile(test::SrgbProfile());
    ASSERT_NE(transform, nullptr);
    const std::vector<Rgb> out = Converted(*transform, kSamples);
    for (std::size_t i = 0; i < kSamples.size(); ++i)
        EXPECT_LE(Distance(out[i], kSamples[i]), 1) << std::hex << kSamples[i];
}

// A grey pixel takes the profile's sRGB grey; a linear-light grey of 128 is
// a much lighter sRGB grey.
TEST(SrgbTransform, GreyProfileGivesEachGreyLevelItsSrgbGrey) {
    const std::vector<std::uint8_t> profile = test::GreyProfile(1.0);
    const auto transform = SrgbTransform::FromIccProfile(profile);
    ASSERT_NE(transform, nullptr);
    std::vector<Rgb> greys;
    for (int level = 0; level < 256; ++level) greys.push_back(MakeRGB(level, level, level));
    EXPECT_EQ(Converted(*transform, greys), test::ToSrgbThroughLittleCms(profile, greys));
    const std::vector<Rgb> out = Converted(*transform, greys);
    // Channel shift 8 reads the green channel of level 128. Above 180 shows that the mid input
    // lands well above the sRGB midpoint.
    EXPECT_GT(Channel(out[128], 8), 180);
}

TEST(SrgbTransform, ProfilesThatCannotServeGiveNoTransform) {
    const std::vector<std::uint8_t> valid = test::WideGamutProfile();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each case must fail construction outright, not produce a transform that gives wrong colours.
    for (const Case& c :
         {Case{"empty", {}},
          Case{"cut in half", {valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2)}},
          Case{"header only", {valid.begin(), valid.begin() + 128}},
          Case{"not a profile", std::vector<std::uint8_t>(600, 0x5A)}, Case{"no device colours", test::LabProfile()},
          Case{"a table larger than it holds", test::ProfileDeclaringAHugeTable()},
          Case{"over the size limit", test::PaddedTo(valid, kMaxColorProfileBytes + 1)}}) {
        EXPECT_EQ(SrgbTransform::FromIccProfile(c.bytes), nullptr) << c.what;
    }
    // The same profile within the limit serves.
    EXPECT_NE(SrgbTransform::FromIccProfile(test::PaddedTo(valid, kMaxColorProfileBytes)), nullptr);
}

}  // namespace
}  // namespace quib
