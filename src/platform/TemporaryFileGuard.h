#pragma once

#include <signal.h>

#include <string>

namespace quib {

// Keeps the name of the one named temporary output file that exists at a
// time, so that a SIGINT or SIGTERM that ends the process removes it first.
// Signals that the process ignores or handles itself are left alone.
//
// Creating or removing the file and telling the guard happen together:
// both signals are held off for the life of a guard object, so no signal
// falls between the two.
class TemporaryFileGuard {
public:
    TemporaryFileGuard();
    ~TemporaryFileGuard();
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // The file now exists under `path` (false when the path is too long to
    // keep: the file is then not removed on a signal).
    bool remember(const std::string& path);
    // The file is gone or has its final name.
    void forget();

private:
    sigset_t previousMask_;
};

}  // namespace quib
