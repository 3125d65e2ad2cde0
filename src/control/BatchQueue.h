#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/BatchDriver.h"
#include "control/ConversionQuestions.h"
#include "control/ConversionView.h"
#include "control/PreparationPool.h"
#include "control/Session.h"

namespace quib {

// Runs the session's queue one file per tick of the driver's queue timer.
// The driver prepares each picture (loads and converts it), on a worker
// thread where it has one; the questions and the output follow on the
// batch's thread once it is ready, in the same order as ever.
class BatchQueue {
public:
    BatchQueue(Session& session, ConversionQuestions& questions, ConversionView& view, BatchDriver& driver)
        : session_(session), questions_(questions), view_(view), driver_(driver) {}

    // Arranges the dialogs for the queued files and starts: a lone file
    // outside command-line mode is converted at once, anything else goes
    // through the queue timer.
    void StartBatch();
    // One tick: converts the head of the queue, or ends the batch when the
    // queue is empty. Does nothing while a dialog, a question or another
    // tick is under way.
    void tick();
    void CancelBatch();
    // Asks a Yes/Cancel question; no tick converts anything meanwhile.
    bool AskConfirm(const std::string& question);

    // A click on the preview or Ctrl+O: asks "Stop?" while a batch runs,
    // else lets the user pick pictures and converts them.
    void OpenPictures();
    // Files dropped on the window: the existing files among them are
    // converted; while a batch runs they join its queue.
    void DropFiles(const std::vector<std::string>& paths);

    bool running() const { return running_; }
    // A picture is being prepared or waits for its questions: a lone
    // picked or dropped file counts too.
    bool working() const { return running_ || preparing_ || ready_.has_value(); }

    // Something the command line named could not be queued.
    void noteCommandLineFault() { commandLineFaults_ = true; }
    // How a run with a command-line batch ends: 0 when the batch ran to its
    // end and every file of it was written, 1 otherwise.
    int commandLineExitStatus() const { return commandLineBatchDone_ && !commandLineFaults_ ? 0 : 1; }

    // Takes each picture from `pool`, which prepares the queue ahead, instead
    // of loading it when its turn comes.
    void prepareAheadWith(PreparationPool& pool) { pool_ = &pool; }

private:
    // A picture prepared, and whether it is the head of the queue (a lone
    // file is converted outside the queue).
    struct Ready {
        std::string path;
        UnaskedBatch batch;
        PreparedConversion prepared;
        bool queueHead = false;
    };

    void startConversion(const std::string& path, bool queueHead);
    void takePrepared(Ready ready);
    void finishReady();
    void convertReportingErrors(const std::string& path, PreparedConversion* prepared);
    void setRunning(bool running);

    Session& session_;
    ConversionQuestions& questions_;
    ConversionView& view_;
    BatchDriver& driver_;
    bool running_ = false;               // the queue timer is enabled
    bool busy_ = false;                  // a tick or a question is under way
    bool commandLineFaults_ = false;     // a file of the command line was not written
    bool commandLineBatchDone_ = false;  // the command-line batch ran to its end
    PreparationPool* pool_ = nullptr;
    bool preparing_ = false;      // the driver prepares a picture
    std::optional<Ready> ready_;  // prepared, its questions not yet asked
    unsigned generation_ = 0;     // a cancelled batch's pictures are let go
};

}  // namespace quib
