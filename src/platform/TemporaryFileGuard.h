#pragma once

#include <signal.h>

#include <cerrno>
#include <string>

namespace quib {

// A named temporary file in a folder, removed first when a SIGINT, SIGTERM,
// SIGHUP or SIGQUIT ends the process while it exists, whichever thread made
// it and whichever thread the signal reaches. Signals that the process
// ignores or handles itself are left alone.
//
// Making, renaming or removing the file and telling the signal handler
// happen together: the thread doing it holds those signals off meanwhile,
// and a handler running on another thread waits for it to finish.
class TemporaryFileGuard {
public:
    TemporaryFileGuard() = default;
    ~TemporaryFileGuard() { remove(); }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

    // Runs `make`, which makes the file `name` in the folder open as
    // `folder` and says whether it did (errno saying why not). The folder
    // stays open as long as the guard holds the file. False without making
    // anything (EINTR) once such a signal is ending the process.
    template <class Make>
    bool create(int folder, const std::string& name, Make&& make) {
        if (!begin(folder, name)) return false;
        const bool made = make();
        const int why = errno;
        end(made);
        errno = why;
        return made;
    }
    bool holds() const { return !name_.empty(); }
    // Gives the file `name` in its folder, replacing what has that name;
    // 0, or the errno value of the failure (the file is then still held).
    int renameTo(const std::string& name);
    // Removes the file, if one is held.
    void remove();

private:
    bool begin(int folder, const std::string& name);
    void end(bool exists);
    bool beginChange();  // false when no file is held

    int folder_ = -1;
    std::string name_;
    int slot_ = -1;  // in the table the signal handler reads; -1 when it has no room
    sigset_t previousMask_;
};

}  // namespace quib
