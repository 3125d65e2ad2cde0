#pragma once

#include <filesystem>
#include <string>

namespace quib::test {

// A fresh directory for one test, removed with everything in it afterwards.
// It is also made the current directory while it lives, so relative paths
// land in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // `name` inside the directory, as a string path.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace quib::test
