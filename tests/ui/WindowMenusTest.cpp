// The window's menu bar and right-button menu: one set of actions.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QUrl>

#include "WindowParts.h"
#include "control/Session.h"
#include "ui/MainWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/PictureView.h"

namespace quib {
namespace {

using test::ActionNamed;
using test::ModalAnswer;

// The texts of a menu's entries, separators empty.
QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    return texts;
}

// Every action of a menu and of its submenus.
QList<QAction*> ActionsUnder(const QMenu* menu) {
    QList<QAction*> actions;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            actions += ActionsUnder(action->menu());
        else if (!action->isSeparator())
            actions << action;
    }
    return actions;
}

class WindowMenus : public testing::Test {
protected:
    QMenuBar* menuBar() { return form.findChild<QMenuBar*>(); }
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
    EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Conversion", "&Help"}));
    EXPECT_EQ(Texts(menu("&File")), (QStringList{"Open pictures...", "Open screen...", "Save view as PNG...",
                                                 "Save as tape...", "Save as snapshot...", "", "Quit"}));
    EXPECT_EQ(ActionNamed(&form, "Open pictures...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ActionNamed(&form, "Quit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(Texts(menu("&View")),
              (QStringList{"Picture", "Screen", "Lost detail", "Side by side", "Lost detail over the screen", "",
                           "Zoom x1", "Zoom x2", "Zoom x3", "Zoom x4"}));
    EXPECT_EQ(Texts(menu("&Help")), (QStringList{"Manual", "About Quib.SCR"}));
    EXPECT_LT(menuBar()->geometry().bottom(), test::Preview(form)->geometry().top());
}

// Both menus offer the same actions: what one ticks or disables, the other
// shows.
TEST_F(WindowMenus, TheRightButtonMenuSharesTheMenuBarsActions) {
    QList<QAction*> inBar;
    for (QAction* title : menuBar()->actions()) inBar += ActionsUnder(title->menu());
    const QList<QAction*> inContextMenu = ActionsUnder(test::ContextMenuOf(&form));
    ASSERT_FALSE(inContextMenu.isEmpty());
    for (QAction* action : inContextMenu) EXPECT_TRUE(inBar.contains(action)) << action->text().toStdString();
}

TEST_F(WindowMenus, ShiftF10OpensTheRightButtonMenu) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* contextMenu = test::ContextMenuOf(&form);
    EXPECT_TRUE(contextMenu->isVisible());
    contextMenu->close();
    QTest::keyClick(&form, Qt::Key_F10);
    EXPECT_FALSE(contextMenu->isVisible());
}

TEST_F(WindowMenus, QuitClosesTheWindow) {
    form.show();
    ActionNamed(&form, "Quit")->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(WindowMenus, AboutNamesTheVersionAndTheLicence) {
    QString text;
    ModalAnswer answer([&](QWidget* window) {
        text = static_cast<QMessageBox*>(window)->text();
        static_cast<QDialog*>(window)->accept();
    });
    ActionNamed(&form, "About Quib.SCR")->trigger();
    EXPECT_TRUE(text.contains(QStringLiteral(QUIB_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains("GPL-3.0-or-later")) << text.toStdString();
}

// Records the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The manual goes to the desktop's help viewer where there is one.
TEST_F(WindowMenus, TheManualOpensInTheHelpViewer) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("man"), &catcher, "open");
    ActionNamed(&form, "Manual")->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("man"));
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("man:quibscr(1)"))});
}

}  // namespace
}  // namespace quib

#include "WindowMenusTest.moc"
