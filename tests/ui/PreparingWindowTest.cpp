// The window while a picture is loaded and converted: it goes on answering.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "WindowParts.h"
#include "control/Session.h"
#include "ui/MainWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/PictureView.h"
#include "ui/StartScreen.h"

namespace quib {
namespace {

using test::ClickButton;
using test::ModalAnswer;

// A preparation that takes as long as the test wants: each picture waits
// until the gate opens (or five seconds pass, so that a window that waits
// for it on its own thread fails the test instead of hanging it).
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    PreparationWorker::Preparation preparation() {
        return [this](const std::string& path, const UnaskedBatch& batch) {
            std::unique_lock lock(mutex_);
            opened_.wait_for(lock, std::chrono::seconds(5), [this] { return open_; });
            return ConvertUnasked(path, batch);
        };
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; !done() && waited < 5000; waited += 10) QTest::qWait(10);
    return done();
}

class PreparingWindow : public testing::Test {
public:
    PreparingWindow() {
        session.request.background = BatchBackground::AllBlack;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(Qt::red);
            EXPECT_TRUE(picture.save(dir.filePath(name)));
        }
    }
    ~PreparingWindow() override { gate.open(); }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    bool Written(const char* name) const { return QFileInfo::exists(dir.filePath(name)); }
    void Drop(const char* name) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(dir.filePath(name))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form, &drop);
    }
    // Asks "Stop?" with a click on the preview and answers it.
    QString ClickAndAnswer(const QString& button) {
        QString asked;
        ModalAnswer answer([&](QWidget* window) {
            if (auto* box = qobject_cast<QMessageBox*>(window)) asked = box->text();
            ClickButton(window, button);
        });
        QTest::mouseClick(test::Preview(form), Qt::LeftButton, {}, {100, 100});
        WaitFor([&] { return answer.answered(); });
        return asked;
    }

    QTemporaryDir dir;
    Gate gate;
    Session session;
    MainWindow form{session, {}, gate.preparation()};
};

// While the first picture is prepared the window shows it is busy, asks
// "Stop?" on a click and takes a drop into the batch; the batch then ends
// as it would have.
TEST_F(PreparingWindow, AnswersClicksAndDropsUntilThePictureIsReady) {
    form.show();
    form.batch().DropFiles({Path("a.png"), Path("b.png")});
    // The first tick hands the picture to the worker.
    EXPECT_TRUE(WaitFor([&] { return form.cursor().shape() == Qt::BusyCursor; }));

    EXPECT_EQ(ClickAndAnswer("Cancel"), "Stop?");
    Drop("c.png");
    EXPECT_EQ(session.queue.size(), 3u);
    EXPECT_FALSE(Written("a.scr"));  // the gate is still shut

    gate.open();
    EXPECT_TRUE(WaitFor([&] { return form.windowTitle() == "Quib.SCR - Done!"; }));
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_TRUE(Written("b.scr"));
    EXPECT_TRUE(Written("c.scr"));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

// While the first picture is under way, a click asks to stop: the start
// screen says so instead of offering to open pictures, and says how to begin
// again once the batch is stopped.
TEST_F(PreparingWindow, TheStartScreenSaysWhatAClickDoes) {
    form.show();
    const auto shows = [&](StartScreenText text) {
        const PictureView* preview = test::Preview(form);
        return preview->image() == StartScreenFor(preview->size(), text);
    };
    ASSERT_TRUE(shows(StartScreenText::Directions));
    form.batch().DropFiles({Path("a.png"), Path("b.png")});
    EXPECT_TRUE(WaitFor([&] { return form.cursor().shape() == Qt::BusyCursor; }));
    EXPECT_TRUE(shows(StartScreenText::Working));
    EXPECT_EQ(ClickAndAnswer("Yes"), "Stop?");
    EXPECT_TRUE(shows(StartScreenText::Directions));
}

// "Stop?" comes up over the window it is about, wherever that is.
TEST_F(PreparingWindow, StopIsAskedOverTheWindow) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.move(form.screen()->availableGeometry().topLeft());
    form.batch().DropFiles({Path("a.png"), Path("b.png")});
    ASSERT_TRUE(WaitFor([&] { return form.cursor().shape() == Qt::BusyCursor; }));
    QPoint offset(1000, 1000);
    ModalAnswer answer([&](QWidget* window) {
        offset = window->geometry().center() - form.geometry().center();
        static_cast<QMessageBox*>(window)->button(QMessageBox::Cancel)->click();
    });
    QTest::mouseClick(test::Preview(form), Qt::LeftButton, {}, {100, 100});
    ASSERT_TRUE(WaitFor([&] { return answer.answered(); }));
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Stopped or closed while a picture is prepared: that picture is let go,
// nothing is written.
struct EndCase {
    const char* name;
    std::function<void(PreparingWindow&)> end;
};

class PreparationEnds : public PreparingWindow, public testing::WithParamInterface<EndCase> {};

TEST_P(PreparationEnds, NothingIsWritten) {
    form.show();
    form.batch().DropFiles({Path("a.png")});
    GetParam().end(*this);
    EXPECT_FALSE(form.batch().working());
    gate.open();
    QTest::qWait(200);
    EXPECT_FALSE(Written("a.scr"));
}

const EndCase kEndCases[] = {
    {"StopYes", [](PreparingWindow& t) { EXPECT_EQ(t.ClickAndAnswer("Yes"), "Stop?"); }},
    {"WindowClosed", [](PreparingWindow& t) { t.form.close(); }},
};

INSTANTIATE_TEST_SUITE_P(Window, PreparationEnds, testing::ValuesIn(kEndCases),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quib
