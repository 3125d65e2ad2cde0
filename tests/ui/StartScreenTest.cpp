#include "ui/StartScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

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
};

TEST(StartScreen, FieldPanelAndEdges) {
    const QImage screen = DrawStartScreen();
    ASSERT_EQ(screen.size(), QSize(512, 384));
    for (const PixelCase& c : kPixels)
        EXPECT_EQ(screen.pixel(c.x, c.y), c.expected) << c.where << " (" << c.x << "," << c.y << ")";
}

// Each line is written from its top in dark brown on the panel's grey: its
// darkest pixel is close to the text colour, nothing of it reaches above its
// top, and its ink is centred on the panel (x = 256) whatever the font.
TEST(StartScreen, DirectionsInDarkBrownCentred) {
    const QImage screen = DrawStartScreen();
    for (const int top : {130, 160, 190}) {
        QRgb darkest = kPanel;
        int left = screen.width(), right = -1;
        for (int y = top; y < top + 20; ++y)
            for (int x = 12; x < 500; ++x) {
                if (screen.pixel(x, y) == kPanel) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                if (qGray(screen.pixel(x, y)) < qGray(darkest)) darkest = screen.pixel(x, y);
            }
        ASSERT_GE(right, left) << top;
        EXPECT_NEAR((left + right) / 2.0, 255.5, 3) << top << ": ink from " << left << " to " << right;
        EXPECT_NEAR(qRed(darkest), 85, 12) << top;
        EXPECT_NEAR(qGreen(darkest), 51, 12) << top;
        EXPECT_NEAR(qBlue(darkest), 17, 12) << top;
        for (int x = 12; x < 500; ++x) EXPECT_EQ(screen.pixel(x, top - 1), kPanel) << x;
    }
}

}  // namespace
}  // namespace quib
