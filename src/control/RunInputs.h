#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Files.h"

namespace quib {

// The files a run reads (its pictures, screens and tapes), known by
// identity, so that no output of the run is written over one of them,
// whatever name, link or hard link leads there.
class RunInputs {
public:
    RunInputs() = default;
    template <typename Paths>
    explicit RunInputs(const Paths& paths) {
        for (const std::string& path : paths) add(path);
    }

    // Remembers the file `path` leads to, when there is one.
    void add(const std::string& path);
    // The input path of the run that leads to `file`, when it is one of them.
    std::optional<std::string> nameOf(const std::optional<FileIdentity>& file) const;

private:
    std::map<FileIdentity, std::string> files_;
};

}  // namespace quib
