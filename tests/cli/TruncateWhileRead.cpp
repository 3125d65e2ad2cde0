// Loaded into quibscr by the command-line tests (LD_PRELOAD): a file whose
// name holds "victim" is truncated to 4096 bytes right after the program
// maps it, or before its first read, as another program rewriting the file
// during the batch would, at the worst moment and every time.

#include <dlfcn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr off_t kCutTo = 4096;

void TruncateVictim(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0) return;
    target[size] = '\0';
    struct stat info {};
    if (std::strstr(target, "victim") == nullptr || stat(target, &info) != 0 || info.st_size <= kCutTo) return;
    if (truncate(target, kCutTo) != 0) std::perror(target);
}

}  // namespace

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    using Mmap = void* (*)(void*, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Mmap>(dlsym(RTLD_NEXT, "mmap"));
    void* mapped = real(address, length, protection, flags, fd, offset);
    if (fd >= 0 && mapped != MAP_FAILED) TruncateVictim(fd);
    return mapped;
}

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (fd >= 0) TruncateVictim(fd);
    return real(fd, buffer, count);
}
