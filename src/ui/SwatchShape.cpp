#include "ui/SwatchShape.h"

#include <QMouseEvent>
#include <QPainter>

namespace quib {

SwatchShape::SwatchShape(QColor outline, QWidget* parent) : QWidget(parent), outline_(outline) {
}

void SwatchShape::setFill(QColor fill) {
    fill_ = fill;
    update();
}

void SwatchShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(outline_);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SwatchShape::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit mouseDown();
}

}  // namespace quib
