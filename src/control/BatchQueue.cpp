#include "control/BatchQueue.h"

#include <exception>
#include <new>

#include "control/ConvertFile.h"
#include "control/FailureWords.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace quib {
namespace {

// Marks the queue busy for one scope, so that ticks arriving from the modal
// loops inside it start nothing.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy), was_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = was_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
    bool was_;
};

}  // namespace

void BatchQueue::setRunning(bool running) {
    running_ = running;
    driver_.setQueueTimer(running);
}

void BatchQueue::StartBatch() {
    session_.inputs = RunInputs(session_.queue);
    questions_.hideBackgroundCancelAll();
    if (session_.queue.size() == 1) {
        questions_.arrangeDialogs(false);
        if (session_.commandLineMode)
            setRunning(true);
        else
            startConversion(session_.loneFilePath, false);
        return;
    }
    questions_.arrangeDialogs(true);
    setRunning(true);
}

void BatchQueue::tick() {
    if (busy_ || preparing_ || questions_.dialogOpen()) return;
    if (ready_) {
        finishReady();
        return;
    }
    BusyScope busy(busy_);
    if (!session_.queue.empty()) {
        startConversion(session_.queue.front(), true);
        // A driver without a worker has prepared it already.
        if (ready_) finishReady();
        return;
    }
    setRunning(false);
    view_.setCaption(CaptionOf("Done!"));
    session_.outputDir.clear();
    session_.outputName.clear();
    view_.batchDone();
    if (session_.commandLineMode) {
        commandLineBatchDone_ = true;
        driver_.endProgram();
    }
}

void BatchQueue::startConversion(const std::string& path, bool queueHead) {
    if (pool_) {
        // The pool prepares ahead on threads of its own.
        convertReportingErrors(path, nullptr);
        if (queueHead) session_.queue.pop_front();
        return;
    }
    preparing_ = true;
    const UnaskedBatch batch = UnaskedBatchOf(session_);
    driver_.prepare(path, batch, [this, generation = generation_, path, batch, queueHead](PreparedConversion prepared) {
        // A cancelled batch's picture is let go unasked.
        if (generation != generation_) return;
        takePrepared({path, batch, std::move(prepared), queueHead});
    });
}

void BatchQueue::takePrepared(Ready ready) {
    preparing_ = false;
    ready_ = std::move(ready);
    // Its questions wait while another question or dialog is open: a tick
    // asks them once it is closed.
    if (busy_ || questions_.dialogOpen())
        driver_.setQueueTimer(true);
    else
        finishReady();
}

void BatchQueue::finishReady() {
    Ready ready = std::move(*ready_);
    ready_.reset();
    // A conversion or fit chosen while the picture was prepared holds for it.
    if (!(ready.batch.request.conversion == session_.request.conversion) ||
        ready.batch.request.fit != session_.request.fit) {
        startConversion(ready.path, ready.queueHead);
        return;
    }
    convertReportingErrors(ready.path, &ready.prepared);
    if (ready.queueHead && !session_.queue.empty()) session_.queue.pop_front();
    // A lone file is a batch of its own.
    if (!running_) {
        driver_.setQueueTimer(false);
        view_.batchDone();
    }
}

void BatchQueue::CancelBatch() {
    ++generation_;
    preparing_ = false;
    ready_.reset();
    setRunning(false);
    session_.outputDir.clear();
    session_.outputName.clear();
    view_.setCaption(CaptionOf("Canceled"));
}

bool BatchQueue::AskConfirm(const std::string& question) {
    BusyScope busy(busy_);
    return questions_.askYesCancel(question);
}

void BatchQueue::OpenPictures() {
    if (working()) {
        if (AskConfirm("Stop?")) CancelBatch();
        return;
    }
    session_.overwriteAll = false;
    session_.request.background = BatchBackground::Ask;
    session_.queue.clear();
    const auto picked = questions_.askOpenFiles();
    if (!picked || picked->empty()) return;
    session_.queue.assign(picked->begin(), picked->end());
    session_.loneFilePath = picked->front();
    session_.commandLineMode = false;
    StartBatch();
}

void BatchQueue::DropFiles(const std::vector<std::string>& paths) {
    // A conversion waits in one of its dialogs: the window takes no drop
    // then, as it takes no click.
    if (busy_) return;
    std::deque<std::string> files;
    for (const std::string& path : paths)
        if (IsExistingFile(path)) files.push_back(path);
    // A running batch takes the files at its end and converts them with its
    // own settings; nothing of it is dropped and nothing runs twice.
    if (running_) {
        for (const std::string& path : files) session_.inputs.add(path);
        session_.queue.insert(session_.queue.end(), files.begin(), files.end());
        if (session_.queue.size() > 1) questions_.arrangeDialogs(true);
        return;
    }
    // A lone file being prepared: the files dropped follow it as a batch.
    if (working()) {
        if (files.empty()) return;
        for (const std::string& path : files) session_.inputs.add(path);
        session_.queue = std::move(files);
        questions_.arrangeDialogs(true);
        setRunning(true);
        return;
    }
    session_.queue = std::move(files);
    session_.outputDir.clear();
    session_.outputName.clear();
    // "Overwrite All" answered in an earlier batch does not carry over to a
    // drop; only the command line's "O" option does.
    session_.overwriteAll = session_.overwriteOption;
    if (session_.queue.size() == 1) session_.loneFilePath = session_.queue.front();
    if (!session_.queue.empty()) StartBatch();
}

void BatchQueue::convertReportingErrors(const std::string& path, PreparedConversion* prepared) {
    BusyScope busy(busy_);
    ConversionResult result;
    try {
        std::optional<PreparedConversion> pooled = pool_ ? pool_->take(path) : std::nullopt;
        if (pooled) prepared = &*pooled;
        result = ConvertFile(path, session_, questions_, view_, prepared);
    } catch (const std::bad_alloc& error) {
        result = {ConversionResult::Outcome::Failed, {}, HeadlineOf(path, error), HeadlineOf(path, error)};
    } catch (const std::exception& error) {
        result = {ConversionResult::Outcome::Failed, {}, error.what(), HeadlineOf(path, error)};
    }
    if (result.outcome == ConversionResult::Outcome::Cancelled) CancelBatch();
    if (session_.commandLineMode && result.outcome != ConversionResult::Outcome::Written) commandLineFaults_ = true;
    view_.conversionFinished(path, result);
}

}  // namespace quib
