#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
    std::string folder_;
    std::vector<std::uint8_t> bytes_;
};

// An output file written all at once, never harming what it replaces.
//
// A regular file (or none) in a folder we may write is replaced in one
// step: the bytes go to a temporary file beside it, unnamed where the file
// system allows it, which takes the file's name only once it is complete
// and on disk. Until then an existing file keeps its old content, and a
// failed write or a killed process leaves no partial file behind.
// A symbolic link is followed: its target is replaced and the link stays.
// A device or FIFO is written through, never replaced.
// A writable file in a folder we may not write is rewritten in place.
class OutputFile {
public:
    // How the temporary file of a replacement is made.
    enum class Staging { UnnamedWherePossible, Named };

    explicit OutputFile(Staging staging = Staging::UnnamedWherePossible) : staging_(staging) {}
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file cannot be written there: a missing folder, a
    // folder of that name, a file or folder we may not write, a FIFO that
    // nobody reads.
    bool open(const std::string& path);
    // Writes the bytes and puts the file in place; throws OutputError on
    // failure. A replacement takes `staged` instead of writing the bytes
    // again when it holds these bytes in the target's folder.
    void write(std::span<const std::uint8_t> bytes, StagedOutput* staged = nullptr);

private:
    enum class Way { Replace, InPlace, Through };

    bool openTemporary();
    bool openNamedTemporary();
    bool adopt(StagedOutput& staged, std::span<const std::uint8_t> bytes);
    void writeAll(std::span<const std::uint8_t> bytes);
    void nameUnnamed(std::span<const std::uint8_t> bytes);
    void renameTemporary();
    [[noreturn]] void fail(int error);
    void discard();

    Staging staging_;
    Way way_ = Way::Replace;
    std::string path_;       // as given, for messages
    std::string target_;     // the file written: a link's final target
    std::string temporary_;  // a named temporary file, while it exists
    mode_t mode_ = 0;        // of the replacement
    int descriptor_ = -1;
};

}  // namespace quib
