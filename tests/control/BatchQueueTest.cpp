/*
 * These tests drive BatchQueue against a FakeHost that fills all three host roles, in a temporary
 * folder with three valid 8x8 PNGs and one broken file. StartBatch either converts a lone picked
 * file at once or enables the timer, and then each tick converts one queued file until a final
 * tick sets the done caption. The tests check the shared Session, the files written, the caption,
 * the host's finished list and the command-line exit status. They also cover re-entrant cases:
 * ticks while dialogs are open, drops during a conversion, and pictures that a worker hands back
 * later.
 */
#include "control/BatchQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "platform/Files.h"
#include "support/FakeHost.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace quib {
namespace {

using test::BackgroundReply;
using Outcome = ConversionResult::Outcome;

class BatchQueueTest : public ::testing::Test {
protected:
    BatchQueueTest() {
        for (const char* name : {"a.png", "b.png", "c.png"}) test::WritePng(dir / name, Raster(8, 8, 0));
        // This file is refused by the decoder, which ErrorIsReportedOnceAndTheBatchGoesOn relies
        // on.
        test::WriteBytes(dir / "broken.png", {137, 'P', 'N', 'G', 13, 10, 26, 10, 0});
    }

    // The queue must end up non-empty, because front() is read to set loneFilePath.
    void Queue(std::initializer_list<std::string> names) {
        for (const std::string& name : names) session.queue.push_back(dir / name);
        session.loneFilePath = session.queue.front();
    }
    // Ticks until the batch stops, at most `limit` times.
    void RunTicks(int limit = 20) {
        // The loop stops as soon as the batch disables the timer; the limit only keeps a batch
        // that never stops from looping forever.
        for (int i = 0; i < limit && host.timerEnabled; ++i) batch.tick();
    }
    bool Written(const std::string& name) const { return IsExistingFile(dir / name); }

    test::TempDir dir;
    Session session;
    test::FakeHost host;
    // Member order matters: dir, session and host are constructed before batch, which receives
    // them. The host is passed three times, once for each role.
    BatchQueue batch{session, host, host, host};
};

TEST_F(BatchQueueTest, LoneFileIsConvertedAtOnceAndStaysQueued) {
    Queue({"a.png"});
    // One background dialog is answered with default values.
    host.backgroundReplies = {{}};
    // With one file outside command-line mode, the conversion happens inside StartBatch: the file
    // is written, no timer runs, and the file stays queued.
    batch.StartBatch();
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_FALSE(host.severalFiles);
    EXPECT_EQ(session.queue.size(), 1u);
    EXPECT_EQ(host.caption(), "Quib.SCR - a.png");
}

TEST_F(BatchQueueTest, SeveralFilesRunOnePerTickThenDone) {
    Queue({"a.png", "b.png", "c.png"});
    session.request.background = BatchBackground::AllBlack;
    // The trailing slash makes outputDir name the folder itself. The test later shows that the
    // batch clears it when done.
    session.outputDir = dir / "";
    batch.StartBatch();
    EXPECT_TRUE(host.timerEnabled);
    EXPECT_TRUE(host.severalFiles);
    batch.tick();
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_FALSE(Written("b.scr"));
    EXPECT_EQ(session.queue.size(), 2u);
    RunTicks();
    EXPECT_TRUE(Written("c.scr"));
    // The finished list records results in queue order, so entry 1 is b.png.
    EXPECT_EQ(host.caption(), "Quib.SCR - Done!");
    EXPECT_TRUE(session.outputDir.empty());
    EXPECT_FALSE(host.closed);
    ASSERT_EQ(host.finished.size(), 3u);
    EXPECT_EQ(host.finished[1].first, dir / "b.png");
}

TEST_F(BatchQueueTest, CommandLineBatchClosesTheWindowWhenDone) {
    Queue({"a.png"});
    session.commandLineMode = true;
    session.request.background = BatchBackground::AllAuto;
    // With one input the output name is used, so x.scr is written instead of a.scr.
    session.outputName = "x.scr";
    batch.StartBatch();
    EXPECT_TRUE(host.timerEnabled);  // even a lone file goes through the timer
    batch.tick();
    EXPECT_TRUE(Written("x.scr"));
    // The second tick finds the queue empty: it sets the done caption, closes the window in
    // command-line mode and clears outputName.
    batch.tick();
    EXPECT_EQ(host.caption(), "Quib.SCR - Done!");
    EXPECT_TRUE(host.closed);
    EXPECT_TRUE(session.outputName.empty());
}

TEST_F(BatchQueueTest, EmptyQueueEndsAtTheFirstTick) {
    // StartBatch with nothing queued still starts the timer, and the first tick ends the batch.
    batch.StartBatch();
    EXPECT_TRUE(host.timerEnabled);
    batch.tick();
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_EQ(host.caption(), "Quib.SCR - Done!");
}

TEST_F(BatchQueueTest, CancelAllInEitherDialogStopsTheBatch) {
    for (bool inOverwriteDialog : {false, true}) {
        SCOPED_TRACE(inOverwriteDialog ? "overwrite dialog" : "background dialog");
        // The session is reset each pass, but the host is not, so each pass sets the one reply it
        // needs.
        session = Session{};
        Queue({"a.png", "b.png"});
        session.outputDir = dir / "";
        if (inOverwriteDialog) {
            session.request.background = BatchBackground::AllAuto;
            // An existing a.scr makes the first file open the overwrite dialog.
            test::WriteBytes(dir / "a.scr", {1});
            host.overwriteReplies = {OverwriteAnswer::CancelAll};
        } else {
            host.backgroundReplies = {{BackgroundAnswer::CancelAll, BatchBackground::Ask}};
        }
        batch.StartBatch();
        RunTicks();
        EXPECT_EQ(host.caption(), "Quib.SCR - Canceled");
        EXPECT_FALSE(host.timerEnabled);
        EXPECT_TRUE(session.outputDir.empty());
        EXPECT_FALSE(Written("b.scr"));
        EXPECT_EQ(session.queue, std::deque<std::string>{dir / "b.png"});  // left over, never converted
        // Any a.scr is removed so the next pass starts without it.
        std::filesystem::remove(dir / "a.scr");
    }
}

TEST_F(BatchQueueTest, ErrorIsReportedOnceAndTheBatchGoesOn) {
    Queue({"a.png", "broken.png", "b.png"});
    session.request.background = BatchBackground::AllAuto;
    batch.StartBatch();
    RunTicks();
    ASSERT_EQ(host.finished.size(), 3u);
    // The refused file is reported once, as Failed, with a detail naming it; the next file is
    // still converted.
    EXPECT_EQ(host.finished[1].second.outcome, Outcome::Failed);
    EXPECT_NE(host.finished[1].second.detail.find("broken.png"), std::string::npos);
    EXPECT_TRUE(Written("b.scr"));
    EXPECT_FALSE(Written("broken.scr"));
    EXPECT_EQ(host.caption(), "Quib.SCR - Done!");
}

TEST_F(BatchQueueTest, RunningOutOfMemoryIsToldInWords) {
    struct HungryHost : test::FakeHost {
        // A host whose showPicture throws std::bad_alloc; the batch must turn this into a Failed
        // result, not let it escape StartBatch.
        void showPicture(const ScreenPicture&) override { throw std::bad_alloc(); }
    };
    HungryHost hungry;
    BatchQueue inner(session, hungry, hungry, hungry);
    Queue({"a.png"});
    inner.StartBatch();
    ASSERT_EQ(hungry.finished.size(), 1u);
    EXPECT_EQ(hungry.finished[0].second.outcome, Outcome::Failed);
    EXPECT_EQ(hungry.finished[0].second.detail, "not enough memory to convert a.png");
}

TEST_F(BatchQueueTest, NoTickConvertsWhileADialogOrTheStopQuestionIsOpen) {
    Queue({"a.png", "b.png"});
    session.request.background = BatchBackground::AllAuto;
    batch.StartBatch();
    host.dialogIsOpen = true;
    // While a dialog is open, a tick leaves the queue untouched.
    batch.tick();
    EXPECT_EQ(session.queue.size(), 2u);
    host.dialogIsOpen = false;

    // While "Stop?" waits for an answer, ticks start nothing; here a tick
    // arrives from inside the question's modal loop.
    struct TickingHost : test::FakeHost {
        BatchQueue* batch = nullptr;
        bool askYesCancel(const std::string& question) override {
            batch->tick();
            return FakeHost::askYesCancel(question);
        }
    };
    TickingHost ticking;
    // The first "Stop?" is answered Cancel and the second Yes.
    ticking.yesCancelReplies = {false, true};
    BatchQueue inner(session, ticking, ticking, ticking);
    ticking.batch = &inner;
    inner.StartBatch();
    // OpenPictures on a running batch asks "Stop?". The tick fired from inside that question
    // converts nothing, so both files stay queued and the batch keeps running.
    inner.OpenPictures();
    EXPECT_EQ(session.queue.size(), 2u);
    EXPECT_EQ(ticking.yesCancelQuestions, std::vector<std::string>{"Stop?"});
    EXPECT_TRUE(ticking.timerEnabled);  // Cancel: the batch goes on
    // The second "Stop?" gets Yes, and the batch ends as cancelled.
    inner.OpenPictures();
    EXPECT_EQ(ticking.caption(), "Quib.SCR - Canceled");
}

TEST_F(BatchQueueTest, PickingResetsChoicesAndReplacesTheQueue) {
    session.overwriteAll = true;
    session.request.background = BatchBackground::AllWhite;
    session.commandLineMode = true;
    session.queue = {"stale"};
    // A cancelled picker (nullopt) still resets the standing choices and empties the queue.
    host.openReplies = {std::nullopt};
    batch.OpenPictures();
    EXPECT_FALSE(session.overwriteAll);
    EXPECT_EQ(session.request.background, BatchBackground::Ask);
    EXPECT_TRUE(session.queue.empty());

    // The picked order is kept, so b.png becomes the lone file path. The one background answer,
    // AllAuto, covers the whole batch.
    host.openReplies = {std::vector<std::string>{dir / "b.png", dir / "a.png"}};
    host.backgroundReplies = {{BackgroundAnswer::Go, BatchBackground::AllAuto}};
    batch.OpenPictures();
    EXPECT_FALSE(session.commandLineMode);
    EXPECT_EQ(session.loneFilePath, dir / "b.png");
    RunTicks();
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_TRUE(Written("b.scr"));
    EXPECT_EQ(host.backgroundQuestions, 1);
}

TEST_F(BatchQueueTest, DropQueuesExistingFilesOnly) {
    std::filesystem::create_directory(dir / "folder");
    session.outputDir = "/elsewhere/";
    session.overwriteAll = true;  // from an earlier "Overwrite All"
    session.request.background = BatchBackground::AllBlack;
    test::WriteBytes(dir / "b.scr", {1});
    host.overwriteReplies = {OverwriteAnswer::Cancel};
    // A drop clears outputDir and the standing overwriteAll. It skips the folder and the file that
    // does not exist, and queues the rest in the order dropped.
    batch.DropFiles({dir / "folder", dir / "b.png", dir / "gone.png", dir / "a.png"});
    EXPECT_TRUE(session.outputDir.empty());
    EXPECT_EQ(session.queue, (std::deque<std::string>{dir / "b.png", dir / "a.png"}));
    RunTicks();
    // Because overwriteAll was cleared, b.scr prompts a question; Cancel skips only that file, and
    // a.scr is still written.
    EXPECT_EQ(host.overwriteQuestions, std::vector<std::string>{"b.scr"});  // asked, not overwritten
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_EQ(host.backgroundQuestions, 0);  // the standing choice holds for a drop
}

TEST_F(BatchQueueTest, DropOfOneFileConvertsItAtOnceUnlessFromTheCommandLine) {
    host.backgroundReplies = {{}};
    // One dropped file outside command-line mode converts at once, with no timer.
    batch.DropFiles({dir / "a.png"});
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_FALSE(host.timerEnabled);

    session.commandLineMode = true;
    // In command-line mode the overwrite option survives the drop as overwriteAll, the conversion
    // goes through the timer, and the window closes at the end.
    session.overwriteOption = true;
    session.request.background = BatchBackground::AllAuto;
    batch.DropFiles({dir / "a.png"});
    EXPECT_TRUE(session.overwriteAll);  // the command line's "O" holds
    EXPECT_TRUE(host.timerEnabled);
    RunTicks();
    EXPECT_TRUE(host.closed);
}

TEST_F(BatchQueueTest, DropWhileRunningJoinsTheQueue) {
    Queue({"a.png", "b.png"});
    session.request.background = BatchBackground::AllAuto;
    batch.StartBatch();
    batch.tick();
    // A file dropped after the first tick is appended behind the remaining b.png.
    batch.DropFiles({dir / "c.png"});
    EXPECT_EQ(session.queue, (std::deque<std::string>{dir / "b.png", dir / "c.png"}));
    RunTicks();
    EXPECT_EQ(host.finished.size(), 3u);  // each converted once
    EXPECT_TRUE(Written("c.scr"));
}

// A drop that arrives while a lone picked file waits in its dialog starts
// no second conversion inside the first.
TEST_F(BatchQueueTest, DropWhileALoneFileIsConvertedStartsNothing) {
    Queue({"a.png"});
    host.backgroundReplies = {{}};
    // This hook runs while a.png's background dialog is open; the drop it makes must not start
    // b.png inside that dialog or leave the timer running.
    host.whileAskingBackground = [this] { batch.DropFiles({dir / "b.png"}); };
    batch.StartBatch();
    EXPECT_EQ(host.backgroundQuestions, 1);
    EXPECT_EQ(host.finished.size(), 1u);
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_FALSE(Written("b.scr"));
    EXPECT_FALSE(host.timerEnabled);
}

// A driver with a worker thread hands a picture back later. A picture that
// comes back while a dialog is open waits for the tick after it.
TEST_F(BatchQueueTest, PictureBackWhileADialogIsOpenWaitsForATick) {
    // The fake host keeps each prepared picture until handBack() is called; until then the batch
    // reports working().
    host.handBackLater = true;
    host.backgroundReplies = {{}};
    Queue({"a.png"});
    batch.StartBatch();
    EXPECT_TRUE(batch.working());
    host.dialogIsOpen = true;
    // A picture handed back while a dialog is open is not written. The timer stays on, so that a
    // tick can finish it once the dialog has closed.
    host.handBack();
    EXPECT_FALSE(Written("a.scr"));
    EXPECT_TRUE(host.timerEnabled);
    batch.tick();
    EXPECT_FALSE(Written("a.scr"));
    host.dialogIsOpen = false;
    batch.tick();
    EXPECT_TRUE(Written("a.scr"));
    EXPECT_FALSE(host.timerEnabled);
    EXPECT_FALSE(batch.working());
}

// Files dropped while a lone picture is prepared follow it; each is
// converted once.
TEST_F(BatchQueueTest, DropWhileALonePictureIsPreparedFollowsIt) {
    host.handBackLater = true;
    session.request.background = BatchBackground::AllAuto;
    Queue({"a.png"});
    batch.StartBatch();
    // The drop arrives while a.png is still being prepared, and it enables the timer so b.png
    // follows.
    batch.DropFiles({dir / "b.png"});
    EXPECT_TRUE(host.timerEnabled);
    // Each round hands back any pending picture and then ticks. The finished order shows that
    // a.png completes before b.png starts.
    for (int i = 0; i < 10 && host.timerEnabled; ++i) {
        host.handBack();
        batch.tick();
    }
    ASSERT_EQ(host.finished.size(), 2u);
    EXPECT_EQ(host.finished[0].first, dir / "a.png");
    EXPECT_EQ(host.finished[1].first, dir / "b.png");
    EXPECT_EQ(host.caption(), "Quib.SCR - Done!");
}

// "Stop?" answered Yes while a picture is prepared: it comes back to a
// cancelled batch and is let go.
TEST_F(BatchQueueTest, PictureOfAStoppedBatchIsLetGo) {
    host.handBackLater = true;
    session.request.background = BatchBackground::AllAuto;
    Queue({"a.png", "b.png"});
    batch.StartBatch();
    // This tick starts preparing a.png, which the host holds.
    batch.tick();
    host.yesCancelReplies = {true};
    batch.OpenPictures();
    EXPECT_EQ(host.yesCancelQuestions, std::vector<std::string>{"Stop?"});
    // The picture comes back to a batch that was stopped: nothing is reported or written, and the
    // batch is no longer working.
    host.handBack();
    EXPECT_TRUE(host.finished.empty());
    EXPECT_FALSE(Written("a.scr"));
    EXPECT_FALSE(batch.working());
}

// A command-line batch ends well only when it ran to its end and wrote
// every file it queued.
TEST_F(BatchQueueTest, CommandLineExitStatus) {
    enum class Trouble { None, ExistingOutput, CancelAll, Unfinished, NamedButNotQueued };
    for (const Trouble trouble : {Trouble::None, Trouble::ExistingOutput, Trouble::CancelAll, Trouble::Unfinished,
                                  Trouble::NamedButNotQueued}) {
        SCOPED_TRACE(static_cast<int>(trouble));
        // Each pass gets a fresh session, host and BatchQueue, and removes earlier outputs, so no
        // pass sees the results of another.
        session = Session{};
        host = test::FakeHost{};
        BatchQueue run(session, host, host, host);
        std::filesystem::remove(dir / "a.scr");
        std::filesystem::remove(dir / "b.scr");
        Queue({"a.png", "b.png"});
        session.commandLineMode = true;
        session.request.background = BatchBackground::AllAuto;
        if (trouble == Trouble::ExistingOutput) {
            test::WriteBytes(dir / "b.scr", {1});
            host.overwriteReplies = {OverwriteAnswer::Cancel};
        }
        if (trouble == Trouble::CancelAll) {
            session.request.background = BatchBackground::Ask;
            // a.png gets a default background answer, and b.png's dialog gets CancelAll.
            host.backgroundReplies = {{}, {BackgroundAnswer::CancelAll}};
        }
        // The fault is noted before the batch starts, as a command line that named a file it could
        // not queue would do.
        if (trouble == Trouble::NamedButNotQueued) run.noteCommandLineFault();
        run.StartBatch();
        // Two files need three ticks: one for a, one for b, and a final one that ends the batch.
        // The Unfinished case stops after two, so both files are written but the batch never
        // reaches its end, and the status is still 1.
        for (int i = 0; i < (trouble == Trouble::Unfinished ? 2 : 10) && host.timerEnabled; ++i) run.tick();
        EXPECT_EQ(run.commandLineExitStatus(), trouble == Trouble::None ? 0 : 1);
    }
}

}  // namespace
}  // namespace quib
