#include "platform/TemporaryFileGuard.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace quib {
namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM};

// Read by the signal handler: only a fixed buffer and a flag.
char temporaryPath[PATH_MAX];
volatile sig_atomic_t temporaryKnown = 0;

void RemoveTemporaryAndDie(int signal) {
    if (temporaryKnown) unlink(temporaryPath);
    // Die of the signal as if it had not been caught, so that the parent
    // sees how the process ended.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

void InstallOnce() {
    static const bool installed = [] {
        for (int signal : kCleanedSignals) {
            struct sigaction previous {};
            sigaction(signal, nullptr, &previous);
            if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO)) continue;
            struct sigaction handler {};
            handler.sa_handler = RemoveTemporaryAndDie;
            sigemptyset(&handler.sa_mask);
            for (int other : kCleanedSignals) sigaddset(&handler.sa_mask, other);
            sigaction(signal, &handler, nullptr);
        }
        return true;
    }();
    (void)installed;
}

sigset_t CleanedSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kCleanedSignals) sigaddset(&set, signal);
    return set;
}

}  // namespace

TemporaryFileGuard::TemporaryFileGuard() {
    InstallOnce();
    const sigset_t held = CleanedSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previousMask_);
}

TemporaryFileGuard::~TemporaryFileGuard() {
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool TemporaryFileGuard::remember(const std::string& path) {
    if (path.size() >= sizeof(temporaryPath)) return false;
    std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
    temporaryKnown = 1;
    return true;
}

void TemporaryFileGuard::forget() {
    temporaryKnown = 0;
}

}  // namespace quib
