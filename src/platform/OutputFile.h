#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace quib {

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
    // Writes the bytes and puts the file in place; throws OutputError on failure.
    void write(std::span<const std::uint8_t> bytes);

private:
    enum class Way { Replace, InPlace, Through };

    bool openTemporary();
    bool openNamedTemporary();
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
