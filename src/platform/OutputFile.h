#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/TemporaryFileGuard.h"

namespace quib {

// Bytes written ahead into an unnamed file of the folder a path is in,
// ready to take that name once they are on disk. A batch stages its outputs
// on worker threads and syncs them on others, many at a time: syncs that
// wait together share the disk's flushes, where one after another each
// waits for its own. The output file of each then only names it, in the
// batch's order.
class StagedOutput {
public:
    StagedOutput() = default;
    // Nothing staged when the folder cannot hold an unnamed file or writing
    // fails: the output is then written as usual. Safe on any thread.
    static StagedOutput Stage(const std::string& path, std::span<const std::uint8_t> bytes);
    ~StagedOutput();
    StagedOutput(StagedOutput&& other) noexcept;
    StagedOutput& operator=(StagedOutput&& other) noexcept;

    // Waits until the bytes are on disk; a failure drops what was staged.
    void makeDurable();
    // Staged, on disk, and not yet taken by an output file.
    bool ready() const { return descriptor_ >= 0 && durable_; }
    // Staged and not yet on disk.
    bool syncPending() const { return descriptor_ >= 0 && !durable_; }

private:
    friend class OutputFile;
    int descriptor_ = -1;
    bool durable_ = false;
    dev_t folderDevice_ = 0;
    ino_t folderInode_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// An output file written all at once, never harming what it replaces.
//
// A regular file (or none) in a folder we may write is replaced in one
// step: the bytes go to a temporary file beside it, unnamed where the file
// system allows it, which takes the file's name only once it is complete
// and on disk. Until then an existing file keeps its old content, and a
// failed write or a killed process leaves no partial file behind. The
// replacement keeps the file's permissions (less set-user and set-group id)
// and, where we may give them, its owner and group.
// A symbolic link is followed as the kernel follows it, by all its rules
// (fs.protected_symlinks refuses links planted in sticky folders): the file
// it leads to is replaced and the link stays.
// An existing file is opened as a shell's `>` opens it (to create, not
// exclusively), so the kernel's rules for files in sticky folders
// (fs.protected_fifos, fs.protected_regular) refuse what they refuse there.
// A device or FIFO is written through, never replaced.
// A file with other names (hard links), or a writable file in a folder we
// may not write, is rewritten in place.
class OutputFile {
public:
    // How the temporary file of a replacement is made and named. The
    // default takes each way in turn as far as the system allows; the others
    // start further down, as older kernels and other file systems do.
    enum class Staging {
        // Unnamed, and linked by its descriptor (AT_EMPTY_PATH); else
        // as below.
        UnnamedWherePossible,
        // Unnamed, and linked through its /proc link, as a kernel before 6.10
        // requires of a process without CAP_DAC_READ_SEARCH; else as below.
        UnnamedLinkedThroughProc,
        // Unnamed, but no way to link it (no /proc either): the bytes are
        // written again into a named temporary file.
        UnnamedNotLinkable,
        // Named from the start, as on a file system without unnamed files.
        Named,
    };

    explicit OutputFile(Staging staging = Staging::UnnamedWherePossible) : staging_(staging) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False, with errno saying why, when the file cannot be written there:
    // a missing folder, a folder of that name, a file or folder we may not
    // write, a link the kernel will not follow, a FIFO that nobody reads.
    bool open(const std::string& path);
    // The file open() found there and writes over (a link's target); none
    // when the output is a new file.
    const std::optional<FileIdentity>& existing() const { return existing_; }
    // Writes the bytes and puts the file in place; throws OutputError on
    // failure. A replacement takes `staged` instead of writing the bytes
    // again when it holds these bytes in the target's folder.
    void write(std::span<const std::uint8_t> bytes, StagedOutput* staged = nullptr);

private:
    enum class Way { Replace, InPlace, Through };

    bool openTarget();
    bool openFolder(const std::string& folder);
    bool locate(int found, const struct stat& file);
    bool openNew(const std::string& place);
    bool openAsShellDoes(const struct stat& file);
    bool openThrough(const struct stat& file);
    bool openInPlace();
    bool openTemporary();
    bool openNamedTemporary();
    void dress(int file) const;
    bool adopt(StagedOutput& staged, std::span<const std::uint8_t> bytes);
    void writeAll(std::span<const std::uint8_t> bytes);
    int linkUnnamed(const std::string& name) const;
    void nameUnnamed(std::span<const std::uint8_t> bytes);
    void renameTemporary();
    [[noreturn]] void fail(int error);
    void discard();

    Staging staging_;
    Way way_ = Way::Replace;
    std::string path_;              // as given, for messages
    int folder_ = -1;               // the folder of the file written (a link's target)
    std::string name_;              // its name there
    TemporaryFileGuard temporary_;  // a named temporary file, while it exists
    mode_t mode_ = 0;               // of the replacement
    bool keepsOwner_ = false;       // of the file replaced:
    uid_t owner_ = 0;
    gid_t group_ = 0;
    int descriptor_ = -1;
    std::optional<FileIdentity> existing_;
};

}  // namespace quib
