#include "ui/PictureView.h"

#include <QMouseEvent>
#include <QPainter>

namespace quib {

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted from the image; nothing behind it shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace quib
