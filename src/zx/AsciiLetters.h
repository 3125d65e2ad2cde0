#pragma once

#include <string>
#include <string_view>

namespace quib {

// UTF-8 text in printable ASCII, as a Spectrum shows it: a Latin letter
// with marks as its base letters (é as e, ß as ss, Æ as AE), printable ASCII
// as it is, and any other character, or a byte that is not UTF-8, as one '?'.
std::string AsciiLetters(std::string_view utf8);

}  // namespace quib
