#include "zx/AsciiLetters.h"

#include <array>
#include <cstdint>

namespace quib {
namespace {

// Latin-1 Supplement and Latin Extended-A letters from U+00C0 on, by their
// base letters; a sign among them (the multiplication and division signs)
// is '?'.
constexpr char32_t kFirstLatin = 0xC0;
constexpr std::array<const char*, 0xC0> kLatinLetters = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",   // U+00C0
    "D", "N", "O",  "O",  "O", "O", "O",  "?", "O", "U", "U", "U", "U", "Y", "TH", "ss",  // U+00D0
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",   // U+00E0
    "d", "n", "o",  "o",  "o", "o", "o",  "?", "o", "u", "u", "u", "u", "y", "th", "y",   // U+00F0
    "A", "a", "A",  "a",  "A", "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D",  "d",   // U+0100
    "D", "d", "E",  "e",  "E", "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G",  "g",   // U+0110
    "G", "g", "G",  "g",  "H", "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I",  "i",   // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K",  "k", "k", "L", "l", "L", "l", "L", "l",  "L",   // U+0130
    "l", "L", "l",  "N",  "n", "N", "n",  "N", "n", "n", "N", "n", "O", "o", "O",  "o",   // U+0140
    "O", "o", "OE", "oe", "R", "r", "R",  "r", "R", "r", "S", "s", "S", "s", "S",  "s",   // U+0150
    "S", "s", "T",  "t",  "T", "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U",  "u",   // U+0160
    "U", "u", "U",  "u",  "W", "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z",  "s",   // U+0170
};

// The code point of the UTF-8 sequence at `text[at]` and its length in
// bytes; a byte that starts none (or starts one left unfinished, overlong
// or past U+10FFFF) is a character of its own, U+FFFD.
std::pair<char32_t, std::size_t> NextCharacter(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    constexpr std::pair<char32_t, std::size_t> kNone{0xFFFD, 1};
    if (length == 0 || at + length > text.size()) return kNone;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return kNone;
        code = code << 6 | (byte(i) & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF) return kNone;
    return {code, length};
}

}  // namespace

std::string AsciiLetters(std::string_view utf8) {
    std::string ascii;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto [code, length] = NextCharacter(utf8, at);
        at += length;
        if (code >= 0x20 && code < 0x7F)
            ascii += static_cast<char>(code);
        else if (code >= kFirstLatin && code < kFirstLatin + kLatinLetters.size())
            ascii += kLatinLetters[code - kFirstLatin];
        else
            ascii += '?';
    }
    return ascii;
}

}  // namespace quib
