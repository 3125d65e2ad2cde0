#include "zx/ZXColors.h"

#include <gtest/gtest.h>

#include "support/LiteralNearestZXColor.h"

namespace quib {
namespace {

struct MatchCase {
    Rgb color;
    ColorCode withBright;
    ColorCode withoutBright;
};

class NearestColorExamples : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NearestColorExamples, MatchTheExpectedCode) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(NearestZXColor(c.color, true), c.withBright);
    EXPECT_EQ(NearestZXColor(c.color, false), c.withoutBright);
    float distance;
    EXPECT_EQ(literal::NearestZXColor(c.color, true, distance), c.withBright);
    EXPECT_EQ(literal::NearestZXColor(c.color, false, distance), c.withoutBright);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, NearestColorExamples,
    ::testing::Values(MatchCase{MakeRGB(0, 0, 0), 0, 0},  // entries 0 and 8 tie at 0: the earlier stays
                      MatchCase{MakeRGB(255, 255, 255), 0x47, 7}, MatchCase{MakeRGB(255, 0, 0), 0x42, 2},
                      MatchCase{MakeRGB(0, 0, 255), 0x41, 1},
                      MatchCase{MakeRGB(232, 236, 0), 0x46, 6},  // bright yellow, 8 entries: its base colour
                      MatchCase{MakeRGB(12, 12, 12), 0, 0},      // not adjusted
                      MatchCase{MakeRGB(13, 0, 0), 0, 0},        // brightened to (20, 0, 0)
                      MatchCase{MakeRGB(60, 60, 60), 4, 4},      // brightened to (96, 96, 96): green is nearest
                      MatchCase{MakeRGB(119, 119, 119), 7, 7}, MatchCase{MakeRGB(120, 120, 120), 7, 7},
                      MatchCase{MakeRGB(0, 0, 128), 1, 1},
                      MatchCase{MakeRGB(20, 96, 122), 5, 5},      // blue/cyan tie, float rounding up: cyan
                      MatchCase{MakeRGB(206, 206, 206), 7, 7}));  // white/bright white tie, rounding down: white

TEST(NearestZXColor, EveryPaletteEntryMatchesItself) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(NearestZXColor(ZXPalette[i], true), CodeOfEntry(i)) << "entry " << i;
        EXPECT_EQ(NearestZXColor(ZXPalette[i], false), i % 8) << "entry " << i;
    }
    EXPECT_EQ(CodeOfEntry(8), 0);
    EXPECT_EQ(CodeOfEntry(9), 0x41);
    EXPECT_EQ(CodeOfEntry(15), 0x47);
}

TEST(ColorDistance, AdjustsByTheMatchedColorOnly) {
    EXPECT_DOUBLE_EQ(ColorDistance(MakeRGB(20, 96, 122), ZXPalette[1]), std::sqrt(14116.0));
    EXPECT_DOUBLE_EQ(ColorDistance(MakeRGB(20, 96, 122), ZXPalette[5]), std::sqrt(14116.0));
    EXPECT_DOUBLE_EQ(ColorDistance(MakeRGB(206, 206, 206), ZXPalette[7]), std::sqrt(588.0));
    // Weak components of a bright colour are dropped on both sides.
    EXPECT_DOUBLE_EQ(ColorDistance(MakeRGB(200, 0, 0), MakeRGB(200, 39, 40)), 40.0);
    // A dark colour is brightened; the reference is not.
    EXPECT_DOUBLE_EQ(ColorDistance(MakeRGB(100, 0, 0), MakeRGB(100, 0, 0)), 60.0);
    // Only the first argument decides: swapping them changes the result.
    EXPECT_NE(ColorDistance(MakeRGB(100, 0, 0), MakeRGB(200, 0, 0)),
              ColorDistance(MakeRGB(200, 0, 0), MakeRGB(100, 0, 0)));
}

TEST(MakeRGB, ClampsAndPacks) {
    EXPECT_EQ(MakeRGB(300, 0, 0), 0x0000FFu);
    EXPECT_EQ(MakeRGB(1, 2, 3), 0x030201u);
    std::uint8_t r, g, b;
    SplitRGB(0xFF030201u, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
}

// The fast match must agree with the literal one on every 24-bit colour.
// Split by red so the halves run in parallel.
class EveryColor : public ::testing::TestWithParam<int> {};

TEST_P(EveryColor, FastMatchAgreesWithLiteralMatch) {
    const int firstRed = GetParam();
    int mismatches = 0;
    auto check = [&mismatches](bool agrees, Rgb color, const char* how) {
        if (!agrees && ++mismatches <= 5) ADD_FAILURE() << how << " color 0x" << std::hex << color;
    };
    for (int red = firstRed; red < firstRed + 32; ++red) {
        for (int green = 0; green < 256; ++green) {
            // Blue runs along a row, so the row search is held to it too.
            Rgb row[256];
            ColorCode rowCodes[256];
            for (int blue = 0; blue < 256; ++blue) row[blue] = MakeRGB(red, green, blue);
            NearestZXColors(row, 256, rowCodes);
            for (int blue = 0; blue < 256; ++blue) {
                float distance;
                const ColorCode withBright = literal::NearestZXColor(row[blue], true, distance);
                const ColorCode withoutBright = literal::NearestZXColor(row[blue], false, distance);
                check(NearestZXColor(row[blue], true) == withBright, row[blue], "16 entries");
                check(NearestZXColor(row[blue], false) == withoutBright, row[blue], "8 entries");
                check(rowCodes[blue] == withBright, row[blue], "row search");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(RedBands, EveryColor, ::testing::Range(0, 256, 32));

}  // namespace
}  // namespace quib
