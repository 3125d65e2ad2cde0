#include "ui/StartScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QColor>
#include <QWidget>

#include "ui/PictureView.h"
#include "ui/PreviewPane.h"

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

// The start screen looks the same in every view at every size: as tall as
// the preview, never stretched, its link in the same place on it.
struct StartCase {
    const char* name;
    QSize room;  // what the screen holds for the preview
};

std::ostream& operator<<(std::ostream& out, const StartCase& c) {
    return out << c.name;
}

class StartScreenSideBySide : public testing::TestWithParam<StartCase> {};

TEST_P(StartScreenSideBySide, LooksAsInTheSingleView) {
    QWidget sideWindow, singleWindow;
    PreviewPane side(sideWindow, WindowView::SideBySide, 4);
    side.fitTo(GetParam().room);
    const int zoom = side.widget()->height() / 192;
    PreviewPane single(singleWindow, WindowView::Picture, zoom);
    single.fitTo(QSize(4096, 4096));
    const QImage sideShown = side.widget()->grab().toImage();
    const QImage singleShown = single.widget()->grab().toImage();
    ASSERT_EQ(sideShown.size(), QSize(2 * singleShown.width(), singleShown.height()));

    const int left = singleShown.width() / 2;
    EXPECT_EQ(sideShown.copy(QRect(QPoint(left, 0), singleShown.size())), singleShown);
    for (const int x : {0, left - 1, left + singleShown.width(), sideShown.width() - 1})
        EXPECT_EQ(sideShown.pixel(x, sideShown.height() / 2), singleShown.pixel(0, 0)) << x;
}

const StartCase kStartCases[] = {
    {"Screen1024x768", QSize(1024 - 16, 768 - 64 - 24)},
    {"Screen1920x1080", QSize(1920 - 16, 1080 - 64 - 24)},
    {"Screen3840x2160", QSize(3840 - 16, 2160 - 64 - 24)},
};

INSTANTIATE_TEST_SUITE_P(Rooms, StartScreenSideBySide, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quib
