#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace quib {

void CentreOver(QWidget& window, const QWidget& over) {
    QRect client(QPoint(), window.size());
    client.moveCenter(over.geometry().center());
    window.setGeometry(client);
}

void PlaceBeside(QWidget& window, const QWidget& beside) {
    const QRect available = beside.screen()->availableGeometry();
    const QRect next = beside.frameGeometry();
    // Before its first showing a window's frame is not known: as wide as
    // the one beside it.
    const int frame = next.width() - beside.width();
    const int width = window.width() + frame;
    constexpr int kGap = 4;
    int left = next.right() + 1 + kGap;
    if (left + width > available.right() + 1) {
        const int roomLeft = next.left() - available.left();
        const int roomRight = available.right() + 1 - next.right() - 1;
        if (roomLeft >= width + kGap)
            left = next.left() - kGap - width;
        else
            left = roomRight >= roomLeft ? available.right() + 1 - width : available.left();
    }
    const int top = std::clamp(next.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - window.height() - frame));
    window.move(left, top);
}

}  // namespace quib
