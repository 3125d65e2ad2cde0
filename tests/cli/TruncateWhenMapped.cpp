// Loaded into quibscr by the command-line tests (LD_PRELOAD): a file whose
// name holds "victim" is truncated right after the program maps it, as
// another program rewriting the picture during the batch would, at the
// worst moment and every time.

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
    using Mmap = void* (*)(void*, size_t, int, int, int, off_t);
    static const auto real = reinterpret_cast<Mmap>(dlsym(RTLD_NEXT, "mmap"));
    void* mapped = real(address, length, protection, flags, fd, offset);
    if (fd < 0 || mapped == MAP_FAILED) return mapped;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = readlink(link, target, sizeof target - 1);
    if (size <= 0) return mapped;
    target[size] = '\0';
    if (std::strstr(target, "victim") != nullptr && truncate(target, 4096) != 0) std::perror(target);
    return mapped;
}
