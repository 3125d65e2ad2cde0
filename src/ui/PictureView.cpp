/*
 * Draws one image scaled to the whole widget with smoothing off, so each source pixel becomes a
 * solid block, and lays an optional note over it. setImage and setNote store their value and
 * schedule a repaint.
 */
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
    if (note_.isEmpty()) return;
    // The note's box is its text bounds padded 4 pixels across and 2 up and down, set 4 pixels in
    // from the bottom-left corner.
    QRect box = painter.fontMetrics().boundingRect(note_).adjusted(-4, -2, 4, 2);
    box.moveBottomLeft(rect().bottomLeft() + QPoint(4, -4));
    painter.fillRect(box, QColor(0, 0, 0, 192));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, note_);
}

void PictureView::setNote(const QString& note) {
    if (note == note_) return;
    note_ = note;
    update();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace quib
