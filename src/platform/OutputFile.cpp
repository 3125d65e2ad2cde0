#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <utility>
#include <vector>

#include "platform/OutputError.h"
#include "platform/Paths.h"
#include "platform/TemporaryFileGuard.h"

namespace quib {
namespace {

// The permissions a new file gets from this process: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); empty for a loop.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat entry {};
        if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length <= 0) return path;
        link.resize(static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : DirectoryPart(path) + link;
    }
    return {};
}

std::string Folder(const std::string& path) {
    const std::string folder = DirectoryPart(path);
    return folder.empty() ? std::string("./") : folder;
}

// A name beside `path` that is free now: ".NAME.XXXXXX".
std::string TemporaryNameFor(const std::string& path) {
    static std::minstd_rand random(std::random_device{}());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = Folder(path) + "." + FileNamePart(path) + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
    return name;
}

}  // namespace

StagedOutput StagedOutput::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    StagedOutput staged;
    staged.folder_ = Folder(path);
    // Owner-only until the output file gives it the mode its name calls for.
    staged.descriptor_ = ::open(staged.folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (staged.descriptor_ < 0) return staged;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(staged.descriptor_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    if (done < bytes.size()) {
        close(std::exchange(staged.descriptor_, -1));
        return staged;
    }
    staged.bytes_.assign(bytes.begin(), bytes.end());
    return staged;
}

void StagedOutput::makeDurable() {
    if (descriptor_ < 0 || durable_) return;
    if (fdatasync(descriptor_) == 0)
        durable_ = true;
    else
        close(std::exchange(descriptor_, -1));
}

StagedOutput::~StagedOutput() {
    if (descriptor_ >= 0) close(descriptor_);
}

StagedOutput::StagedOutput(StagedOutput&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), durable_(std::exchange(other.durable_, false)),
      folder_(std::move(other.folder_)), bytes_(std::move(other.bytes_)) {
}

StagedOutput& StagedOutput::operator=(StagedOutput&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        durable_ = std::exchange(other.durable_, false);
        folder_ = std::move(other.folder_);
        bytes_ = std::move(other.bytes_);
    }
    return *this;
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path) {
    discard();
    path_ = path;
    target_ = FollowLinks(path);
    if (target_.empty()) return false;

    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return false;
    if (exists && !S_ISREG(existing.st_mode)) {
        // Opened as it is, without creating anything; a FIFO without a
        // reader would block for ever and is refused instead.
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0) return false;
        fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
        way_ = Way::Through;
        return true;
    }
    if (exists && access(target_.c_str(), W_OK) != 0) return false;

    // The replacement keeps the permissions of the file it replaces.
    mode_ = exists ? (existing.st_mode & 07777) : NewFileMode();
    way_ = Way::Replace;
    if (openTemporary()) return true;
    if (!exists || (errno != EACCES && errno != EPERM)) return false;
    // No file can be made in the folder, but this one can be rewritten.
    descriptor_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    way_ = Way::InPlace;
    return descriptor_ >= 0;
}

bool OutputFile::openTemporary() {
    if (staging_ == Staging::UnnamedWherePossible) {
        descriptor_ = ::open(Folder(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_);
        if (descriptor_ >= 0) {
            fchmod(descriptor_, mode_);
            return true;
        }
        // Only a file system without unnamed files gets a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    }
    return openNamedTemporary();
}

bool OutputFile::openNamedTemporary() {
    TemporaryFileGuard guard;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryNameFor(target_);
        descriptor_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_);
        if (descriptor_ >= 0) {
            temporary_ = name;
            guard.remember(temporary_);
            fchmod(descriptor_, mode_);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// Takes the staged file in place of the fresh unnamed one open() made, when
// it is on disk and holds these bytes in the same folder.
bool OutputFile::adopt(StagedOutput& staged, std::span<const std::uint8_t> bytes) {
    if (!staged.ready() || !temporary_.empty() || staged.folder_ != Folder(target_) ||
        !std::equal(bytes.begin(), bytes.end(), staged.bytes_.begin(), staged.bytes_.end()))
        return false;
    close(std::exchange(descriptor_, std::exchange(staged.descriptor_, -1)));
    fchmod(descriptor_, mode_);
    return true;
}

void OutputFile::write(std::span<const std::uint8_t> bytes, StagedOutput* staged) {
    if (way_ == Way::Replace && staged && adopt(*staged, bytes)) {
        nameUnnamed(bytes);
        if (close(std::exchange(descriptor_, -1)) != 0) fail(errno);
        return;
    }
    writeAll(bytes);
    switch (way_) {
        case Way::Through: break;
        case Way::InPlace:
            if (ftruncate(descriptor_, static_cast<off_t>(bytes.size())) != 0) fail(errno);
            if (fdatasync(descriptor_) != 0) fail(errno);
            break;
        case Way::Replace:
            // On disk before it takes the name, so a crash leaves the old
            // file or the new one.
            if (fdatasync(descriptor_) != 0) fail(errno);
            if (temporary_.empty())
                nameUnnamed(bytes);
            else
                renameTemporary();
            break;
    }
    if (close(std::exchange(descriptor_, -1)) != 0) fail(errno);
}

void OutputFile::writeAll(std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) fail(errno);
        // Nothing written and no error: the device has no room.
        if (written == 0) fail(ENOSPC);
        done += static_cast<std::size_t>(written);
    }
}

void OutputFile::nameUnnamed(std::span<const std::uint8_t> bytes) {
    if (linkat(descriptor_, "", AT_FDCWD, target_.c_str(), AT_EMPTY_PATH) == 0) return;
    if (errno == EEXIST) {
        // A link cannot replace a name: link under a free name, then rename that.
        TemporaryFileGuard guard;
        for (int attempt = 0; attempt < 100 && temporary_.empty(); ++attempt) {
            const std::string name = TemporaryNameFor(target_);
            if (linkat(descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
                temporary_ = name;
                guard.remember(temporary_);
            } else if (errno != EEXIST) {
                fail(errno);
            }
        }
        if (temporary_.empty()) fail(EEXIST);
        renameTemporary();
        return;
    }
    // Kernels that let only privileged processes name an unnamed file: the
    // bytes go again, into a named temporary file.
    close(std::exchange(descriptor_, -1));
    if (!openNamedTemporary()) fail(errno);
    writeAll(bytes);
    if (fdatasync(descriptor_) != 0) fail(errno);
    renameTemporary();
}

void OutputFile::renameTemporary() {
    TemporaryFileGuard guard;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    temporary_.clear();
    guard.forget();
}

void OutputFile::fail(int error) {
    discard();
    throw OutputError(error, path_);
}

void OutputFile::discard() {
    TemporaryFileGuard guard;
    if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
    if (!temporary_.empty()) unlink(std::exchange(temporary_, std::string()).c_str());
    guard.forget();
}

}  // namespace quib
