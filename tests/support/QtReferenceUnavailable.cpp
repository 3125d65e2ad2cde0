// The reference of a build without Qt: nothing to compare with.

#include "support/QtReference.h"

namespace quib::test {

bool QtReference::Available() {
    return false;
}

QtReference QtReference::Read(const std::filesystem::path&) {
    return {};
}

}  // namespace quib::test
