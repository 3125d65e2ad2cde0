#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quib {

// A picture that cannot be read or decoded. what() says what went wrong and
// with which file; kind() says which of the ways it went wrong.
class PictureError : public std::runtime_error {
public:
    enum class Kind {
        Unreadable,  // the file cannot be opened or read
        Invalid,     // its headers or data describe no picture we can decode
        Truncated,   // it ends before the picture does
        TooLarge,    // its size is beyond what we decode
        NoImage,     // a valid file that holds no image to draw
    };

    PictureError(Kind kind, std::string_view problem, std::string_view file)
        : std::runtime_error(std::string(problem) + " (" + std::string(file) + ")"), kind_(kind), problem_(problem),
          file_(file) {}

    Kind kind() const { return kind_; }
    const std::string& problem() const { return problem_; }
    const std::string& file() const { return file_; }

private:
    Kind kind_;
    std::string problem_;
    std::string file_;
};

}  // namespace quib
