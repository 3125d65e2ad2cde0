#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quib {

// A picture that cannot be read or decoded, or an output that cannot be
// written. what() says what went wrong and with which file.
class PictureError : public std::runtime_error {
public:
    PictureError(std::string_view problem, std::string_view file)
        : std::runtime_error(std::string(problem) + " (" + std::string(file) + ")"),
          problem_(problem), file_(file) {}

    const std::string& problem() const { return problem_; }
    const std::string& file() const { return file_; }

private:
    std::string problem_;
    std::string file_;
};

}  // namespace quib
