#pragma once

#include <QDialog>

class QPushButton;

namespace quib {

// The frame both question dialogs share: a fixed-size window with a caption
// and only a close box, centred over its parent. It answers only through
// result codes: its buttons set them, the close box gives kClosedResult,
// and Esc gives none.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 289;
    static constexpr int kClosedResult = 2;

    ToolDialog(QWidget* parent, int clientHeight);

    void setClientHeight(int height);

protected:
    // A push button placed at bounds.
    static QPushButton* addButton(QWidget* parent, const QString& caption, const QRect& bounds);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quib
