#include "ui/ButtonGlyph.h"

namespace quib {

QImage ButtonGlyph(QRgb border, QRgb interior, QRgb outside) {
    QImage glyph(8, 8, QImage::Format_Indexed8);
    glyph.setColorTable({outside, border, interior});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inSquare = x < 7 && y < 7;
            const bool onBorder = x == 0 || y == 0 || x == 6 || y == 6;
            glyph.setPixel(x, y, !inSquare ? 0 : onBorder ? 1 : 2);
        }
    }
    QImage shown = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = shown.pixel(0, 7);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (shown.pixel(x, y) == transparent) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
    return shown;
}

}  // namespace quib
