#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class QSaveFile;

namespace quib {

// An output file written all at once: until write() succeeds, an existing
// file at the path keeps its old content and no partial file appears.
class OutputFile {
public:
    OutputFile();
    ~OutputFile();

    // False when the file cannot be created there (missing folder, a folder
    // of that name, no permission).
    bool open(const std::string& path);
    // Writes the bytes and puts the file in place; throws PictureError on failure.
    void write(std::span<const std::uint8_t> bytes);

private:
    std::unique_ptr<QSaveFile> file_;
    std::string path_;
};

}  // namespace quib
