#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quib {

bool IsExistingFile(const std::string& path);  // exists and is not a directory
bool IsExistingDirectory(const std::string& path);
std::string AbsolutePath(const std::string& path);  // relative to the current directory
// Both paths name the same existing file (links followed), however written.
bool IsSameFile(const std::string& a, const std::string& b);

// Names of the entries of `directory` that match `mask` (with * and ?) and
// are not directories, in the order the system lists them.
std::vector<std::string> MatchingFileNames(const std::string& directory, const std::string& mask);
// Why `directory` cannot be listed ("Permission denied"), or nothing.
std::optional<std::string> ListingProblem(const std::string& directory);

}  // namespace quib
