// The window's menu bar and right-button menu: one set of actions.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <functional>

#include "WindowParts.h"
#include "control/Session.h"
#include "ui/AdjustmentsPanel.h"
#include "ui/MainWindow.h"
#include "ui/WindowChoices.h"
#include "ui/ModalAnswer.h"
#include "ui/PictureView.h"

namespace quib {
namespace {

using test::ActionNamed;
using test::ModalAnswer;

// The texts of a menu's entries, separators empty.
QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << test::Shown(action->text());
    return texts;
}

// Every action of a menu and of its submenus.
QList<QAction*> ActionsUnder(const QMenu* menu) {
    QList<QAction*> actions;
    for (QAction* action : menu->actions()) {
        // Submenus are walked recursively, so their entries count but the entry that opens a
        // submenu does not; separators are dropped.
        if (action->menu())
            actions += ActionsUnder(action->menu());
        else if (!action->isSeparator())
            actions << action;
    }
    return actions;
}

// Each test gets a fresh Session and a MainWindow built on it; `form` is declared after `session`,
// so it is constructed after the session it refers to and destroyed before it.
class WindowMenus : public testing::Test {
protected:
    QMenuBar* menuBar() { return form.findChild<QMenuBar*>(); }
    // Titles are matched as stored, with their & markers; an unknown title records a non-fatal
    // failure and returns null.
    QMenu* menu(const QString& title) {
        for (QAction* action : menuBar()->actions())
            if (action->text() == title) return action->menu();
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }

    Session session;
    MainWindow form{session};
};

TEST_F(WindowMenus, TheMenuBarAboveThePreview) {
    QStringList titles;
    for (const QAction* action : menuBar()->actions()) titles << action->text();
    // The titles are compared raw, & markers included, while the entries go through Texts.
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Conversion", "&Help"}));
    EXPECT_EQ(Texts(menu("&File")), (QStringList{"Open pictures...", "Open screen...", "Save screen as...",
                                                 "Save view as PNG...", "Save as tape...", "Save as snapshot...", "",
                                                 "Quit"}));
    EXPECT_EQ(ActionNamed(&form, "Open pictures...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ActionNamed(&form, "Quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(Texts(menu("&View")),
              (QStringList{"Picture", "Screen", "Lost detail", "Side by side", "Lost detail over the screen", "",
                           "Previous screen", "Next screen", "", "Zoom in", "Zoom out", "Normal size", "Zoom x1",
                           "Zoom x2", "Zoom x3", "Zoom x4"}));
    EXPECT_EQ(Texts(menu("&Help")), (QStringList{"Manual", "About Quib.SCR"}));
    // The bar's bottom edge lies above the preview's top edge, so the bar never covers the
    // picture.
    EXPECT_LT(menuBar()->geometry().bottom(), test::Preview(form)->geometry().top());
}

// Both menus offer the same actions: what one ticks or disables, the other
// shows.
TEST_F(WindowMenus, TheRightButtonMenuSharesTheMenuBarsActions) {
    // Gathers every action of every menu in the bar; the context menu's entries must be those very
    // objects, so that ticking or disabling one shows in both menus.
    QList<QAction*> inBar;
    for (QAction* title : menuBar()->actions()) inBar += ActionsUnder(title->menu());
    const QList<QAction*> inContextMenu = ActionsUnder(test::ContextMenuOf(&form));
    // Without this check, an empty context menu would pass the loop below without testing
    // anything.
    ASSERT_FALSE(inContextMenu.isEmpty());
    for (QAction* action : inContextMenu) EXPECT_TRUE(inBar.contains(action)) << action->text().toStdString();
}

TEST_F(WindowMenus, ShiftF10OpensTheRightButtonMenu) {
    // Key clicks are only delivered once the window is shown and exposed.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* contextMenu = test::ContextMenuOf(&form);
    EXPECT_TRUE(contextMenu->isVisible());
    contextMenu->close();
    // F10 without Shift must leave the context menu closed, so it is the Shift+F10 combination
    // that opens it.
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_FALSE(contextMenu->isVisible());
}

TEST_F(WindowMenus, QuitClosesTheWindow) {
    form.show();
    // Triggering Quit must hide the window; the test itself never closes it.
    ActionNamed(&form, "Quit")->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(WindowMenus, AboutNamesTheVersionAndTheLicence) {
    QString text;
    // The handler is given the modal box the action opens, keeps its text and accepts it, which
    // closes the box.
    ModalAnswer answer([&](QWidget* window) {
        text = static_cast<QMessageBox*>(window)->text();
        static_cast<QDialog*>(window)->accept();
    });
    ActionNamed(&form, "About Quib.SCR")->trigger();
    // QUIB_VERSION is a macro supplied to the build, so the About text must carry the same version
    // string the program was built with.
    EXPECT_TRUE(text.contains(QStringLiteral(QUIB_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains("GPL-3.0-or-later")) << text.toStdString();
}

// The manual goes to the desktop's help viewer where one takes it; where
// none does (xdg-open exits 3 without a handler of man:) or there is no
// launcher at all, the window shows the page itself.
TEST_F(WindowMenus, TheManualOpensInTheHelpViewerOrInAWindowOfItsOwn) {
    struct Case {
        const char* name;
        const char* launcher;  // the xdg-open found first on the path, none when null
        bool ownWindow;
    };
    // The real PATH is kept so that each case can replace it and put it back at the end of its
    // iteration.
    const QByteArray path = qgetenv("PATH");
    // Exit status 0 stands for a viewer that took the address, 3 for xdg-open finding no handler
    // of man:, and a null launcher for no xdg-open at all.
    for (const Case& c : {Case{"a viewer takes it", "exit 0", false}, Case{"no handler", "exit 3", true},
                          Case{"no launcher", nullptr, true}}) {
        QTemporaryDir bin;
        const QString asked = bin.filePath("asked");
        if (c.launcher) {
            QFile launcher(bin.filePath("xdg-open"));
            ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
            // The fake xdg-open writes its first argument into the file `asked` and then runs the
            // case's exit line, so the test can see which address the window handed to the
            // launcher.
            launcher.write("#!/bin/sh\necho \"$1\" > '" + QFile::encodeName(asked) + "'\n" + c.launcher + "\n");
            launcher.close();
            // Owner read, write and execute are enough for the shell to run the script when it is
            // looked up on PATH.
            launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without a launcher, only the folder with nothing in it: man and
        // the rest still come by their full paths.
        qputenv("PATH", c.launcher ? QFile::encodeName(bin.path()) + ":" + path : QFile::encodeName(bin.path()));
        // A new window for each case is built only after that case's PATH is set, and is destroyed
        // at the end of the iteration.
        MainWindow window(session);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.name;
        // F1 is the key that asks for the manual.
        QTest::keyClick(&window, Qt::Key_F1);
        // Looks among the visible top-level windows for one titled "Quib.SCR manual", giving null
        // when there is none.
        const auto manualWindow = [&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (shown->isVisible() && shown->windowTitle() == "Quib.SCR manual") return shown;
            return static_cast<QWidget*>(nullptr);
        };
        if (c.ownWindow) {
            // The manual window may only appear once the launcher has run and failed, or has not
            // been found, hence the long wait of up to ten seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return manualWindow() != nullptr; }, 10000)) << c.name;
            if (QWidget* manual = manualWindow()) {
                EXPECT_TRUE(manual->findChild<QPlainTextEdit*>()->isReadOnly()) << c.name;
                EXPECT_FALSE(manual->findChild<QPlainTextEdit*>()->toPlainText().isEmpty()) << c.name;
            }
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(asked); }, 5000)) << c.name;
            // The launcher has already written its file here; the short pause gives a manual
            // window that should not open time to appear before the check that there is none.
            QTest::qWait(200);
            EXPECT_EQ(manualWindow(), nullptr) << c.name;
        }
        if (c.launcher) {
            QFile said(asked);
            // Retries opening the file for up to five seconds, since the launcher writes it in a
            // separate process.
            ASSERT_TRUE(QTest::qWaitFor([&] { return said.open(QIODevice::ReadOnly); }, 5000)) << c.name;
            // The manual is asked for by the address man:quibscr(1), the man page in section 1.
            EXPECT_EQ(said.readAll().trimmed(), "man:quibscr(1)") << c.name;
        }
        qputenv("PATH", path);
    }
}

// Every menu entry and every dialog button has a mnemonic of its own within
// its menu or dialog; the texts otherwise read as before.
TEST_F(WindowMenus, EveryEntryAndButtonHasItsOwnMnemonic) {
    // Empty texts, the separators, are skipped; every other text must give a mnemonic through
    // QKeySequence::mnemonic, and no two texts in the same list may give the same key.
    const auto mnemonicsOf = [](const QStringList& texts, const std::string& where) {
        QSet<QKeySequence> taken;
        for (const QString& text : texts) {
            if (text.isEmpty()) continue;
            const QKeySequence key = QKeySequence::mnemonic(text);
            EXPECT_FALSE(key.isEmpty()) << where << ": " << text.toStdString();
            EXPECT_FALSE(taken.contains(key)) << where << ": " << text.toStdString() << " shares its key";
            taken.insert(key);
        }
    };
    QStringList titles;
    for (QAction* title : menuBar()->actions()) titles << title->text();
    mnemonicsOf(titles, "menu bar");
    // The bar's menus are found as its children; the context menu and its own submenus are added,
    // so each menu is checked on its own.
    QList<QMenu*> menus = menuBar()->findChildren<QMenu*>();
    menus << test::ContextMenuOf(&form);
    menus += test::ContextMenuOf(&form)->findChildren<QMenu*>();
    for (const QMenu* menu : menus) {
        QStringList texts;
        for (const QAction* action : menu->actions()) texts << action->text();
        mnemonicsOf(texts, menu->title().toStdString());
    }

    // Triggered first, so that the adjustments panel exists for the findChild call in the table
    // below.
    ActionNamed(&form, "Adjustments...")->trigger();
    const std::pair<QWidget*, QStringList> dialogs[] = {
        {test::BackgroundDialogOf(form), {"OK", "  All Black", "  All White", "All Auto", "Cancel All"}},
        {test::OverwriteDialogOf(form), {"Overwrite", "Set New...", "Cancel", "Overwrite All", "Cancel All"}},
        {form.findChild<AdjustmentsPanel*>(), {"Close", "Reset"}},
    };
    for (const auto& [dialog, shown] : dialogs) {
        QStringList texts;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts << button->text();
        // A label counts only when it has a buddy, since only then does its mnemonic move focus.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->buddy()) texts << label->text();
        mnemonicsOf(texts, dialog->metaObject()->className());
        QStringList buttons;
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            buttons << test::Shown(button->text());
        buttons.sort();
        QStringList expected = shown;
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}

// Ctrl with +, - and 0, and Ctrl with the mouse wheel, zoom the view; one
// step a notch, within x1 and what the screen holds.
TEST_F(WindowMenus, TheZoomKeysAndTheWheel) {
    form.show();
    QApplication::setActiveWindow(&form);
    // The zoom keys are sent to the window, which must be active to handle them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Sent to the window, where the wheel over the preview arrives: the
    // preview leaves it alone.
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        // The wheel event is placed at the preview's centre in the window's own coordinates, and
        // its global position is mapped from it.
        const QPoint at = test::Preview(form)->geometry().center();
        // An angle delta of 120 is one notch, so `notches` times 120 gives whole notches, positive
        // for up.
        QWheelEvent event(at, form.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &event);
    };
    struct Case {
        const char* name;
        int from;
        std::function<void()> act;
        int zoom;
    };
    // `from` is the zoom chosen first and `zoom` the one expected after the action; Ctrl+= is +
    // without Shift, Ctrl+0 is Normal size, which here is x2, so it goes from x1 to x2; Ctrl+-
    // stops at x1, and the wheel without Ctrl leaves the zoom as it is.
    const Case cases[] = {
        {"Ctrl++", 1, [&] { QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier); }, 2},
        {"Ctrl+=", 1, [&] { QTest::keyClick(&form, Qt::Key_Equal, Qt::ControlModifier); }, 2},
        {"Ctrl+-", 2, [&] { QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier); }, 1},
        {"Ctrl+- at x1", 1, [&] { QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier); }, 1},
        {"Ctrl+0", 1, [&] { QTest::keyClick(&form, Qt::Key_0, Qt::ControlModifier); }, 2},
        {"Ctrl+wheel up", 1, [&] { wheel(1, Qt::ControlModifier); }, 2},
        {"Ctrl+wheel down", 2, [&] { wheel(-1, Qt::ControlModifier); }, 1},
        {"wheel alone", 1, [&] { wheel(1, Qt::NoModifier); }, 1},
    };
    for (const Case& c : cases) {
        form.chooseZoom(c.from);
        c.act();
        // The preview is 256 pixels wide per zoom step, for example 512 at x2, and the "Zoom xN"
        // entry for that step must be ticked.
        EXPECT_EQ(test::Preview(form)->width(), 256 * c.zoom) << c.name;
        EXPECT_TRUE(ActionNamed(&form, QStringLiteral("Zoom x%1").arg(c.zoom))->isChecked()) << c.name;
    }
    // Two half notches make one.
    form.chooseZoom(1);
    // Two events of 60 each make up 120, one notch, so the zoom goes from x1 to x2 and the preview
    // becomes 512 pixels wide.
    for (int half = 0; half < 2; ++half) {
        QWheelEvent event(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, 60), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&form, &event);
    }
    EXPECT_EQ(test::Preview(form)->width(), 512);
    // Saves the default choices, so the zoom this test leaves is not what later windows start
    // with.
    SaveWindowChoices({});
}

// Every window carries the program's icon, at the desktop's sizes.
TEST_F(WindowMenus, EveryWindowHasTheProgramsIcon) {
    // Checks the main window and the two dialogs; each must have an icon that offers both the 16
    // by 16 size and the 256 by 256 size.
    for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(test::BackgroundDialogOf(form)),
                            static_cast<QWidget*>(test::OverwriteDialogOf(form))}) {
        const QIcon icon = window->windowIcon();
        EXPECT_FALSE(icon.isNull()) << window->metaObject()->className();
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16))) << window->metaObject()->className();
        EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256))) << window->metaObject()->className();
    }
}

}  // namespace
}  // namespace quib
