/*
 * Tests the overwrite question by calling askOverwrite while a ModalAnswer checks and answers the
 * dialog from inside its modal loop. Each button caption is paired with the OverwriteAnswer it
 * must return. Other tests check that Escape leaves the dialog open while closing it returns
 * Cancel. They also check the file label's text, width and tooltip for several paths.
 */
#include "WindowParts.h"
#include "ui/OverwriteDialog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "control/Session.h"
#include "ui/MainWindow.h"
#include "ui/ModalAnswer.h"

namespace quib {
namespace {

using test::ClickButton;
using test::ModalAnswer;

// The caption to click and the answer askOverwrite must then return.
struct AnswerCase {
    const char* button;
    OverwriteAnswer answer;
};

// gtest prints parameter values with this, so a failure names the button.
std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
    return out << c.button;
}

class OverwriteDialogAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(OverwriteDialogAnswers, ButtonGivesItsResult) {
    Session session;
    MainWindow form(session);
    form.questions().arrangeDialogs(true);
    // The callback runs while the dialog is shown, which is why it can check visibility and the
    // label.
    ModalAnswer answer([&](QWidget* window) {
        EXPECT_EQ(window, test::OverwriteDialogOf(form));
        EXPECT_EQ(window->windowTitle(), "Output file exists");
        EXPECT_EQ(test::OverwriteDialogOf(form)->fileLabel->text(), "File: photo.scr");
        EXPECT_TRUE(test::OverwriteDialogOf(form)->buttonPanel->isVisible());
        ClickButton(window, GetParam().button);
    });
    // askOverwrite returns only after the click in the callback has ended the dialog.
    EXPECT_EQ(form.questions().askOverwrite("photo.scr"), GetParam().answer);
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(test::OverwriteDialogOf(form)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Buttons, OverwriteDialogAnswers,
                         testing::Values(AnswerCase{"Overwrite", OverwriteAnswer::Overwrite},
                                         AnswerCase{"Set New...", OverwriteAnswer::SetNew},
                                         AnswerCase{"Cancel", OverwriteAnswer::Cancel},
                                         AnswerCase{"Overwrite All", OverwriteAnswer::OverwriteAll},
                                         AnswerCase{"Cancel All", OverwriteAnswer::CancelAll}));

TEST(OverwriteDialog, CloseBoxAnswersCancelAndEscAnswersNothing) {
    Session session;
    MainWindow form(session);
    ModalAnswer answer([&](QWidget* window) {
        QTest::keyClick(window, Qt::Key_Escape);
        // Escape is sent both to the dialog and to one of its buttons; neither may close it.
        QTest::keyClick(test::OverwriteDialogOf(form)->setNewButton, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        // Closing the window is the close-box path, which must make askOverwrite return Cancel.
        window->close();
    });
    EXPECT_EQ(form.questions().askOverwrite("a.scr"), OverwriteAnswer::Cancel);
    EXPECT_TRUE(answer.answered());
}

// The label names the file anew on every showing, without its folder; a
// name too long for the line is shortened in the middle, and the whole path
// is the tooltip.
TEST(OverwriteDialog, LabelFollowsTheName) {
    Session session;
    MainWindow form(session);
    const QString longName = "a much longer output file name that could never fit the line, really.scr";
    // The paths cover an absolute path, a relative path and a name too long for the label.
    for (const QString& path : {QString("/pics/a.scr"), QString("out/b.scr"), "/pics/" + longName}) {
        ModalAnswer answer([&](QWidget* window) {
            QLabel* label = test::OverwriteDialogOf(form)->fileLabel;
            const QString name = QFileInfo(path).fileName();
            if (name == longName) {
                EXPECT_TRUE(label->text().startsWith("File: a much")) << label->text().toStdString();
                EXPECT_TRUE(label->text().endsWith("really.scr")) << label->text().toStdString();
                // 0x2026 is the ellipsis that the middle shortening inserts.
                EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
            } else {
                EXPECT_EQ(label->text(), "File: " + name);
            }
            EXPECT_GE(label->width(), label->sizeHint().width());
            // The label must keep its full hint width yet stay inside the window.
            EXPECT_LE(label->geometry().right(), window->width() - label->x());
            // QFileInfo resolves the relative "out/b.scr" against the current directory, so the
            // tooltip is absolute either way.
            EXPECT_EQ(label->toolTip(), QFileInfo(path).absoluteFilePath());
            // Cancel ends this showing so the loop can go on. Each pass needs a new ModalAnswer
            // because Next stops after one window.
            ClickButton(window, "Cancel");
        });
        // The path is passed as an encoded std::string, and the answer is not checked here.
        form.questions().askOverwrite(QFile::encodeName(path).toStdString());
    }
}

}  // namespace
}  // namespace quib
