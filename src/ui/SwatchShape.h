#pragma once

#include <QColor>
#include <QWidget>

namespace quib {

// A filled rectangle with a one-pixel outline that reports every mouse
// press on it, whichever button.
class SwatchShape : public QWidget {
    Q_OBJECT
public:
    SwatchShape(QColor outline, QWidget* parent);

    void setFill(QColor fill);
    QColor fill() const { return fill_; }

signals:
    void mouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor outline_;
    QColor fill_ = Qt::white;
};

}  // namespace quib
