#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quib {

// An output file written all at once: the bytes go to a temporary file
// beside it, which then replaces the target in one rename. Until write()
// succeeds, an existing file at the path keeps its old content, and a
// failed write leaves no partial file.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when the file cannot be created there: a missing folder, a
    // folder of that name, an existing file or folder we may not write.
    bool open(const std::string& path);
    // Writes the bytes and puts the file in place; throws PictureError on failure.
    void write(std::span<const std::uint8_t> bytes);

private:
    void discardTemporary();

    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
};

}  // namespace quib
