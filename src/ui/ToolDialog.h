#pragma once

#include <QDialog>

class QPushButton;

namespace quib {

// The frame both question dialogs share: a fixed-size window with a caption
// and only a close box, centred over its parent's window at the same place on
// every showing, with the keyboard focus on its first answer. Only its
// buttons and its close box end it; Esc does not.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    ToolDialog(QWidget* parent, int clientHeight);

    void setClientHeight(int height);

    void setVisible(bool visible) override;

protected:
    static constexpr int kClientWidth = 289;

    // The button that has the focus whenever the dialog comes up, so that
    // Enter never answers with what was pressed last time.
    virtual QPushButton* firstAnswer() const = 0;

    // A push button placed at bounds.
    static QPushButton* addButton(QWidget* parent, const QString& caption, const QRect& bounds);

    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quib
