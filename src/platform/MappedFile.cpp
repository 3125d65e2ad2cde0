#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace quib {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

// The mappings alive, so that ReleasePassedBytes touches no other memory:
// dropping pages of ordinary memory would zero them.
std::mutex mappingsLock;
std::vector<std::span<const std::uint8_t>> mappings;

void Register(std::span<const std::uint8_t> mapping) {
    const std::lock_guard lock(mappingsLock);
    mappings.push_back(mapping);
}

void Unregister(const std::uint8_t* data) {
    const std::lock_guard lock(mappingsLock);
    std::erase_if(mappings, [data](std::span<const std::uint8_t> mapping) { return mapping.data() == data; });
}

bool IsMapped(std::span<const std::uint8_t> bytes) {
    const std::lock_guard lock(mappingsLock);
    return std::any_of(mappings.begin(), mappings.end(), [bytes](std::span<const std::uint8_t> mapping) {
        return bytes.data() >= mapping.data() && bytes.data() + bytes.size() <= mapping.data() + mapping.size();
    });
}

}  // namespace

void ReleasePassedBytes(std::span<const std::uint8_t> passed) {
    if (passed.empty() || !IsMapped(passed)) return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(passed.data()) + page - 1) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(passed.data() + passed.size()) / page * page;
    // The mapping is private and never written: dropped pages read back
    // from the file as they were.
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

// The name is looked at first so that a device is not even opened (opening
// some devices does something); the descriptor is then checked again, since
// the name may have changed hands in between. O_NONBLOCK keeps open() from
// waiting for a FIFO's writer.
MappedFile::MappedFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        status_ = Status::NotRegularFile;
        return;
    }
    Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0 || fstat(file.fd, &info) != 0) {
        problem_ = std::strerror(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        status_ = Status::NotRegularFile;
        return;
    }
    if (info.st_size > 0 && info.st_size <= kReadRatherThanMap) {
        if (!ReadAll(file.fd, info)) return;
        status_ = Status::Mapped;
        return;
    }
    if (info.st_size > 0) {
        void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file.fd, 0);
        if (data == MAP_FAILED) {
            problem_ = std::strerror(errno);
            return;
        }
        data_ = static_cast<const std::uint8_t*>(data);
        size_ = static_cast<std::size_t>(info.st_size);
        Register(bytes());
        guard_ = std::make_unique<MappingFaultGuard>(bytes());
        descriptor_ = std::exchange(file.fd, -1);
        mapped_ = info;
    }
    status_ = Status::Mapped;
}

namespace {

// Whether the file `fd` is no longer as `before` was: sized or written anew.
bool ChangedSince(int fd, const struct stat& before) {
    struct stat now {};
    if (fstat(fd, &now) != 0) return true;
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return now.st_size != before.st_size || !same(now.st_mtim, before.st_mtim);
}

}  // namespace

bool MappedFile::changed() const {
    if (!guard_) return changedWhileRead_;
    if (guard_->faulted()) return true;
    return descriptor_ < 0 || ChangedSince(descriptor_, mapped_);
}

// Reads the file's bytes; a file that turns out shorter gives what it has,
// and like one written meanwhile, counts as changed.
bool MappedFile::ReadAll(int fd, const struct stat& opened) {
    const auto size = static_cast<std::size_t>(opened.st_size);
    copy_.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, copy_.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem_ = std::strerror(errno);
            return false;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    copy_.resize(done);
    changedWhileRead_ = done != size || ChangedSince(fd, opened);
    data_ = copy_.data();
    size_ = done;
    return true;
}

MappedFile::~MappedFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (data_ == nullptr || !copy_.empty()) return;
    guard_.reset();
    Unregister(data_);
    munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace quib
