#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quib {

bool IsExistingFile(const std::string& path);  // exists and is not a directory
bool IsExistingDirectory(const std::string& path);
std::string AbsolutePath(const std::string& path);  // relative to the current directory

// Which file a name leads to: every name of a file (hard links, and the
// links that lead to it) gives the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};
// The identity of the file `path` leads to (links followed); none when
// there is no such file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Names of the entries of `directory` that match `mask` (with * and ?) and
// are not directories, in the order the system lists them.
std::vector<std::string> MatchingFileNames(const std::string& directory, const std::string& mask);
// Why `directory` cannot be listed ("Permission denied"), or nothing.
std::optional<std::string> ListingProblem(const std::string& directory);

}  // namespace quib
