#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "platform/OutputError.h"
#include "platform/Paths.h"

namespace quib {
namespace {

// The permissions a new file gets from this process: 0666 less the umask.
// Read once as the program starts, before any thread: the kernel tells the
// umask only by setting it, which would hold for every thread meanwhile.
const mode_t kNewFileMode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}();

std::string Folder(const std::string& path) {
    const std::string folder = DirectoryPart(path);
    return folder.empty() ? std::string("./") : folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsSymbolicLink(const std::string& path) {
    struct stat entry {};
    return lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
}

// The link in /proc through which any process may reach a file it has open.
std::array<char, 32> ProcLink(int descriptor) {
    std::array<char, 32> link{};
    std::snprintf(link.data(), link.size(), "/proc/self/fd/%d", descriptor);
    return link;
}

// The path the kernel knows an open file by; empty when there is none (no
// /proc, a pipe).
std::string OpenedPath(int descriptor) {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink(ProcLink(descriptor).data(), path.data(), path.size());
    if (length <= 0 || path[0] != '/') return {};
    path.resize(static_cast<std::size_t>(length));
    return path;
}

// A name that is free now for a temporary file beside the file `name`:
// ".NAME.XXXXXX", NAME shortened (never inside a UTF-8 letter) to keep
// within the longest name a folder takes.
std::string TemporaryNameFor(const std::string& name) {
    thread_local std::minstd_rand random(std::random_device{}());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kRoom = NAME_MAX - 8;  // the two dots and six letters
    std::size_t kept = std::min(name.size(), kRoom);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
    std::string temporary = "." + name.substr(0, kept) + ".";
    for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof(kLetters) - 1)];
    return temporary;
}

}  // namespace

StagedOutput StagedOutput::Stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    StagedOutput staged;
    const int folder = ::open(Folder(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return staged;
    struct stat identity {};
    // Owner-only until the output file gives it the mode its name calls for.
    if (fstat(folder, &identity) == 0) staged.descriptor_ = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    close(folder);
    if (staged.descriptor_ < 0) return staged;
    staged.folderDevice_ = identity.st_dev;
    staged.folderInode_ = identity.st_ino;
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
      folderDevice_(other.folderDevice_), folderInode_(other.folderInode_), bytes_(std::move(other.bytes_)) {
}

StagedOutput& StagedOutput::operator=(StagedOutput&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        durable_ = std::exchange(other.durable_, false);
        folderDevice_ = other.folderDevice_;
        folderInode_ = other.folderInode_;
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
    if (openTarget()) return true;
    const int why = errno;
    discard();
    errno = why;
    return false;
}

// Links are left to the kernel, which follows them by all its rules; the
// file it opens is the one written.
bool OutputFile::openTarget() {
    int found = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
    bool madeHere = false;
    if (found < 0 && errno == ENOENT) {
        if (!IsSymbolicLink(path_)) return openNew(path_);
        // A link to nothing: the kernel makes the file it leads to, which
        // shows where that is.
        found = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0600);
        madeHere = true;
    }
    if (found < 0) return false;
    struct stat file {};
    bool ready = fstat(found, &file) == 0;
    if (ready && S_ISDIR(file.st_mode)) {
        errno = EISDIR;
        ready = false;
    }
    if (ready && S_ISREG(file.st_mode)) ready = locate(found, file);
    const int why = errno;
    close(found);
    errno = why;
    if (!ready) return false;
    if (!madeHere) existing_ = FileIdentity{file.st_dev, file.st_ino};
    if (!S_ISREG(file.st_mode)) return openThrough(file);

    if (madeHere && file.st_size == 0) {
        // Made only to be found: the output is a new file in its place.
        unlinkat(folder_, name_.c_str(), 0);
        mode_ = kNewFileMode;
        return openTemporary();
    }
    if (!openAsShellDoes(file)) return false;
    close(std::exchange(descriptor_, -1));
    mode_ = file.st_mode & 07777 & ~(S_ISUID | S_ISGID);
    keepsOwner_ = true;
    owner_ = file.st_uid;
    group_ = file.st_gid;
    // Every name of a file with several goes on showing the same file.
    if (file.st_nlink > 1) return openInPlace();
    if (openTemporary()) return true;
    if (errno != EACCES && errno != EPERM) return false;
    // No file can be made in the folder, but this one can be rewritten.
    return openInPlace();
}

bool OutputFile::openFolder(const std::string& folder) {
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder_ >= 0;
}

// The folder and name of the regular file `found`: those of the path when it
// names the file itself, else those the kernel knows it by. The name must
// still lead to that file and be no link.
bool OutputFile::locate(int found, const struct stat& file) {
    struct stat entry {};
    const bool named = lstat(path_.c_str(), &entry) == 0 && SameFile(entry, file);
    const std::string place = named ? path_ : OpenedPath(found);
    if (place.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!openFolder(Folder(place))) return false;
    name_ = FileNamePart(place);
    if (fstatat(folder_, name_.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!SameFile(entry, file)) {
        errno = EAGAIN;  // moved meanwhile
        return false;
    }
    return true;
}

// Nothing there: a new file in the path's folder.
bool OutputFile::openNew(const std::string& place) {
    if (!openFolder(Folder(place))) return false;
    name_ = FileNamePart(place);
    mode_ = kNewFileMode;
    return openTemporary();
}

// Opens the existing `file` for writing as a shell's `>` does, with
// O_CREAT, which is what the kernel's rules for sticky folders look at; no
// O_TRUNC: nothing of it changes yet. A FIFO without a reader would block
// for ever and is refused instead.
bool OutputFile::openAsShellDoes(const struct stat& file) {
    descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    if (descriptor_ < 0) return false;
    struct stat opened {};
    if (fstat(descriptor_, &opened) != 0 || !SameFile(opened, file)) {
        errno = EAGAIN;  // replaced meanwhile
        return false;
    }
    return true;
}

// Written as it is, never replaced.
bool OutputFile::openThrough(const struct stat& file) {
    if (!openAsShellDoes(file)) return false;
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    way_ = Way::Through;
    return true;
}

bool OutputFile::openInPlace() {
    descriptor_ = openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    way_ = Way::InPlace;
    return descriptor_ >= 0;
}

bool OutputFile::openTemporary() {
    way_ = Way::Replace;
    if (staging_ != Staging::Named) {
        descriptor_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor_ >= 0) {
            dress(descriptor_);
            return true;
        }
        // Only a file system without unnamed files gets a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    }
    return openNamedTemporary();
}

bool OutputFile::openNamedTemporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = TemporaryNameFor(name_);
        if (temporary_.create(folder_, name, [&] {
                descriptor_ = openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                return descriptor_ >= 0;
            })) {
            dress(descriptor_);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The replacement takes the permissions meant for it and, where we may give
// them, the owner and group of the file it replaces: root may give any,
// others the group of a file they own, when they are in it.
void OutputFile::dress(int file) const {
    if (keepsOwner_ && fchown(file, owner_, group_) != 0 && fchown(file, static_cast<uid_t>(-1), group_) != 0) {
        // Ours, then, as any file we make.
    }
    fchmod(file, mode_);
}

// Takes the staged file in place of the fresh unnamed one open() made, when
// it is on disk and holds these bytes in the same folder.
bool OutputFile::adopt(StagedOutput& staged, std::span<const std::uint8_t> bytes) {
    struct stat folder {};
    if (!staged.ready() || temporary_.holds() || fstat(folder_, &folder) != 0 ||
        staged.folderDevice_ != folder.st_dev || staged.folderInode_ != folder.st_ino ||
        !std::equal(bytes.begin(), bytes.end(), staged.bytes_.begin(), staged.bytes_.end()))
        return false;
    close(std::exchange(descriptor_, std::exchange(staged.descriptor_, -1)));
    dress(descriptor_);
    return true;
}

void OutputFile::write(std::span<const std::uint8_t> bytes, StagedOutput* staged) {
    if (way_ == Way::Replace && staged && adopt(*staged, bytes)) {
        nameUnnamed(bytes);
        if (close(std::exchange(descriptor_, -1)) != 0) fail(errno);
        return;
    }
    switch (way_) {
        case Way::Through: writeAll(bytes); break;
        case Way::InPlace:
            // Root's writes keep set-id bits; they go first (failing
            // harmlessly on a file we do not own, which the kernel clears).
            fchmod(descriptor_, mode_);
            writeAll(bytes);
            if (ftruncate(descriptor_, static_cast<off_t>(bytes.size())) != 0) fail(errno);
            if (fdatasync(descriptor_) != 0) fail(errno);
            break;
        case Way::Replace:
            writeAll(bytes);
            // On disk before it takes the name, so a crash leaves the old
            // file or the new one.
            if (fdatasync(descriptor_) != 0) fail(errno);
            if (temporary_.holds())
                renameTemporary();
            else
                nameUnnamed(bytes);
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

// Gives the unnamed file the name `name` in its folder: 0, or the errno value
// of the last way tried (EEXIST as soon as the name is taken).
int OutputFile::linkUnnamed(const std::string& name) const {
    if (staging_ == Staging::UnnamedWherePossible) {
        if (linkat(descriptor_, "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno == EEXIST) return EEXIST;
    }
    if (staging_ == Staging::UnnamedNotLinkable) return ENOENT;
    // Kernels before 6.10 let only privileged processes link a descriptor
    // itself; following its link in /proc is open to every process.
    return linkat(AT_FDCWD, ProcLink(descriptor_).data(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

void OutputFile::nameUnnamed(std::span<const std::uint8_t> bytes) {
    int error = linkUnnamed(name_);
    if (error == 0) return;
    if (error == EEXIST) {
        // A link cannot replace a name: link under a free name, then rename that.
        for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
            const std::string name = TemporaryNameFor(name_);
            temporary_.create(folder_, name, [&] {
                error = linkUnnamed(name);
                return error == 0;
            });
        }
        if (error == 0) return renameTemporary();
    }
    // No way to name it here: the bytes go again, into a named temporary file.
    close(std::exchange(descriptor_, -1));
    if (!openNamedTemporary()) fail(errno);
    writeAll(bytes);
    if (fdatasync(descriptor_) != 0) fail(errno);
    renameTemporary();
}

void OutputFile::renameTemporary() {
    if (const int error = temporary_.renameTo(name_)) fail(error);
}

void OutputFile::fail(int error) {
    discard();
    throw OutputError(error, path_);
}

void OutputFile::discard() {
    if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
    // The name goes before the folder it is read from.
    temporary_.remove();
    if (folder_ >= 0) close(std::exchange(folder_, -1));
    keepsOwner_ = false;
    existing_.reset();
}

}  // namespace quib
