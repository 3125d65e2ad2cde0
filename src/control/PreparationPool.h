#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "control/ConvertFile.h"
#include "control/Session.h"
#include "platform/FileHold.h"

namespace quib {

// Prepares the pictures of a batch that asks nobody (the console's) on
// worker threads, a few ahead of the one being written, and hands them out
// in queue order. Everything a person could see (outputs, their names, the
// lines printed) still happens on the batch's own thread in queue order, so
// the batch ends exactly as it would on one thread.
//
// The waits for the disk happen on threads of their own, so the workers
// only compute: every screen staged ahead is synced there, all of them at
// once (syncs that wait together share the disk's flushes), and so is
// letting go of the files the batch replaced. The pool holds each output a
// picture will replace from its preparation until the batch has moved on to
// the next picture, because freeing the old file can wait for the disk too.
//
// The system may refuse threads (a limit on processes, `ulimit -u`): the
// pool runs with those it could start. Without a thread for the disk the
// workers wait for it themselves; without a worker nothing is prepared, and
// the batch converts every picture on its own thread.
class PreparationPool {
public:
    // Starts a thread running the work it is given; throws std::system_error
    // when the system starts no more threads.
    using ThreadStart = std::function<std::thread(std::function<void()>)>;

    // Starts `threads` workers on `paths`, at most 2 x threads pictures
    // prepared beyond the last one taken, and as many threads for the disk,
    // up to kMaxDiskThreads.
    PreparationPool(std::vector<std::string> paths, UnaskedBatch batch, int threads,
                    const ThreadStart& start = StartThread);
    ~PreparationPool();
    PreparationPool(const PreparationPool&) = delete;
    PreparationPool& operator=(const PreparationPool&) = delete;

    // The next picture in queue order, once it is prepared and its screen on
    // disk; nothing when `path` is not the next one (the batch then converts
    // it itself).
    std::optional<PreparedConversion> take(const std::string& path);

    // Enough workers to give every core work, and a few more.
    static int ThreadsForThisMachine();

    // Syncs that wait together share the disk's flushes, but a device
    // flushes only so many at once: past a handful more threads wait no
    // shorter (four workers, two pictures ahead each, keep eight in flight),
    // and a machine of many cores must not start three threads per core.
    static constexpr std::size_t kMaxDiskThreads = 8;

    static std::thread StartThread(std::function<void()> work) { return std::thread(std::move(work)); }

private:
    void prepare();
    void waitForDisk();
    void releaseUpTo(std::size_t end);

    const std::vector<std::string> paths_;
    const UnaskedBatch batch_;
    const std::size_t ahead_;

    std::mutex mutex_;
    std::condition_variable prepared_;  // a picture is ready
    std::condition_variable room_;      // a picture was taken, or the pool stops
    std::condition_variable diskWork_;  // something to sync or let go, or the pool stops
    // By picture, only those between the one taken last and the last one
    // started, so that a batch of any length keeps a few pictures' worth.
    std::map<std::size_t, PreparedConversion> ready_;
    std::deque<std::pair<std::size_t, PreparedConversion>> toSync_;  // prepared, screen not yet on disk
    std::map<std::size_t, FileHold> replaced_;                       // the file a picture's output replaces
    std::vector<FileHold> toRelease_;                                // of pictures whose turn is over
    std::size_t nextToStart_ = 0;
    std::size_t nextToTake_ = 0;
    bool stopping_ = false;
    int workers_ = 0;              // started
    std::size_t diskThreads_ = 0;  // started
    std::vector<std::thread> threads_;
};

}  // namespace quib
