#include "platform/Files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/Paths.h"
#include "platform/WildcardMatch.h"

namespace quib {
namespace fs = std::filesystem;

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error) && !fs::is_directory(path, error);
}

bool IsExistingDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat file {};
    if (path.empty() || stat(path.c_str(), &file) != 0) return std::nullopt;
    return FileIdentity{file.st_dev, file.st_ino};
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute.string();
}

std::vector<std::string> MatchingFileNames(const std::string& directory, const std::string& mask) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.empty() ? "." : directory.c_str()), closedir);
    if (!listing) return names;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (WildcardMatch(mask, name) && !IsExistingDirectory(directory + name)) names.push_back(name);
    }
    return names;
}

std::optional<std::string> ListingProblem(const std::string& directory) {
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (!listing) return std::strerror(errno);
    closedir(listing);
    return std::nullopt;
}

}  // namespace quib
