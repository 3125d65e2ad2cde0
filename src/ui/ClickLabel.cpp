#include "ui/ClickLabel.h"

#include <QMouseEvent>

namespace quib {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    // Taken here, so that a click on the label never also counts as a
    // click on the picture under it.
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace quib
