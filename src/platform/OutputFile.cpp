#include "platform/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "platform/PictureError.h"

namespace quib {
namespace {

// The permissions a new file gets from this process: 0666 less the umask.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::~OutputFile() { discardTemporary(); }

bool OutputFile::open(const std::string& path) {
    discardTemporary();
    path_ = path;
    struct stat target {};
    const bool exists = stat(path.c_str(), &target) == 0;
    if (exists && (S_ISDIR(target.st_mode) || access(path.c_str(), W_OK) != 0)) return false;

    const std::string directory = DirectoryPart(path);
    std::string pattern = (directory.empty() ? std::string("./") : directory) + "." + FileNamePart(path) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = mkstemp(name.data());
    if (descriptor_ < 0) return false;
    temporary_ = name.data();
    // The replacement keeps the permissions of the file it replaces.
    fchmod(descriptor_, exists ? (target.st_mode & 07777) : NewFileMode());
    return true;
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
    auto fail = [this](const char* what) {
        const std::string reason = std::string(what) + ": " + std::strerror(errno);
        discardTemporary();
        throw PictureError("Cannot write file: " + reason, path_);
    };
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail("write");
        done += static_cast<std::size_t>(written);
    }
    // On disk before it replaces the old file, so a crash leaves one or the other.
    if (fdatasync(descriptor_) != 0) fail("sync");
    if (close(std::exchange(descriptor_, -1)) != 0) fail("close");
    if (rename(temporary_.c_str(), path_.c_str()) != 0) fail("rename");
    temporary_.clear();
}

void OutputFile::discardTemporary() {
    if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
    if (!temporary_.empty()) unlink(std::exchange(temporary_, std::string()).c_str());
}

}  // namespace quib
