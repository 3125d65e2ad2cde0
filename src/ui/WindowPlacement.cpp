#include "ui/WindowPlacement.h"

#include <QWidget>

namespace quib {

void CentreOver(QWidget& window, const QWidget& over) {
    QRect client(QPoint(), window.size());
    client.moveCenter(over.geometry().center());
    window.setGeometry(client);
}

}  // namespace quib
