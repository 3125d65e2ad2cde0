#include "ui/ButtonGlyph.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

// How a glyph looks: B border, I interior, . transparent.
// clang-format off
constexpr const char* kSquare[8] = {
    "BBBBBBB.",
    "BIIIIIB.",
    "BIIIIIB.",
    "BIIIIIB.",
    "BIIIIIB.",
    "BIIIIIB.",
    "BBBBBBB.",
    "........",
};
// clang-format on

struct GlyphCase {
    const char* name;
    QRgb border, interior, outside;
    const char* const* look;
};

// Whatever shares the colour of the bottom-left pixel vanishes, as in a
// transparent bitmap: an interior the colour of the outside goes too.
// clang-format off
constexpr const char* kHollow[8] = {
    "BBBBBBB.",
    "B.....B.",
    "B.....B.",
    "B.....B.",
    "B.....B.",
    "B.....B.",
    "BBBBBBB.",
    "........",
};
// clang-format on

class ButtonGlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(ButtonGlyphTest, LooksAsDrawn) {
    const GlyphCase& c = GetParam();
    const QImage glyph = ButtonGlyph(c.border, c.interior, c.outside);
    ASSERT_EQ(glyph.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb pixel = glyph.pixel(x, y);
            switch (c.look[y][x]) {
                case '.': EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y; break;
                case 'B': EXPECT_EQ(pixel, c.border) << x << "," << y; break;
                case 'I': EXPECT_EQ(pixel, c.interior) << x << "," << y; break;
            }
        }
    }
}

// The two glyphs of the background dialog: the interior of each is the
// colour that is transparent in the other.
INSTANTIATE_TEST_SUITE_P(BackgroundButtons, ButtonGlyphTest,
                         testing::Values(GlyphCase{"AllBlack", 0xFF707070, 0xFF000000, 0xFFFFFFFF, kSquare},
                                         GlyphCase{"AllWhite", 0xFF555555, 0xFFFFFFFF, 0xFF000000, kSquare},
                                         GlyphCase{"InteriorLikeTheOutside", 0xFF555555, 0xFF000000, 0xFF000000,
                                                   kHollow}),
                         [](const testing::TestParamInfo<GlyphCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quib
