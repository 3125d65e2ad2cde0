#include "ui/ButtonGlyph.h"

#include <gtest/gtest.h>

namespace quib {
namespace {

struct GlyphCase {
    const char* name;
    QRgb border, interior, outside;
};

class ButtonGlyphTest : public testing::TestWithParam<GlyphCase> {};

TEST_P(ButtonGlyphTest, SquareWithTransparentRightColumnAndBottomRow) {
    const GlyphCase& c = GetParam();
    const QImage glyph = ButtonGlyph(c.border, c.interior, c.outside);
    ASSERT_EQ(glyph.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb pixel = glyph.pixel(x, y);
            if (x == 7 || y == 7) {
                EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
            } else {
                const bool onBorder = x == 0 || y == 0 || x == 6 || y == 6;
                EXPECT_EQ(pixel, onBorder ? c.border : c.interior) << x << "," << y;
            }
        }
    }
}

// The two glyphs of the background dialog: the interior of each is the
// colour that is transparent in the other, so only the bottom-left rule
// decides what vanishes.
INSTANTIATE_TEST_SUITE_P(BackgroundButtons, ButtonGlyphTest,
                         testing::Values(GlyphCase{"AllBlack", 0xFF707070, 0xFF000000, 0xFFFFFFFF},
                                         GlyphCase{"AllWhite", 0xFF555555, 0xFFFFFFFF, 0xFF000000}),
                         [](const testing::TestParamInfo<GlyphCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quib
