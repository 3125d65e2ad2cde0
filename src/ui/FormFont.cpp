#include "ui/FormFont.h"

namespace quib {

QFont FormFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // A pixel size, not points: the layouts are in pixels and must not grow
    // with the screen's resolution.
    font.setPixelSize(11);
    return font;
}

}  // namespace quib
