#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QWidget;

namespace quib::test {

// Answers the next modal window that opens while this object lives: it
// watches from the event loop and hands that window to `answer` once. Being
// the timer's context, it cannot fire into a later test's dialog.
class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer);

    bool answered() const { return answered_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer poll_;
    bool answered_ = false;
};

// The button of `window` whose text is exactly `text`, or null.
QAbstractButton* ButtonNamed(QWidget* window, const QString& text);
// Clicks the button of `window` captioned `text`; fails the test when
// there is none.
void ClickButton(QWidget* window, const QString& text);
// Types `name` into a file dialog's name box and accepts the dialog.
void AcceptFileDialog(QWidget* dialog, const QString& name);

}  // namespace quib::test
