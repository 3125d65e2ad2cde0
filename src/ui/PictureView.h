#pragma once

#include <QImage>
#include <QWidget>

namespace quib {

// Shows one image stretched over the whole widget, each source pixel as a
// solid block (no smoothing), and reports left clicks.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    // A line of text shown over the image's bottom-left corner; empty for none.
    void setNote(const QString& note);
    const QString& note() const { return note_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QString note_;
};

}  // namespace quib
