#pragma once

#include <QImage>

namespace quib {

// An 8x8 button glyph: a 7x7 square in the top-left corner, a one-pixel
// border around a 5x5 interior, with the rightmost column and bottom row in
// `outside`. As on every button glyph, the colour of the bottom-left pixel
// is transparent.
QImage ButtonGlyph(QRgb border, QRgb interior, QRgb outside);

}  // namespace quib
