#include "platform/ProgramModule.h"

#include <dlfcn.h>
#include <unistd.h>

namespace quib {

std::string ExecutablePath() {
    std::string executable(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", executable.data(), executable.size());
    executable.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return executable;
}

void* LoadModuleSymbol(const std::string& path, const char* symbol, std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* address = module ? dlsym(module, symbol) : nullptr;
    if (!address) {
        const char* why = dlerror();
        error = why ? why : "no " + std::string(symbol) + " in " + path;
    }
    return address;
}

}  // namespace quib
