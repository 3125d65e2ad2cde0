// What the window says of each picture's outcome: it claims nothing it did
// not do, and says why where something was not done.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>

#include "WindowParts.h"
#include "control/ScreenOutput.h"
#include "control/Session.h"
#include "ui/ClickLabel.h"
#include "ui/MainWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/OverwriteDialog.h"
#include "ui/PictureView.h"
#include "ui/WindowChoices.h"

namespace quib {
namespace {

using test::ModalAnswer;

// Polls every 10 ms for about five seconds, with qWait handling events in between; the final call
// to `done` decides the result, so a condition met on the last step still counts.
bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; !done() && waited < 5000; waited += 10) QTest::qWait(10);
    return done();
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing screen compares equal to an
    // empty expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WindowOutcomes : public testing::Test {
protected:
    // Presets the batch's background choice to all black, so that choice is already made for every
    // picture the tests convert.
    WindowOutcomes() { session.request.background = BatchBackground::AllBlack; }
    // Saves the default choices, so choices such as a zoom set in one test are not saved for the
    // next.
    ~WindowOutcomes() override { SaveWindowChoices({}); }

    // Writes a plain grey 256 by 192 PNG, the size of a screen, into the temporary folder and
    // returns its path.
    QString Picture(const QString& name) {
        const QString path = dir.filePath(name);
        QImage grey(256, 192, QImage::Format_RGB32);
        grey.fill(qRgb(100, 100, 100));
        EXPECT_TRUE(grey.save(path, "PNG"));
        return path;
    }
    // The QFile is closed when it goes out of scope, which writes the bytes out before the
    // returned path is used.
    QString File(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Sends a drag-enter and then a drop carrying the same file addresses, in the order a real
    // drag delivers them.
    void Drop(const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
    }
    // Converts `path` as dropped, with no question to answer.
    void Convert(const QString& path) {
        Drop({path});
        // Asserts that the batch finishes within the wait, which fails the test if a question is
        // left open.
        ASSERT_TRUE(WaitFor([&] { return !form.batch().working(); }));
    }

    // The temporary folder is declared first, so it is destroyed last, after the window and
    // session that write into it.
    QTemporaryDir dir;
    Session session;
    MainWindow form{session};
};

// Converted, then adjusted: the caption marks a preview. Converted again
// and the overwrite declined, nothing is written, so the mark stays.
struct DeclineCase {
    const char* name;
    std::function<void(QWidget*, int)> answer;  // the window, and how many came before it
};

std::ostream& operator<<(std::ostream& out, const DeclineCase& c) {
    return out << c.name;
}

// The fixture provides the window and files; the parameter supplies how the overwrite question is
// answered.
class DeclinedOverwrite : public WindowOutcomes, public testing::WithParamInterface<DeclineCase> {};

TEST_P(DeclinedOverwrite, KeepsThePreviewMark) {
    const QString picture = Picture("grey.png");
    Convert(picture);
    // The first conversion writes grey.scr; 6912 bytes is the size of a whole screen, bitmap and
    // attributes.
    const QByteArray written = Contents(dir.filePath("grey.scr"));
    ASSERT_EQ(written.size(), 6912);
    ConversionChoice brighter = session.request.conversion;
    brighter.adjustments.brightness = 80;
    // Changing the conversion after the screen was saved makes the caption mark the picture as an
    // unsaved preview.
    form.chooseConversion(brighter);
    const QString preview = "Quib.SCR - grey.png (preview, not saved)";
    ASSERT_TRUE(WaitFor([&] { return form.windowTitle() == preview; }));

    // Every modal window goes to the case's answer; answers() already counts the window being
    // answered, so subtracting one gives how many came before it.
    ModalAnswer answer([&](QWidget* window) { GetParam().answer(window, answer.answers() - 1); },
                       ModalAnswer::Windows::Every);
    test::ActionNamed(&form, "Convert again")->trigger();
    ASSERT_TRUE(WaitFor([&] { return !form.batch().working(); }));
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(form.windowTitle(), preview);
    // The declined overwrite must leave the earlier screen byte for byte.
    EXPECT_EQ(Contents(dir.filePath("grey.scr")), written);
}

const DeclineCase kDeclineCases[] = {
    {"Cancel", [](QWidget* window, int) { static_cast<OverwriteDialog*>(window)->cancelButton->click(); }},
    {"SetNewThenCancel",
     [](QWidget* window, int before) {
         // The first window is the overwrite question, where Set New opens a second window, and
         // that one is rejected.
         if (before == 0)
             static_cast<OverwriteDialog*>(window)->setNewButton->click();
         else
             static_cast<QDialog*>(window)->reject();
     }},
};

INSTANTIATE_TEST_SUITE_P(Answers, DeclinedOverwrite, testing::ValuesIn(kDeclineCases),
                         [](const testing::TestParamInfo<DeclineCase>& info) { return info.param.name; });

// An output that cannot be written: the window says why, then offers the
// picker at that place with the output's own name. The same name chosen
// again is refused again with the reason; given up, nothing is claimed.
struct UnwritableCase {
    const char* name;
    bool lockedFolder;  // else the screen is there, read-only, and overwriting it is asked about
};

std::ostream& operator<<(std::ostream& out, const UnwritableCase& c) {
    return out << c.name;
}

class UnwritableOutput : public WindowOutcomes, public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableOutput, SaysWhyThenProposesItsOwnName) {
    // Permission bits do not stop root, so neither way of refusing the write would work.
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    const QString picture = Picture("wizard.png");
    const QString screen = dir.filePath("wizard.scr");
    // The read-only case first writes a screen of 6912 bytes of 0x55; the locked-folder case
    // writes none, so `before` is empty and matches what Contents gives for a missing file.
    const QByteArray before = GetParam().lockedFolder ? QByteArray() : QByteArray(6912, '\x55');
    if (!before.isEmpty()) {
        File("wizard.scr", before);
        ASSERT_TRUE(QFile::setPermissions(screen, QFile::ReadOwner));
    }
    // With read and execute only, the folder can be listed and entered but nothing can be created
    // in it.
    if (GetParam().lockedFolder) ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QStringList said;
    QString proposed, proposedFolder;
    ModalAnswer answer(
        [&](QWidget* window) {
            // Accepting the overwrite question lets the read-only case go on to the write that
            // fails.
            if (auto* overwrite = qobject_cast<OverwriteDialog*>(window)) {
                overwrite->overwriteButton->click();
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                said.append(box->text());
                // Told twice, the user gives up.
                box->button(said.size() == 1 ? QMessageBox::Ok : QMessageBox::Cancel)->click();
                return;
            }
            auto* picker = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(picker, nullptr);
            // The picker must only come after a box that gives the reason.
            if (said.isEmpty()) {
                ADD_FAILURE() << "the picker came without a reason";
                picker->reject();
                return;
            }
            proposed = picker->findChild<QLineEdit*>("fileNameEdit")->text();
            proposedFolder = picker->directory().absolutePath();
            // Picks the same path again, which is refused a second time; the second box is then
            // cancelled, giving up.
            test::AcceptFileDialog(picker, screen);
        },
        ModalAnswer::Windows::Every);
    Convert(picture);
    // Gives the folder back its write permission so the temporary folder can be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(said, QStringList({"cannot create wizard.scr: permission denied",
                                 "cannot create wizard.scr: permission denied"}));
    EXPECT_EQ(proposed, "wizard.scr");
    EXPECT_EQ(proposedFolder, QFileInfo(dir.path()).absoluteFilePath());
    // Nothing was saved, so the caption still marks a preview.
    EXPECT_EQ(form.windowTitle(), "Quib.SCR - wizard.png (preview, not saved)");
    EXPECT_EQ(Contents(screen), before);
}

const UnwritableCase kUnwritableCases[] = {
    {"LockedFolder", true},
    {"ReadOnlyScreen", false},
};

INSTANTIATE_TEST_SUITE_P(Places, UnwritableOutput, testing::ValuesIn(kUnwritableCases),
                         [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

// Files dropped that are no pictures are named in one box, each with a
// reason in plain words; what the reader found is behind Details.
struct NotPictureCase {
    const char* name;
    std::vector<std::pair<const char*, QByteArray>> files;
    QStringList said;
};

std::ostream& operator<<(std::ostream& out, const NotPictureCase& c) {
    return out << c.name;
}

class DroppedNotPictures : public WindowOutcomes, public testing::WithParamInterface<NotPictureCase> {};

TEST_P(DroppedNotPictures, AreNamedInOneBox) {
    QStringList paths;
    // One readable picture is dropped with the bad files, to show that it is still converted
    // alongside them.
    for (const auto& [name, bytes] : GetParam().files) paths.append(File(name, bytes));
    paths.append(Picture("fine.png"));
    QString text, informative, detailed;
    ModalAnswer answer(
        [&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            text = box->text();
            informative = box->informativeText();
            detailed = box->detailedText();
            box->accept();
        },
        ModalAnswer::Windows::Every);
    Drop(paths);
    ASSERT_TRUE(WaitFor([&] { return !form.batch().working() && answer.answered(); }));
    // A further 50 ms gives a second box time to appear, so the count below would catch it.
    QTest::qWait(50);
    EXPECT_EQ(answer.answers(), 1);
    // One refused file gets the singular heading and more than one the plural.
    EXPECT_EQ(text, GetParam().said.size() == 1 ? "This file was not converted:" : "These files were not converted:");
    EXPECT_EQ(informative.split('\n'), GetParam().said);
    // The plain words name no file format; the reader's words, with the formats, go only to the
    // details.
    EXPECT_FALSE(informative.contains("BMP")) << informative.toStdString();
    for (const auto& [name, bytes] : GetParam().files)
        EXPECT_TRUE(detailed.contains(dir.filePath(name) + ": not a BMP, GIF, PNG")) << detailed.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("fine.scr")));
}

// empty.png is refused as an empty file, while text.png, with a picture's extension but text
// inside, is refused as not a picture, like readme.txt.
const NotPictureCase kNotPictureCases[] = {
    {"Three",
     {{"text.png", "just some words\n"}, {"empty.png", ""}, {"readme.txt", "read me\n"}},
     {"text.png: not a picture QuibSCR can read", "empty.png: empty file",
      "readme.txt: not a picture QuibSCR can read"}},
    {"One", {{"readme.txt", "read me\n"}}, {"readme.txt: not a picture QuibSCR can read"}},
};

INSTANTIATE_TEST_SUITE_P(Drops, DroppedNotPictures, testing::ValuesIn(kNotPictureCases),
                         [](const testing::TestParamInfo<NotPictureCase>& info) { return info.param.name; });

// A picture that cannot be decoded is named in plain words; what the
// decoder found is behind Details.
TEST_F(WindowOutcomes, ADamagedPictureKeepsTheDecodersWordsBehindDetails) {
    // The file starts as a PNG does, with "PNG" in its signature, but the body is filler bytes, so
    // reading it fails only when it is decoded.
    const QString damaged = File("damaged.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\x7f'));
    QString shown, detailed;
    ModalAnswer answer([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        shown = box->text() + '\n' + box->informativeText();
        detailed = box->detailedText();
        box->accept();
    });
    Drop({damaged});
    ASSERT_TRUE(WaitFor([&] { return !form.batch().working() && answer.answered(); }));
    // The main text names the file, and the informative text gives its full path.
    EXPECT_EQ(shown, "damaged.png is damaged and cannot be read\n" + damaged);
    // The decoder's own message, which begins with PNG, is kept for the details.
    EXPECT_TRUE(detailed.startsWith("PNG")) << detailed.toStdString();
}

// At zoom x1 a tape's long name is shortened in its middle, so that the
// caption fits the window and which of its screens is shown can be read.
TEST_F(WindowOutcomes, ANarrowWindowShortensTheNameNotTheStatus) {
    const QString tape = dir.filePath("a-tape-with-a-rather-long-name-of-its-own.tap");
    // Builds a slideshow tape holding the same blank screen three times, under the names one, two
    // and three.
    ScreenBytes screen{};
    const std::vector<std::uint8_t> bytes =
        SlideshowTape(tape.toStdString(), {{"one", screen}, {"two", screen}, {"three", screen}});
    File(QFileInfo(tape).fileName(), QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    test::ActionNamed(&form, "Zoom x1")->trigger();
    form.showScreenFile(tape.toStdString());
    // Moving on one screen makes the caption end in "(screen 2 of 3)".
    test::ActionNamed(&form, "Next screen")->trigger();

    const QString title = form.windowTitle();
    EXPECT_TRUE(title.startsWith("a-")) << title.toStdString();
    EXPECT_TRUE(title.endsWith(" (screen 2 of 3)")) << title.toStdString();
    // 0x2026 is the horizontal ellipsis that marks where the middle of the name was cut.
    EXPECT_TRUE(title.contains(QChar(0x2026))) << title.toStdString();
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The caption is measured in the system's title font and must be narrower than the window.
    EXPECT_LT(metrics.horizontalAdvance(title), form.width()) << title.toStdString();

    // Wider, the program's name comes first again.
    test::ActionNamed(&form, "Zoom x2")->trigger();
    // At x2 the program's name comes back at the front, while the status stays at the end.
    EXPECT_TRUE(form.windowTitle().startsWith("Quib.SCR - a-")) << form.windowTitle().toStdString();
    EXPECT_TRUE(form.windowTitle().endsWith(" (screen 2 of 3)")) << form.windowTitle().toStdString();

    // Wide enough again, the name is whole.
    test::ActionNamed(&form, "Zoom x3")->trigger();
    // At x3 the window is wide enough for the whole tape name, with nothing cut.
    EXPECT_EQ(form.windowTitle(), "Quib.SCR - " + QFileInfo(tape).fileName() + " (screen 2 of 3)");
}

}  // namespace
}  // namespace quib
