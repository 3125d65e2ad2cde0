#include "control/PreparationPool.h"

#include <algorithm>
#include <system_error>

namespace quib {

PreparationPool::PreparationPool(std::vector<std::string> paths, UnaskedBatch batch, int threads,
                                 const ThreadStart& start)
    : paths_(std::move(paths)), batch_(std::move(batch)), ahead_(2 * static_cast<std::size_t>(std::max(1, threads))) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(1, threads));
    // Room first: a thread started could not be kept if its handle found none.
    threads_.reserve(wanted + std::min(ahead_, kMaxDiskThreads));
    // Counted under the lock: the workers already started look at them.
    const auto started = [&](auto& count, std::function<void()> work) {
        try {
            threads_.push_back(start(std::move(work)));
        } catch (const std::system_error&) {
            return false;
        }
        const std::lock_guard lock(mutex_);
        ++count;
        return true;
    };
    for (std::size_t i = 0; i < wanted; ++i)
        if (!started(workers_, [this] { prepare(); })) break;
    // One for each picture that can be prepared ahead, so that all their syncs wait together.
    if (workers_ > 0)
        for (std::size_t i = 0; i < std::min(ahead_, kMaxDiskThreads); ++i)
            if (!started(diskThreads_, [this] { waitForDisk(); })) break;
}

PreparationPool::~PreparationPool() {
    {
        std::lock_guard lock(mutex_);
        releaseUpTo(paths_.size());
        stopping_ = true;
    }
    room_.notify_all();
    diskWork_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int PreparationPool::ThreadsForThisMachine() {
    return static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
}

// Hands the files replaced by the pictures before `end` to the disk
// threads, or lets go of them here when there are none.
void PreparationPool::releaseUpTo(std::size_t end) {
    for (auto held = replaced_.begin(); held != replaced_.end() && held->first < end; held = replaced_.erase(held))
        if (diskThreads_ > 0) toRelease_.push_back(std::move(held->second));
    if (!toRelease_.empty()) diskWork_.notify_all();
}

void PreparationPool::prepare() {
    std::unique_lock lock(mutex_);
    for (;;) {
        room_.wait(
            lock, [this] { return stopping_ || nextToStart_ >= paths_.size() || nextToStart_ < nextToTake_ + ahead_; });
        if (stopping_ || nextToStart_ >= paths_.size()) return;
        const std::size_t index = nextToStart_++;
        lock.unlock();
        // Held before the picture is handed out, so before the batch can replace it.
        FileHold replaced = batch_.overwriteAll
                                ? FileHold(OutputPathFor(paths_[index], batch_.outputDir, batch_.outputName))
                                : FileHold();
        PreparedConversion prepared = PrepareConversion(paths_[index], batch_);
        lock.lock();
        if (replaced.holds()) replaced_.emplace(index, std::move(replaced));
        if (prepared.staged.syncPending() && diskThreads_ == 0) {
            lock.unlock();
            prepared.staged.makeDurable();
            lock.lock();
        }
        if (prepared.staged.syncPending()) {
            toSync_.emplace_back(index, std::move(prepared));
            diskWork_.notify_one();
        } else {
            ready_.emplace(index, std::move(prepared));
            prepared_.notify_all();
        }
    }
}

void PreparationPool::waitForDisk() {
    std::unique_lock lock(mutex_);
    for (;;) {
        diskWork_.wait(lock, [this] { return stopping_ || !toSync_.empty() || !toRelease_.empty(); });
        if (stopping_) toSync_.clear();  // nobody takes them any more
        if (!toSync_.empty()) {
            // The earliest first: the batch takes them in order.
            auto [index, prepared] = std::move(toSync_.front());
            toSync_.pop_front();
            lock.unlock();
            prepared.staged.makeDurable();
            lock.lock();
            ready_.emplace(index, std::move(prepared));
            prepared_.notify_all();
        } else if (!toRelease_.empty()) {
            FileHold done = std::move(toRelease_.back());
            toRelease_.pop_back();
            lock.unlock();
            done = FileHold();
            lock.lock();
        } else {
            return;
        }
    }
}

std::optional<PreparedConversion> PreparationPool::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    if (workers_ == 0 || nextToTake_ >= paths_.size() || paths_[nextToTake_] != path) return std::nullopt;
    const std::size_t index = nextToTake_;
    // The batch asks for this picture once it is done with the one before.
    releaseUpTo(index);
    prepared_.wait(lock, [&] { return ready_.contains(index); });
    auto found = ready_.find(index);
    std::optional<PreparedConversion> taken = std::move(found->second);
    ready_.erase(found);
    ++nextToTake_;
    lock.unlock();
    room_.notify_all();
    return taken;
}

}  // namespace quib
