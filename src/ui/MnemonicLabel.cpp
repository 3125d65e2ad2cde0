#include "ui/MnemonicLabel.h"

#include <QPainter>
#include <QStyle>

namespace quib {

MnemonicLabel::MnemonicLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent) {
    setWordWrap(true);
}

void MnemonicLabel::paintEvent(QPaintEvent*) {
    // A plain QLabel shows the "&" itself unless it has a buddy, and a buddy
    // would claim Alt+letter as a shortcut.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), foregroundRole());
}

}  // namespace quib
