#pragma once

#include <exception>
#include <string>

namespace quib {

// The first thing a person is told about a file that could not be converted,
// shown or written, in plain words and naming the file without its folder
// ("b-corrupt.png is damaged and cannot be read"); the error's own message
// is the detail that follows it.
std::string HeadlineOf(const std::string& path, const std::exception& error);

}  // namespace quib
