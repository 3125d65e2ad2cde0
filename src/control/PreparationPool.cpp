#include "control/PreparationPool.h"

#include <algorithm>

namespace quib {

PreparationPool::PreparationPool(std::vector<std::string> paths, UnaskedBatch batch, int threads)
    : paths_(std::move(paths)), batch_(std::move(batch)),
      ahead_(2 * static_cast<std::size_t>(std::max(1, threads))), ready_(paths_.size()), replaced_(paths_.size()) {
    for (int i = 0; i < std::max(1, threads); ++i) workers_.emplace_back([this] { work(); });
}

PreparationPool::~PreparationPool() {
    {
        std::lock_guard lock(mutex_);
        releaseUpTo(paths_.size());
        stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

int PreparationPool::ThreadsForThisMachine() { return static_cast<int>(std::max(4u, std::thread::hardware_concurrency())); }

// Hands the outputs replaced by the pictures before `end` to the workers.
void PreparationPool::releaseUpTo(std::size_t end) {
    for (; released_ < end; ++released_)
        if (replaced_[released_].holds()) toRelease_.push_back(std::move(replaced_[released_]));
}

void PreparationPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        room_.wait(lock, [this] {
            return stopping_ || !toRelease_.empty() ||
                   (nextToStart_ < paths_.size() && nextToStart_ < nextToTake_ + ahead_);
        });
        if (!toRelease_.empty()) {
            FileHold done = std::move(toRelease_.back());
            toRelease_.pop_back();
            lock.unlock();
            done = FileHold();
            lock.lock();
            continue;
        }
        if (stopping_) return;
        const std::size_t index = nextToStart_++;
        lock.unlock();
        // Held before the picture is handed out, so before the batch can replace it.
        FileHold replaced = batch_.overwriteAll
                                ? FileHold(OutputPathFor(paths_[index], batch_.outputDir, batch_.outputName))
                                : FileHold();
        PreparedConversion prepared = PrepareConversion(paths_[index], batch_);
        lock.lock();
        replaced_[index] = std::move(replaced);
        ready_[index] = std::move(prepared);
        prepared_.notify_all();
    }
}

std::optional<PreparedConversion> PreparationPool::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (nextToTake_ >= paths_.size() || paths_[nextToTake_] != path) return std::nullopt;
    const std::size_t index = nextToTake_;
    // The batch asks for this picture once it is done with the one before.
    releaseUpTo(index);
    room_.notify_all();
    prepared_.wait(lock, [&] { return ready_[index].has_value(); });
    std::optional<PreparedConversion> taken = std::move(ready_[index]);
    ready_[index].reset();
    ++nextToTake_;
    lock.unlock();
    room_.notify_all();
    return taken;
}

}  // namespace quib
