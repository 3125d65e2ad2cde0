#include "platform/TemporaryFileGuard.h"

#include <fcntl.h>
#include <limits.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace quib {
namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

enum SlotState : int { kFree, kChanging, kLive };

// A temporary file as the signal handler sees it: only fixed buffers and
// lock-free atomics, which a handler may read.
struct Slot {
    std::atomic<int> state = kFree;
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Far more than the threads that write outputs at once; a file that finds
// no room (or a name too long to keep) is not removed on a signal.
Slot slots[64];
std::atomic<bool> dying = false;

void RemoveTemporariesAndDie(int signal) {
    // Set before the table is read: a thread that has not claimed a slot yet
    // sees it and makes no file, one that has is waited for.
    dying = true;
    for (Slot& slot : slots) {
        int state;
        // The thread changing this file holds the signals off, so it runs on
        // and is done within a system call.
        while ((state = slot.state.load()) == kChanging) {
            const timespec pause{0, 100'000};
            nanosleep(&pause, nullptr);
        }
        if (state == kLive) unlinkat(slot.folder, slot.name, 0);
    }
    // Die of the signal as if it had not been caught, so that the parent
    // sees how the process ended.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

sigset_t CleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanedSignals) sigaddset(&set, signal);
    return set;
}

void InstallOnce() {
    static const bool installed = [] {
        for (int signal : kCleanedSignals) {
            struct sigaction previous {};
            sigaction(signal, nullptr, &previous);
            if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO)) continue;
            struct sigaction handler {};
            handler.sa_handler = RemoveTemporariesAndDie;
            handler.sa_mask = CleanedSignals();
            sigaction(signal, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}

void HoldSignals(sigset_t& previous) {
    const sigset_t held = CleanedSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous);
}

}  // namespace

// Nothing here allocates while a slot is being changed: a handler waiting on
// another thread may have stopped that thread inside the allocator.
bool TemporaryFileGuard::begin(int folder, const std::string& name) {
    InstallOnce();
    remove();
    folder_ = folder;
    name_ = name;
    HoldSignals(previousMask_);
    slot_ = -1;
    if (name.size() < sizeof(Slot::name)) {
        for (int i = 0; i < static_cast<int>(std::size(slots)) && slot_ < 0; ++i) {
            int expected = kFree;
            if (slots[i].state.compare_exchange_strong(expected, kChanging)) slot_ = i;
        }
    }
    if (dying) {
        end(false);
        errno = EINTR;
        return false;
    }
    if (slot_ >= 0) {
        slots[slot_].folder = folder;
        std::memcpy(slots[slot_].name, name.c_str(), name.size() + 1);
    }
    return true;
}

void TemporaryFileGuard::end(bool exists) {
    if (!exists) name_.clear();
    if (slot_ >= 0) slots[slot_].state = exists ? kLive : kFree;
    if (!exists) slot_ = -1;
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool TemporaryFileGuard::beginChange() {
    if (!holds()) return false;
    HoldSignals(previousMask_);
    if (slot_ >= 0) slots[slot_].state = kChanging;
    return true;
}

int TemporaryFileGuard::renameTo(const std::string& name) {
    if (!beginChange()) return ENOENT;
    const int result = renameat(folder_, name_.c_str(), folder_, name.c_str()) == 0 ? 0 : errno;
    end(result != 0);
    return result;
}

void TemporaryFileGuard::remove() {
    if (!beginChange()) return;
    unlinkat(folder_, name_.c_str(), 0);
    end(false);
}

}  // namespace quib
