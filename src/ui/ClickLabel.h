#pragma once

#include <QLabel>

namespace quib {

// A label that reports left clicks on itself instead of passing the mouse
// to whatever lies beneath it.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace quib
