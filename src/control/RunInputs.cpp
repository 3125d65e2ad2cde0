#include "control/RunInputs.h"

namespace quib {

void RunInputs::add(const std::string& path) {
    if (const auto file = IdentityOf(path)) files_.emplace(*file, path);
}

std::optional<std::string> RunInputs::nameOf(const std::optional<FileIdentity>& file) const {
    if (!file) return std::nullopt;
    const auto found = files_.find(*file);
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quib
