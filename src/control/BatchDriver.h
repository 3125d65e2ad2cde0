#pragma once

#include <functional>
#include <string>

#include "control/ConvertFile.h"

namespace quib {

// What paces a batch, prepares its pictures and ends the program after a
// command-line batch. The window runs its queue timer while the batch runs,
// prepares each picture on a worker thread so that it keeps answering, and
// closes when a command-line batch is done. This default drives nothing and
// prepares at once: whoever made the queue ticks it for as long as it runs,
// as a run without a display does.
class BatchDriver {
public:
    using PreparationDone = std::function<void(PreparedConversion)>;

    virtual ~BatchDriver() = default;

    // Starts or stops the ticks of the queue.
    virtual void setQueueTimer(bool /*enabled*/) {}
    // A command-line batch is over (or found nothing to convert).
    virtual void endProgram() {}
    // Loads and converts `path` as `batch` says, and hands the result to
    // `done` on the batch's own thread, later or at once.
    virtual void prepare(const std::string& path, const UnaskedBatch& batch, PreparationDone done) {
        done(ConvertUnasked(path, batch));
    }
};

}  // namespace quib
