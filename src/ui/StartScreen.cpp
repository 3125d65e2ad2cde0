#include "ui/StartScreen.h"

#include <QPainter>
#include <span>

namespace quib {
namespace {

const QColor kField(170, 170, 170);
const QColor kPanel(221, 221, 221);
const QColor kText(85, 51, 17);

constexpr QSize kStartScreenSize(512, 384);

struct Line {
    int y;
    const char* text;
};
const Line kDirections[] = {
    {130, "Drag'n'drop file(s) or click here"},
    {160, "to open picture(s)"},
    {190, "and convert to .SCR"},
};
const Line kWorking[] = {
    {145, "Converting picture(s)..."},
    {175, "click here to stop"},
};

}  // namespace

QImage DrawStartScreen(StartScreenText text) {
    QImage screen(kStartScreenSize, QImage::Format_RGB32);
    screen.fill(kField);

    QPainter painter(&screen);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(kPanel);
    // The panel spans (10,10) to (502,374) with the right and bottom edges
    // left out; an aliased outline covers width + 1 pixels, hence 491 x 363.
    // The 26x26 corner ellipse is a radius of 13.
    painter.drawRoundedRect(QRect(10, 10, 491, 363), 13, 13);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);  // 12 points at 96 dots per inch
    painter.setFont(font);
    painter.setPen(kText);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kPanel);
    const std::span<const Line> lines =
        text == StartScreenText::Directions ? std::span<const Line>(kDirections) : std::span<const Line>(kWorking);
    // Each line is centred on the panel for the font in use: the font asked
    // for is seldom there, and the one that stands in is wider or narrower.
    for (const Line& line : lines)
        painter.drawText(QRect(0, line.y, screen.width(), screen.height() - line.y), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromLatin1(line.text));
    return screen;
}

QRect StartScreenPlace(QSize size) {
    const QSize drawn = kStartScreenSize.scaled(size, Qt::KeepAspectRatio);
    return QRect(QPoint((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
}

QImage StartScreenFor(QSize size, StartScreenText text) {
    QImage preview(size, QImage::Format_RGB32);
    preview.fill(kField);
    QPainter painter(&preview);
    painter.drawImage(StartScreenPlace(size), DrawStartScreen(text));
    return preview;
}

}  // namespace quib
