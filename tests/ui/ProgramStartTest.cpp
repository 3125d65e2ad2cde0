#include "ui/ProgramStart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "ui/BackgroundDialog.h"
#include "ui/MainWindow.h"
#include "ui/OverwriteDialog.h"

namespace quib {
namespace {

QApplication& App() {
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

MainWindow* ShownMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<MainWindow*>(window); form && form->isVisible()) return form;
    return nullptr;
}

// Ends a run that does not end by itself, so a fault fails the test
// instead of hanging it.
class Deadline : public QObject {
public:
    Deadline() {
        QTimer::singleShot(10000, this, [this] {
            expired = true;
            for (QWidget* window : QApplication::topLevelWidgets()) window->close();
            QCoreApplication::quit();
        });
    }
    bool expired = false;
};

TEST(RunWindow, ShowsTheWindowAndItsDialogsAndEndsWhenItCloses) {
    Session session;
    Deadline deadline;
    QString caption;
    bool dialogsExist = false;
    QObject watcher;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &watcher, [&] {
        MainWindow* form = ShownMainWindow();
        if (!form) return;
        poll.stop();
        caption = form->windowTitle();
        dialogsExist = form->overwriteDialog && form->backgroundDialog && !form->overwriteDialog->isVisible() &&
                       !form->backgroundDialog->isVisible();
        form->close();
    });
    poll.start();
    EXPECT_EQ(RunWindow(App(), session, {}), 0);
    EXPECT_FALSE(deadline.expired);
    EXPECT_EQ(QCoreApplication::applicationName(), "QuibSCR");
    EXPECT_EQ(caption, "Quib.SCR");
    EXPECT_TRUE(dialogsExist);
}

// A command line that names a picture converts it and closes the program.
TEST(RunWindow, CommandLineBatchConvertsAndCloses) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString input = dir.filePath("red.bmp");
    ASSERT_TRUE(picture.save(input, "BMP"));

    Session session;
    Deadline deadline;
    EXPECT_EQ(RunWindow(App(), session, {input.toStdString(), "-w"}), 0);
    EXPECT_FALSE(deadline.expired);
    QFile output(dir.filePath("red.scr"));
    EXPECT_TRUE(output.exists());
    EXPECT_EQ(output.size(), 6912);
}

// Started with files, the window ends with the console's exit status: a
// failure when a file it was given was not written.
TEST(RunWindow, CommandLineBatchThatMissesAFileFails) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString input = dir.filePath("red.bmp");
    ASSERT_TRUE(picture.save(input, "BMP"));

    Session session;
    Deadline deadline;
    EXPECT_EQ(RunWindow(App(), session,
                        {input.toStdString(), input.toStdString(), dir.filePath("gone.bmp").toStdString(), "-wo"}),
              1);
    EXPECT_FALSE(deadline.expired);
    EXPECT_TRUE(QFile::exists(dir.filePath("red.scr")));
}

}  // namespace
}  // namespace quib
