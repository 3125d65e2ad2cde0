#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace quib::test {

// Answers the next modal window that opens while this object lives, or
// every one: it watches from the event loop and hands each window it
// answers to `answer`. Being the timer's context, it cannot fire into a
// later test's dialog.
class ModalAnswer : public QObject {
public:
    enum class Windows { Next, Every };

    explicit ModalAnswer(std::function<void(QWidget*)> answer, Windows windows = Windows::Next);

    bool answered() const { return answers_ > 0; }
    int answers() const { return answers_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer poll_;
    int answers_ = 0;
};

// A button's or menu entry's text as the user reads it: without the "&"
// that marks its mnemonic ("&&" is a plain "&").
QString Shown(const QString& text);
// The button of `window` whose text reads exactly `text`, or null.
QAbstractButton* ButtonNamed(QWidget* window, const QString& text);
// The action of `window` (its menus' included) whose text reads exactly
// `text`; fails the test when there is none.
QAction* ActionNamed(QWidget* window, const QString& text);
// The window's right-button menu.
QMenu* ContextMenuOf(QWidget* window);
// Clicks the button of `window` captioned `text`; fails the test when
// there is none.
void ClickButton(QWidget* window, const QString& text);
// Types `name` into a file dialog's name box and accepts the dialog.
void AcceptFileDialog(QWidget* dialog, const QString& name);

}  // namespace quib::test
