#include "ui/StartScreen.h"

#include <gtest/gtest.h>

#include <QColor>

namespace quib {
namespace {

constexpr QRgb kField = 0xFFAAAAAA;
constexpr QRgb kPanel = 0xFFDDDDDD;
constexpr QRgb kOutline = 0xFFFFFFFF;

struct PixelCase {
    int x, y;
    QRgb expected;
    const char* where;
};

// The panel runs from (10,10) to (501,373): the right and bottom edges of
// the drawn rectangle are left out.
const PixelCase kPixels[] = {
    {0, 0, kField, "top-left corner of the field"},
    {511, 383, kField, "bottom-right corner of the field"},
    {10, 10, kField, "cut off by the rounded corner"},
    {256, 10, kOutline, "top edge"},
    {256, 373, kOutline, "bottom edge"},
    {10, 192, kOutline, "left edge"},
    {501, 192, kOutline, "right edge"},
    {502, 192, kField, "just right of the panel"},
    {256, 374, kField, "just below the panel"},
    {256, 9, kField, "just above the panel"},
    {256, 11, kPanel, "inside the top edge"},
    {30, 300, kPanel, "inside the panel"},
    {140, 135, kPanel, "left of the first line"},
};

TEST(StartScreen, FieldPanelAndEdges) {
    const QImage screen = DrawStartScreen();
    ASSERT_EQ(screen.size(), QSize(512, 384));
    for (const PixelCase& c : kPixels)
        EXPECT_EQ(screen.pixel(c.x, c.y), c.expected) << c.where << " (" << c.x << "," << c.y << ")";
}

// Each line is written from its top-left corner in dark brown on the
// panel's grey: its darkest pixel is close to the text colour, and nothing
// of it reaches above its top.
TEST(StartScreen, DirectionsInDarkBrown) {
    const QImage screen = DrawStartScreen();
    const struct { int x, y; } tops[] = {{148, 130}, {190, 160}, {181, 190}};
    for (const auto& top : tops) {
        QRgb darkest = kPanel;
        for (int y = top.y; y < top.y + 20; ++y)
            for (int x = top.x; x < top.x + 120; ++x)
                if (qGray(screen.pixel(x, y)) < qGray(darkest)) darkest = screen.pixel(x, y);
        EXPECT_NEAR(qRed(darkest), 85, 12) << top.y;
        EXPECT_NEAR(qGreen(darkest), 51, 12) << top.y;
        EXPECT_NEAR(qBlue(darkest), 17, 12) << top.y;
        for (int x = top.x; x < top.x + 120; ++x) EXPECT_EQ(screen.pixel(x, top.y - 1), kPanel) << x;
    }
}

}  // namespace
}  // namespace quib
