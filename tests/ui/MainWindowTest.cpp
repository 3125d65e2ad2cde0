/*
 * Checks the main window as a user meets it: its fixed size and start screen, the keys and clicks
 * that open or skip the picture picker, and the questions it asks through its question host. It
 * also covers the preview's pixel doubling and flash timer, and how dropped or queued files run
 * through the batch and its queue timer. Each test gets a fresh Session and a MainWindow built on
 * it. ModalAnswer answers the modal windows as they come up, so no test waits on a dialog.
 */
#include "WindowParts.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "control/Session.h"
#include "ui/BackgroundDialog.h"
#include "ui/ClickLabel.h"
#include "ui/ModalAnswer.h"
#include "ui/OverwriteDialog.h"
#include "ui/PictureView.h"
#include "ui/StartScreen.h"
#include "ui/UrlCatcher.h"

namespace quib {
namespace {

using test::AcceptFileDialog;
using test::ClickButton;
using test::ModalAnswer;
using test::UrlCatcher;

// A picture of one colour with one odd pixel, in the work surface's red-low
// colour order.
ScreenPicture Picture(Rgb color, bool flash = false, Rgb flashColor = 0) {
    // The odd pixel at (1, 0) is 0x00FF00, the same in either byte order, so it shows as plain
    // green in the preview.
    ScreenPicture picture;
    picture.frame = Raster(256, 192, color);
    picture.frame.setPixel(1, 0, 0x00FF00);
    picture.hasFlash = flash;
    if (flash) picture.flashFrame = Raster(256, 192, flashColor);
    picture.width = 256;
    picture.height = 192;
    return picture;
}

// The whole preview is grabbed on each call, so it always reflects what is drawn at that moment.
QRgb PreviewPixel(MainWindow& form, int x, int y) {
    return test::Preview(form)->grab().toImage().pixel(x, y);
}

// Runs the event loop until `done` holds or two seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    // Polls every 10 ms, at most 200 times. The last check is made after the loop, so a condition
    // that comes true at the very end still counts.
    for (int waited = 0; !done() && waited < 2000; waited += 10) QTest::qWait(10);
    return done();
}

QString MakeFile(const QTemporaryDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The contents are deliberately not an image; tests that use these files care only about their
    // names and paths.
    file.write("not a picture");
    return file.fileName();
}

// session is declared before form, so the window is built on a live Session and destroyed before
// it.
class MainWindowTest : public testing::Test {
protected:
    Session session;
    MainWindow form{session};
};

TEST_F(MainWindowTest, StartsAsAFixedWindowWithTheStartScreen) {
    EXPECT_EQ(form.windowTitle(), "Quib.SCR");
    // The preview keeps its 512 x 384 below the menu bar.
    EXPECT_EQ(test::Preview(form)->size(), QSize(512, 384));
    EXPECT_EQ(form.width(), 512);
    EXPECT_EQ(test::Preview(form)->y() + 384, form.height());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    const QImage shown = test::Preview(form)->grab().toImage();
    const QImage start = DrawStartScreen();
    // A handful of sample points stand in for a full comparison with the start screen drawn on its
    // own.
    for (const QPoint p : {QPoint(0, 0), QPoint(256, 10), QPoint(30, 300), QPoint(502, 192), QPoint(10, 10)})
        EXPECT_EQ(shown.pixel(p), start.pixel(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(test::ProgressBar(form)->isHidden());
    EXPECT_FALSE(test::QueueTimer(form)->isActive());
    EXPECT_TRUE(test::FlashTimer(form)->isActive());
    EXPECT_EQ(test::FlashTimer(form)->interval(), 320);  // a flash pair's frames alternate every 320 ms
}

TEST_F(MainWindowTest, CentredOnTheScreen) {
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_LE(std::abs(form.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(form.geometry().center().y() - screen.center().y()), 1);
}

TEST_F(MainWindowTest, LinkLabelLooksLikeALinkAndIsDrawnInTeal) {
    ClickLabel& label = *test::HomePageLink(form);
    EXPECT_EQ(label.pos(), QPoint(210, 320));  // where the link stands on the start screen
    const QUrl address(label.text());
    EXPECT_TRUE(address.isValid());
    EXPECT_FALSE(address.scheme().isEmpty());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(label.isHidden());
    const QImage shown = test::Preview(form)->grab().toImage();
    bool teal = false;
    for (int y = label.y(); y < label.y() + label.height(); ++y)
        for (int x = label.x(); x < label.x() + label.width(); ++x) teal |= shown.pixel(x, y) == qRgb(0, 128, 128);
    EXPECT_TRUE(teal);

    form.clearStartScreen();
    EXPECT_TRUE(label.isHidden());
}

TEST_F(MainWindowTest, LinkLabelClickOpensTheAddressNotThePicker) {
    const QUrl address(test::HomePageLink(form)->text());
    // The catcher takes over the link's scheme, so the click is recorded and no browser opens.
    UrlCatcher catcher(address.scheme());
    form.show();
    ModalAnswer picker([](QWidget* window) { static_cast<QDialog*>(window)->reject(); });
    QTest::mouseClick(test::HomePageLink(form), Qt::LeftButton);
    // The 50 ms wait gives a deferred picker the chance to open; it must not, and exactly one
    // address must be caught.
    QTest::qWait(50);
    EXPECT_FALSE(picker.answered());
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), address);
}

struct PickerCase {
    const char* name;
    std::function<void(MainWindow&)> act;
    bool opensPicker;
};

std::ostream& operator<<(std::ostream& out, const PickerCase& c) {
    return out << c.name;
}

class PickerInput : public MainWindowTest, public testing::WithParamInterface<PickerCase> {};

TEST_P(PickerInput, OpensThePickerOrNot) {
    form.show();
    // The window must be exposed before keys and clicks reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWidget* opened = nullptr;
    ModalAnswer picker([&](QWidget* window) {
        opened = window;
        static_cast<QDialog*>(window)->reject();
    });
    GetParam().act(form);
    QTest::qWait(50);
    // Only the form's own picker, found by its object name, counts as opened; any other window or
    // none fails the cases that expect it.
    EXPECT_EQ(opened, GetParam().opensPicker ? test::PartOf<QFileDialog>(form, "openPicturesPicker") : nullptr);
}

// Ctrl+O opens the picker even with Shift or Alt added. O without Ctrl, Ctrl+P and a right click
// do not. A left click anywhere on the preview does.
const PickerCase kPickerCases[] = {
    {"CtrlO", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier); }, true},
    {"CtrlShiftO", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier); },
     true},
    {"CtrlAltO", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier); }, true},
    {"O", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O); }, false},
    {"ShiftO", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O, Qt::ShiftModifier); }, false},
    {"AltO", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier); }, false},
    {"CtrlP", [](MainWindow& f) { QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier); }, false},
    {"LeftClick",
     [](MainWindow& f) {
         QTest::mouseClick(test::Preview(f), Qt::LeftButton, {}, {100, 100});
     },
     true},
    {"RightClick",
     [](MainWindow& f) {
         QTest::mouseClick(test::Preview(f), Qt::RightButton, {}, {100, 100});
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Input, PickerInput, testing::ValuesIn(kPickerCases),
                         [](const testing::TestParamInfo<PickerCase>& info) { return info.param.name; });

TEST_F(MainWindowTest, OpenDialogIsThePictureFilePicker) {
    QTemporaryDir dir;
    const QString first = MakeFile(dir, "a.png");
    const QString second = MakeFile(dir, "b.bmp");
    ModalAnswer answer([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Open picture");
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Pictures (BMP, GIF, PNG, JPEG) (*.bmp *.gif *.png *.jpg *.jpeg)",
                                                      "Spectrum screens (*.scr)", "All Files (*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "Pictures (BMP, GIF, PNG, JPEG) (*.bmp *.gif *.png *.jpg *.jpeg)");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_TRUE(form.questions().dialogOpen());
        dialog->setDirectory(dir.path());
        // Both files are typed into the name field in the picker's quoted form; the paths must
        // come back in that same order.
        AcceptFileDialog(dialog, "\"a.png\" \"b.bmp\"");
    });
    const auto picked = form.questions().askOpenFiles();
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, std::vector<std::string>({first.toStdString(), second.toStdString()}));

    // A rejected picker gives no value rather than an empty list.
    ModalAnswer cancel([](QWidget* window) { static_cast<QDialog*>(window)->reject(); });
    EXPECT_FALSE(form.questions().askOpenFiles().has_value());
}

TEST_F(MainWindowTest, SaveDialogOffersExportThenTheLastName) {
    QTemporaryDir dir;
    QString offered;
    auto answerWith = [&](const QString& name) {
        // name is captured by value because the outer lambda's parameter is gone by the time the
        // dialog shows. offered is captured by reference so the test reads it afterwards.
        return [&, name](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "Save .SCR");
            EXPECT_EQ(dialog->nameFilters(), QStringList({"ZX Spectrum Screen (.SCR) (*.scr)"}));
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            offered = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            AcceptFileDialog(dialog, name);
        };
    };
    {
        // A name typed without an extension comes back with .scr added, and the first offer is
        // export.scr.
        ModalAnswer answer(answerWith(dir.filePath("shot")));
        EXPECT_EQ(form.questions().askSaveName(), dir.filePath("shot.scr").toStdString());
        EXPECT_EQ(offered, "export.scr");
    }
    // The picker confirms no overwrite itself, so an existing file's name is returned unchanged.
    // It also offers the last name chosen, shot.scr.
    MakeFile(dir, "taken.scr");
    {
        ModalAnswer answer(answerWith(dir.filePath("taken.scr")));
        EXPECT_EQ(form.questions().askSaveName(), dir.filePath("taken.scr").toStdString());
        EXPECT_EQ(offered, "shot.scr");
    }
    ModalAnswer cancel([](QWidget* window) { static_cast<QDialog*>(window)->reject(); });
    EXPECT_FALSE(form.questions().askSaveName().has_value());
}

struct QuestionCase {
    const char* name;
    std::function<void(QWidget*)> answer;
    bool yes;
};

std::ostream& operator<<(std::ostream& out, const QuestionCase& c) {
    return out << c.name;
}

class StopQuestion : public MainWindowTest, public testing::WithParamInterface<QuestionCase> {};

TEST_P(StopQuestion, YesOnlyForYes) {
    ModalAnswer answer([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Quib.SCR");
        EXPECT_EQ(box->text(), "Stop?");
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // The box has only Yes and Cancel, Yes as default, and no close button or system menu. So
        // a stop question can end only through one of the two answers.
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Yes");
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), "&Cancel");
        EXPECT_EQ(box->buttons().size(), 2);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowSystemMenuHint));
        GetParam().answer(window);
    });
    EXPECT_EQ(form.questions().askYesCancel("Stop?"), GetParam().yes);
    EXPECT_TRUE(answer.answered());
}

// Enter picks the default Yes and Esc picks Cancel; only Yes answers true.
const QuestionCase kQuestionCases[] = {
    {"YesButton", [](QWidget* w) { ClickButton(w, "Yes"); }, true},
    {"CancelButton", [](QWidget* w) { ClickButton(w, "Cancel"); }, false},
    {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, true},
    {"Esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, StopQuestion, testing::ValuesIn(kQuestionCases),
                         [](const testing::TestParamInfo<QuestionCase>& info) { return info.param.name; });

// A click while a batch runs asks to stop it instead of opening the picker.
TEST_F(MainWindowTest, ClickDuringABatchAsksToStop) {
    // Two missing files are enough to start the batch's queue timer; they are never converted
    // before the click.
    session.queue = {"/nonexistent/a.bmp", "/nonexistent/b.bmp"};
    form.batch().StartBatch();
    ASSERT_TRUE(test::QueueTimer(form)->isActive());
    QString asked;
    ModalAnswer answer([&](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) asked = box->text();
        ClickButton(window, "Yes");
    });
    // The preview click asks Stop? instead of opening the picker. Yes stops the timer, and the
    // caption reports the cancel.
    form.previewClicked();
    EXPECT_EQ(asked, "Stop?");
    EXPECT_FALSE(test::QueueTimer(form)->isActive());
    EXPECT_EQ(form.windowTitle(), "Quib.SCR - Canceled");
}

// Every box is answered, so a second one fails the test instead of waiting.
TEST_F(MainWindowTest, ConversionFailureShowsOneErrorBox) {
    QString title, text;
    ModalAnswer answer(
        [&](QWidget* window) {
            title = window->windowTitle();
            text = static_cast<QMessageBox*>(window)->text();
            static_cast<QDialog*>(window)->accept();
        },
        ModalAnswer::Windows::Every);
    // A failure result with a reader message shows that message as the box text, under the title
    // QuibSCR.
    form.conversionFinished("x.png", {ConversionResult::Outcome::Failed, {}, "x.png: PNG: CRC error"});
    EXPECT_EQ(answer.answers(), 1);
    EXPECT_EQ(title, "QuibSCR");
    EXPECT_EQ(text, "x.png: PNG: CRC error");
}

// A failure with plain words leads with them and the path, shortened in
// its middle; the reader's words are behind Details, without the path.
TEST_F(MainWindowTest, AFailureLeadsWithPlainWordsAndShortensThePath) {
    // A 300-character folder name makes the full path far longer than the 200 characters the box
    // may show.
    const std::string path = "/home/someone/" + std::string(300, 'p') + "/b-corrupt.png";
    QString text, shownPath, detail;
    ModalAnswer answer([&](QWidget* window) {
        text = static_cast<QMessageBox*>(window)->text();
        shownPath = static_cast<QMessageBox*>(window)->informativeText();
        detail = static_cast<QMessageBox*>(window)->detailedText();
        static_cast<QDialog*>(window)->accept();
    });
    form.conversionFinished(path, {ConversionResult::Outcome::Failed,
                                   {},
                                   "PNG: [D6]: invalid chunk type (" + path + ")",
                                   "b-corrupt.png is damaged and cannot be read"});
    EXPECT_EQ(text, "b-corrupt.png is damaged and cannot be read");
    // The path in parentheses at the end of the reader's message is removed from the details.
    EXPECT_EQ(detail, "PNG: [D6]: invalid chunk type");
    EXPECT_TRUE(shownPath.startsWith("/home/someone/")) << shownPath.toStdString();
    EXPECT_TRUE(shownPath.endsWith("/b-corrupt.png")) << shownPath.toStdString();
    EXPECT_LT(shownPath.size(), 200);
}

TEST_F(MainWindowTest, OtherOutcomesShowNothing) {
    ModalAnswer answer([](QWidget* window) { static_cast<QDialog*>(window)->accept(); });
    using Outcome = ConversionResult::Outcome;
    // A written, skipped or cancelled conversion and a file that is not a picture all pass
    // quietly. The 20 ms wait would let any deferred box appear.
    for (const Outcome outcome : {Outcome::Written, Outcome::NotAPicture, Outcome::Skipped, Outcome::Cancelled})
        form.conversionFinished("x.png", {outcome, "x.scr", "why"});
    QTest::qWait(20);
    EXPECT_FALSE(answer.answered());
}

// Each pixel of the 256x192 picture is a 2x2 block of the preview, in the
// picture's own colours.
TEST_F(MainWindowTest, PreviewDoublesEachPixel) {
    // 0x0000FF is red in the red-low order and shows as qRgb(255, 0, 0). The odd pixel at (1, 0)
    // covers preview columns 2 to 3 and rows 0 to 1, while (4, 0) and (2, 2) are back to red.
    form.showPicture(Picture(0x0000FF));
    const QImage shown = test::Preview(form)->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(512, 384));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(255, 0, 0));
    for (const QPoint p : {QPoint(2, 0), QPoint(3, 0), QPoint(2, 1), QPoint(3, 1)})
        EXPECT_EQ(shown.pixel(p), qRgb(0, 255, 0)) << p.x() << "," << p.y();
    EXPECT_EQ(shown.pixel(4, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(511, 383), qRgb(255, 0, 0));
}

TEST_F(MainWindowTest, FlashPairAlternatesAndAPlainPictureStops) {
    constexpr QRgb red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
    // The main frame, 0x0000FF, shows as red and the flash frame, 0xFF0000, as blue. The fresh
    // window starts on the main frame, and each tick swaps them.
    form.showPicture(Picture(0x0000FF, true, 0xFF0000));
    EXPECT_EQ(PreviewPixel(form, 100, 100), red);
    test::FlashTick(form);
    EXPECT_EQ(PreviewPixel(form, 100, 100), blue);
    test::FlashTick(form);
    EXPECT_EQ(PreviewPixel(form, 100, 100), red);
    test::FlashTick(form);
    EXPECT_EQ(PreviewPixel(form, 100, 100), blue);

    // A picture without flash stays on its one frame whatever the ticks do.
    form.showPicture(Picture(0x00FF00));
    for (int tick = 0; tick < 3; ++tick) {
        test::FlashTick(form);
        EXPECT_EQ(PreviewPixel(form, 100, 100), green);
    }
}

// The phase is never reset: a new flash pair goes on from where the last
// one stopped, so its first tick may show either frame, but ticks alternate.
TEST_F(MainWindowTest, FlashTimerDrivesThePreview) {
    form.showPicture(Picture(0x0000FF, true, 0xFF0000));
    const QRgb first = PreviewPixel(form, 0, 100);
    // The timer itself must change the pixel and then bring it back, each within the two seconds
    // WaitFor allows.
    EXPECT_TRUE(WaitFor([&] { return PreviewPixel(form, 0, 100) != first; }));
    EXPECT_TRUE(WaitFor([&] { return PreviewPixel(form, 0, 100) == first; }));
}

bool SavePicture(const QString& path) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Qt chooses the format from the suffix; false means the file could not be written.
    return picture.save(path);
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) ++shows;
        // Returning false lets the Show event through to the progress bar; the filter only counts
        // it.
        return false;
    }
};

// A lone picture is converted at once: the caption names it. A background
// other than the one its screen was prepared on is converted on the
// window's thread: the progress bar steps through the screen's thirds of
// thirds while the screen is written and is gone afterwards.
TEST_F(MainWindowTest, AConversionShowsItsNameAndProgress) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("red.png");
    ASSERT_TRUE(SavePicture(picture));
    EXPECT_EQ(test::ProgressBar(form)->geometry(), QRect(344, 352, 153, 17));
    // A maximum of 191 makes the bar's values screen rows. The six steps are 32 rows apart, from
    // 31 to 191, the last row.
    EXPECT_EQ(test::ProgressBar(form)->maximum(), 191);
    std::vector<int> steps;
    QObject::connect(test::ProgressBar(form), &QProgressBar::valueChanged, [&](int value) { steps.push_back(value); });
    ShowCounter progressShown;
    test::ProgressBar(form)->installEventFilter(&progressShown);
    form.show();

    QString caption;
    // The caption is read while the background question is up. C flips the background away from
    // the prepared one before OK, so the screen is written on the window's thread.
    ModalAnswer flip([&](QWidget* window) {
        caption = form.windowTitle();
        QTest::keyClick(window, Qt::Key_C);
        ClickButton(window, "OK");
    });
    form.batch().DropFiles({picture.toStdString()});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(dir.filePath("red.scr")); }));
    EXPECT_EQ(caption, "Quib.SCR - red.png");
    EXPECT_EQ(steps, (std::vector<int>{31, 63, 95, 127, 159, 191}));
    EXPECT_GE(progressShown.shows, 1);
    EXPECT_TRUE(test::ProgressBar(form)->isHidden());
    // 6912 bytes is the full size of a Spectrum screen file.
    EXPECT_EQ(QFileInfo(dir.filePath("red.scr")).size(), 6912);
}

// Several pictures go through the queue timer, one per tick, to "Done!".
TEST_F(MainWindowTest, SeveralPicturesRunThroughTheQueueTimer) {
    QTemporaryDir dir;
    std::vector<std::string> pictures;
    for (const char* name : {"a.png", "b.png"}) {
        ASSERT_TRUE(SavePicture(dir.filePath(name)));
        pictures.push_back(dir.filePath(name).toStdString());
    }
    // AllBlack answers the background question ahead of time, so the batch runs without a dialog.
    session.request.background = BatchBackground::AllBlack;
    form.batch().DropFiles(pictures);
    EXPECT_TRUE(test::QueueTimer(form)->isActive());
    EXPECT_EQ(test::QueueTimer(form)->interval(), 10);  // one file per 10 ms tick
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Quib.SCR - Done!"; }));
    EXPECT_FALSE(test::QueueTimer(form)->isActive());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a.scr")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b.scr")));
}

// A tick started while the current conversion waits in one of its dialogs
// takes nothing from the queue.
struct WaitCase {
    const char* name;
    std::function<void(MainWindow&)> openDialog;
};

std::ostream& operator<<(std::ostream& out, const WaitCase& c) {
    return out << c.name;
}

class QueueTickWaits : public MainWindowTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(QueueTickWaits, WhileTheDialogIsOpen) {
    // Two queued files let each tick's effect show as a change in the queue's length.
    session.queue = {"/nonexistent/a.bmp", "/nonexistent/b.bmp"};
    EXPECT_FALSE(form.questions().dialogOpen());
    ModalAnswer answer([&](QWidget* window) {
        EXPECT_TRUE(form.questions().dialogOpen());
        // A tick made while the dialog is open must leave both files queued.
        form.batch().tick();
        EXPECT_EQ(session.queue.size(), 2u);
        window->close();
    });
    GetParam().openDialog(form);
    EXPECT_TRUE(answer.answered());
    EXPECT_FALSE(form.questions().dialogOpen());
    // Once the dialog is closed, one tick takes exactly one file, leaving one.
    form.batch().tick();
    EXPECT_TRUE(WaitFor([&] { return session.queue.size() == 1u; }));
}

const WaitCase kWaitCases[] = {
    {"Overwrite", [](MainWindow& f) { f.questions().askOverwrite("a.scr"); }},
    {"Background",
     [](MainWindow& f) {
         Background black = Background::Black;
         BatchBackground batch = BatchBackground::Ask;
         f.questions().askBackground(black, batch);
     }},
    {"Save", [](MainWindow& f) { f.questions().askSaveName(); }},
    {"Open", [](MainWindow& f) { f.questions().askOpenFiles(); }},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, QueueTickWaits, testing::ValuesIn(kWaitCases),
                         [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(MainWindowTest, BackgroundQuestionWorksOnTheGivenSettings) {
    Background black = Background::Black;
    BatchBackground batch = BatchBackground::Ask;
    ModalAnswer answer([&](QWidget* window) {
        EXPECT_EQ(window, test::BackgroundDialogOf(form));
        // C flips Black to White on the settings passed in, and All White sets the batch choice
        // and answers Go.
        QTest::keyClick(window, Qt::Key_C);
        ClickButton(window, "  All White");
    });
    EXPECT_EQ(form.questions().askBackground(black, batch), BackgroundAnswer::Go);
    EXPECT_EQ(black, Background::White);
    EXPECT_EQ(batch, BatchBackground::AllWhite);
}

TEST_F(MainWindowTest, DialogsAreCentredOverTheWindow) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QPoint offset;
    ModalAnswer answer([&](QWidget* window) {
        // The centres of the dialog and the window may differ by at most 2 pixels in all.
        offset = window->geometry().center() - form.geometry().center();
        window->close();
    });
    form.questions().askOverwrite("a.scr");
    EXPECT_LE(offset.manhattanLength(), 2);
}

// Every showing of a question brings it up at the same place with the focus
// on its first answer, whatever was pressed the time before; Enter then
// gives that answer. The file picker lands at one place too.
TEST_F(MainWindowTest, DialogsComeUpAtOnePlaceWithTheFocusOnTheFirstAnswer) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Batch mode is arranged first, so the background dialog shows its batch buttons, All White
    // among them.
    form.questions().arrangeDialogs(true);
    std::vector<QRect> places;
    for (int showing = 0; showing < 3; ++showing) {
        Background black = Background::Black;
        BatchBackground batch = BatchBackground::Ask;
        ModalAnswer answer([&](QWidget* window) {
            places.push_back(window->geometry());
            EXPECT_EQ(window->focusWidget(), test::BackgroundDialogOf(form)->okButton) << showing;
            // The first showing leaves the focus on All White and answers with it. Later showings
            // must still open with the focus on OK, so Enter there keeps the batch at Ask.
            if (showing == 0) {
                test::BackgroundDialogOf(form)->allWhiteButton->setFocus();
                ClickButton(window, "  All White");
            } else {
                QTest::keyClick(window->focusWidget(), Qt::Key_Return);
            }
        });
        form.questions().askBackground(black, batch);
        EXPECT_EQ(batch, showing == 0 ? BatchBackground::AllWhite : BatchBackground::Ask) << showing;
    }
    for (int showing = 0; showing < 3; ++showing) {
        ModalAnswer answer([&](QWidget* window) {
            places.push_back(window->geometry());
            EXPECT_EQ(window->focusWidget(), test::OverwriteDialogOf(form)->overwriteButton) << showing;
            // The focus is moved to Cancel All before Cancel is clicked, so the next showing
            // proves the focus goes back to Overwrite.
            test::OverwriteDialogOf(form)->cancelAllButton->setFocus();
            ClickButton(window, "Cancel");
        });
        EXPECT_EQ(form.questions().askOverwrite("a.scr"), OverwriteAnswer::Cancel);
    }
    for (int showing = 0; showing < 3; ++showing) {
        ModalAnswer answer([&](QWidget* window) {
            places.push_back(window->geometry());
            window->close();
        });
        form.questions().askSaveName();
    }
    // Three dialogs with three showings each. Each dialog's three places must match its first,
    // which must be centred over the window.
    ASSERT_EQ(places.size(), 9u);
    for (int dialog = 0; dialog < 3; ++dialog) {
        EXPECT_EQ(places[3 * dialog + 1], places[3 * dialog]) << dialog;
        EXPECT_EQ(places[3 * dialog + 2], places[3 * dialog]) << dialog;
        EXPECT_LE((places[3 * dialog].center() - form.geometry().center()).manhattanLength(), 2) << dialog;
    }
}

// Dropped local files go to the batch in the shell's order; folders and
// addresses that are not local files are skipped.
TEST_F(MainWindowTest, DropQueuesTheLocalFiles) {
    QTemporaryDir dir;
    const QString first = MakeFile(dir, "one.txt");
    const QString second = MakeFile(dir, "two.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    QMimeData mime;
    // The list holds a file, a folder, a web address and a second file; only the two files should
    // reach the queue, in that order.
    mime.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(dir.filePath("folder")),
                  QUrl("https://example.com" + second), QUrl::fromLocalFile(second)});

    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);

    EXPECT_EQ(session.queue, std::deque<std::string>({first.toStdString(), second.toStdString()}));
    EXPECT_TRUE(test::QueueTimer(form)->isActive());
    // Stops the queue timer the drop started, so the queued files are not worked on after the
    // test.
    form.setQueueTimer(false);
}

TEST_F(MainWindowTest, DragWithoutFilesIsRefused) {
    QMimeData mime;
    mime.setText("some text");
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // A newly made event starts out accepted, so it is ignored first; otherwise it would look
    // accepted even if the form refused it.
    enter.ignore();
    QApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
}  // namespace quib
