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

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

}  // namespace quib
