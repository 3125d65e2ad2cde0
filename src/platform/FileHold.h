#pragma once

#include <string>

namespace quib {

// A file kept open by name, without being read, so that it lives on after
// its name is replaced or removed until the hold lets go of it.
//
// Freeing a file's blocks can wait for the device: on a file system mounted
// with online discard every freed file is trimmed there and then, a few
// milliseconds each. A batch that replaces its outputs in order holds each
// old one and lets go of it on another thread, where several such waits
// overlap, instead of waiting for each in turn.
class FileHold {
public:
    FileHold() = default;
    // Holds the file `path` names (a link's target); nothing when there is none.
    explicit FileHold(const std::string& path);
    ~FileHold();
    FileHold(FileHold&& other) noexcept;
    FileHold& operator=(FileHold&& other) noexcept;

    bool holds() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

}  // namespace quib
