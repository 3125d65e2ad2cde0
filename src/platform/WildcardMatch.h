#pragma once

#include <string_view>

namespace quib {

// True when `name` matches `mask`, where * stands for any run of characters
// (none included) and ? for exactly one. Letters match case-sensitively, as
// the file system names them.
bool WildcardMatch(std::string_view mask, std::string_view name);

}  // namespace quib
