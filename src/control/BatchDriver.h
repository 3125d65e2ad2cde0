#pragma once

namespace quib {

// What paces a batch and ends the program after a command-line batch. The
// window runs its queue timer while the batch runs and closes when a
// command-line batch is done. This default drives nothing: whoever made the
// queue ticks it for as long as it runs, as a run without a display does.
class BatchDriver {
public:
    virtual ~BatchDriver() = default;

    // Starts or stops the ticks of the queue.
    virtual void setQueueTimer(bool /*enabled*/) {}
    // A command-line batch is over (or found nothing to convert).
    virtual void endProgram() {}
};

}  // namespace quib
