#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quib {

// An output file that could not be written. A file it was to replace is
// left as it was. what() gives the system's reason and the file; kind()
// says what a person can do about it.
class OutputError : public std::runtime_error {
public:
    enum class Kind {
        NoRoom,      // the disk, the quota or the file size limit is full: make room
        NotAllowed,  // permissions or a read-only file system: choose another place
        Failed,      // anything else the system reports, such as an I/O error
    };

    // systemError is the errno value of the step that failed.
    OutputError(int systemError, std::string_view file);

    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }

private:
    Kind kind_;
    std::string file_;
};

}  // namespace quib
