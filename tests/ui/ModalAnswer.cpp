/*
 * Helpers that let a test answer modal windows and find their controls. A ModalAnswer polls every
 * 5 ms from the event loop for the active modal widget and hands it to the callback. In Next mode
 * it stops after the first window. The lookup helpers match buttons and actions by the text as the
 * user reads it. The click helpers fail the running test when nothing matches.
 */
#include "ui/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace quib::test {

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer, Windows windows) : answer_(std::move(answer)) {
    poll_.setInterval(5);
    connect(&poll_, &QTimer::timeout, this, [this, windows] {
        QWidget* window = QApplication::activeModalWidget();
        // No modal window is up yet, so the timer keeps polling.
        if (!window) return;
        // Stopping before the callback runs means a window still showing on the next tick is not
        // answered a second time.
        if (windows == Windows::Next) poll_.stop();
        ++answers_;
        answer_(window);
    });
    poll_.start();
}

QString Shown(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An "&" followed by a character is dropped and that character is kept, so "&Save" reads
        // "Save" and "A&&B" reads "A&B". A trailing lone "&" is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

QAbstractButton* ButtonNamed(QWidget* window, const QString& text) {
    // findChildren searches the whole tree below the window, and the first match wins.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (Shown(button->text()) == text) return button;
    return nullptr;
}

QAction* ActionNamed(QWidget* window, const QString& text) {
    for (QAction* action : window->findChildren<QAction*>())
        if (Shown(action->text()) == text) return action;
    // ADD_FAILURE is non-fatal, so the caller still receives null and goes on.
    ADD_FAILURE() << "no action " << text.toStdString();
    return nullptr;
}

QMenu* ContextMenuOf(QWidget* window) {
    // Only direct children are searched; a menu nested deeper is not found and null is returned.
    return window->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

void ClickButton(QWidget* window, const QString& text) {
    QAbstractButton* button = ButtonNamed(window, text);
    // A failing ASSERT returns from this function only, before any click.
    ASSERT_NE(button, nullptr) << "no button " << text.toStdString();
    button->click();
}

void AcceptFileDialog(QWidget* dialog, const QString& name) {
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(nameBox, nullptr);
    ASSERT_NE(buttons, nullptr);
    nameBox->setText(name);
    QPushButton* accept = buttons->button(QDialogButtonBox::Open);
    // An open dialog has an Open button and a save dialog a Save button, so either one is
    // accepted.
    if (!accept) accept = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(accept, nullptr);
    accept->click();
}

}  // namespace quib::test
