#include "WindowParts.h"
#include "ui/ProgramStart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "intake/LoadPicture.h"
#include "support/LiteralScreenEncoder.h"
#include "ui/BackgroundDialog.h"
#include "ui/MainWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/OverwriteDialog.h"
#include "ui/WindowChoices.h"

namespace quib {
namespace {

// The window run as main starts it: the long options read from the arguments.
int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& arguments) {
    ProgramOptions options;
    std::string error;
    EXPECT_TRUE(ReadLongOptions(arguments, options, error)) << error;
    return quib::RunWindow(app, session, arguments, options);
}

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
        dialogsExist = test::OverwriteDialogOf(*form) && test::BackgroundDialogOf(*form) &&
                       !test::OverwriteDialogOf(*form)->isVisible() && !test::BackgroundDialogOf(*form)->isVisible();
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

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pictures named on the command line convert as it says (no option: the
// exact conversion, cropped), whatever was last chosen in the window; the
// desktop entry's option asks for the window's choice.
TEST(RunWindow, CommandLinePicturesIgnoreTheWindowsSavedConversion) {
    QTemporaryDir dir;
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 255 / 299, 120, y * 255 / 199));
    const QString input = dir.filePath("ramp.bmp"), output = dir.filePath("ramp.scr");
    ASSERT_TRUE(picture.save(input, "BMP"));
    SaveWindowChoices({.conversion = {.quality = true, .dithering = Dithering::Diffusion}, .fit = Fit::Scale});

    Deadline deadline;
    Session plain;
    EXPECT_EQ(RunWindow(App(), plain, {input.toStdString(), "-wo"}), 0);
    const ScreenBytes exact =
        literal::EncodeScreen(LoadPicture(input.toStdString()).loaded->picture, /*blackBackground=*/false);
    EXPECT_EQ(Contents(output), QByteArray(reinterpret_cast<const char*>(exact.data()), exact.size()));

    Session remembered;
    EXPECT_EQ(RunWindow(App(), remembered, {"--window-choices", input.toStdString(), "-wo"}), 0);
    EXPECT_EQ(Contents(output).size(), 6912);
    EXPECT_NE(Contents(output), QByteArray(reinterpret_cast<const char*>(exact.data()), exact.size()));
    EXPECT_FALSE(deadline.expired);
    SaveWindowChoices({});
}

// A screen named on the command line (as the desktop's "Open With" names
// it) is shown, as a dropped one is; nothing is converted.
TEST(RunWindow, AScreenNamedIsShown) {
    QTemporaryDir dir;
    const QString screen = dir.filePath("title.scr");
    QFile file(screen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(6912, '\x55'));
    file.close();

    Session session;
    Deadline deadline;
    QString caption;
    WindowView view = WindowView::Picture;
    QObject watcher;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &watcher, [&] {
        MainWindow* form = ShownMainWindow();
        if (!form || form->windowTitle() == "Quib.SCR") return;
        poll.stop();
        caption = form->windowTitle();
        view = form->view();
        form->close();
    });
    poll.start();
    EXPECT_EQ(RunWindow(App(), session, {screen.toStdString()}), 0);
    EXPECT_FALSE(deadline.expired);
    EXPECT_EQ(caption, "Quib.SCR - title.scr");
    EXPECT_EQ(view, WindowView::Screen);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"title.scr"});
}

// Closing the window ends a batch after the picture being written: nothing
// new is started, and the run fails as an unfinished batch does.
TEST(RunWindow, ClosingDuringABatchStartsNothingMore) {
    QTemporaryDir dir;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    std::vector<std::string> arguments = {"-w"};
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
        arguments.push_back(dir.filePath(name).toStdString());
    }
    QFile existing(dir.filePath("a.scr"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();

    // The first picture asks about its existing output: the answer goes on
    // and closes the window as the user would while it is written.
    test::ModalAnswer overwriteAndClose([](QWidget* dialog) {
        MainWindow* form = ShownMainWindow();
        QTimer::singleShot(0, form, [form] { form->close(); });
        test::ClickButton(dialog, "Overwrite");
    });
    Session session;
    Deadline deadline;
    EXPECT_EQ(RunWindow(App(), session, arguments), 1);
    EXPECT_FALSE(deadline.expired);
    EXPECT_TRUE(overwriteAndClose.answered());
    EXPECT_EQ(QFile(dir.filePath("a.scr")).size(), 6912);
    EXPECT_FALSE(QFile::exists(dir.filePath("b.scr")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.scr")));
}

}  // namespace
}  // namespace quib
