#include "platform/FileHold.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace quib {

FileHold::FileHold(const std::string& path) : descriptor_(::open(path.c_str(), O_PATH | O_CLOEXEC)) {
}

FileHold::~FileHold() {
    if (descriptor_ >= 0) close(descriptor_);
}

FileHold::FileHold(FileHold&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {
}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace quib
