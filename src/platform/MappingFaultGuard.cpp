#include "platform/MappingFaultGuard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <span>
#include <thread>

namespace quib {

namespace {

// One guarded mapping. The signal handler reads the table without a lock,
// so every field is a lock-free atomic, and a slot counts only while its
// `begin` is a real address: set last when a slot is taken, withdrawn first
// when it is given back.
constexpr std::uintptr_t kFree = 0;
constexpr std::uintptr_t kChanging = 1;  // no mapping starts at address 1

struct Slot {
    std::atomic<std::uintptr_t> begin{kFree};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// A batch maps one file per thread at a time, and threads are at most a few
// hundred: a full table only makes a new mapping wait for a slot.
std::array<Slot, 1024> slots;
std::uintptr_t pageSize = 0;
struct sigaction previousAction {};

// Runs on the faulting thread, inside the faulting read: only async-signal-
// safe calls. mmap over part of our own mapping is a plain system call.
void OnBusError(int, siginfo_t* info, void*) {
    const int savedErrno = errno;
    // Only a fault the kernel raised for a read carries an address; a
    // SIGBUS sent by a process (kill, sigqueue) carries none and is never
    // one of ours.
    const bool readFault = info->si_code == BUS_ADRERR || info->si_code == BUS_OBJERR;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot& slot : readFault ? std::span<Slot>(slots) : std::span<Slot>()) {
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        // Read again: another thread may have given the slot back meanwhile.
        if (begin <= kChanging || slot.begin.load(std::memory_order_acquire) != begin) continue;
        if (address < begin || address >= end) continue;
        // Zeros from the lost page to the mapping's end: the file is gone
        // from there on, and each later page would fault again.
        const std::uintptr_t first = address / pageSize * pageSize;
        const std::uintptr_t last = (end + pageSize - 1) / pageSize * pageSize;
        void* zeros = mmap(reinterpret_cast<void*>(first), last - first, PROT_READ,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot.faulted.store(true, std::memory_order_relaxed);
            errno = savedErrno;
            return;
        }
        break;
    }
    // Not ours: the signal gets the action that was there before, normally
    // the end of the process. A fault would repeat on return, a signal sent
    // would not: it is raised again, and is delivered once this returns.
    sigaction(SIGBUS, &previousAction, nullptr);
    raise(SIGBUS);
    errno = savedErrno;
}

void InstallHandler() {
    pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
}

int TakeSlot(std::uintptr_t begin, std::uintptr_t end) {
    for (;;) {
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            Slot& slot = slots[static_cast<std::size_t>(i)];
            std::uintptr_t free = kFree;
            if (!slot.begin.compare_exchange_strong(free, kChanging, std::memory_order_acquire)) continue;
            slot.faulted.store(false, std::memory_order_relaxed);
            slot.end.store(end, std::memory_order_release);
            slot.begin.store(begin, std::memory_order_release);
            return i;
        }
        std::this_thread::yield();
    }
}

}  // namespace

MappingFaultGuard::MappingFaultGuard(std::span<const std::uint8_t> mapping) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    const auto begin = reinterpret_cast<std::uintptr_t>(mapping.data());
    slot_ = TakeSlot(begin, begin + mapping.size());
}

MappingFaultGuard::~MappingFaultGuard() {
    Slot& slot = slots[static_cast<std::size_t>(slot_)];
    slot.begin.store(kChanging, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    slot.begin.store(kFree, std::memory_order_release);
}

bool MappingFaultGuard::faulted() const {
    return slots[static_cast<std::size_t>(slot_)].faulted.load(std::memory_order_relaxed);
}

}  // namespace quib
