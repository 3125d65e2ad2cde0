#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/MappingFaultGuard.h"

namespace quib {

// A regular file's bytes, mapped read-only: nothing is copied, and the
// system reads in only the pages that are looked at. A small file is read
// instead: mapping and unmapping it costs more than copying it, most of all
// in a process with threads on other cores, which unmapping interrupts.
// Anything else with that name (a FIFO, a device) is never read: it is
// opened, if at all, without waiting, only to see what it is.
//
// Another program may truncate or rewrite a mapped file while it is read:
// the pages past its new end then read as zeros (see MappingFaultGuard), and
// changed() tells the reader to throw away what it made of them.
class MappedFile {
public:
    enum class Status { Mapped, NotRegularFile, CannotOpen };

    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    Status status() const { return status_; }
    // Why the file could not be opened or mapped (CannotOpen).
    const std::string& problem() const { return problem_; }
    // Empty unless Mapped (and for an empty file).
    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    // Whether the mapped file was truncated, grown or written since it was
    // mapped, as far as the reads so far, its size and its modification time
    // tell; whether a small file was while it was read.
    bool changed() const;

private:
    static constexpr long kReadRatherThanMap = 1 << 20;
    bool ReadAll(int fd, const struct stat& opened);

    Status status_ = Status::CannotOpen;
    std::string problem_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<std::uint8_t> copy_;  // of a small file, read
    bool changedWhileRead_ = false;   // of a small file
    int descriptor_ = -1;             // of a mapped file, kept to look at it again
    struct stat mapped_ {};           // as it was when mapped
    std::unique_ptr<MappingFaultGuard> guard_;
};

// Gives the resident pages under `passed` back to the system when they
// belong to a MappedFile, so that reading a large file from start to end
// does not keep all of it resident; a later read maps them in again. For any
// other memory it does nothing.
void ReleasePassedBytes(std::span<const std::uint8_t> passed);

// Calls ReleasePassedBytes for each further stretch of a file read from
// start to end, a few megabytes at a time.
class ReleaseBehind {
public:
    explicit ReleaseBehind(std::span<const std::uint8_t> file) : file_(file) {}
    void advance(std::size_t offset) {
        if (offset - released_ >= kStretch) {
            ReleasePassedBytes(file_.subspan(released_, offset - released_));
            released_ = offset;
        }
    }

private:
    static constexpr std::size_t kStretch = 8 << 20;
    std::span<const std::uint8_t> file_;
    std::size_t released_ = 0;
};

}  // namespace quib
