#include "control/ReportText.h"

#include <algorithm>
#include <cstdio>

namespace quib {
namespace {

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The run of control characters at `text[at]` as $'...', and where it ends.
std::string EscapedRun(std::string_view text, std::size_t& at) {
    std::string escaped = "$'";
    for (; at < text.size() && IsControl(text[at]); ++at) {
        switch (text[at]) {
            case '\a': escaped += "\\a"; break;
            case '\b': escaped += "\\b"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\v': escaped += "\\v"; break;
            case '\f': escaped += "\\f"; break;
            case '\r': escaped += "\\r"; break;
            default: {
                char octal[5];
                std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(text[at]));
                escaped += octal;
            }
        }
    }
    return escaped + "'";
}

}  // namespace

std::string ReportedName(std::string_view name) {
    if (std::none_of(name.begin(), name.end(), IsControl)) return std::string(name);
    std::string quoted;
    for (std::size_t at = 0; at < name.size();) {
        if (IsControl(name[at])) {
            quoted += EscapedRun(name, at);
            continue;
        }
        quoted += '\'';
        for (; at < name.size() && !IsControl(name[at]); ++at)
            quoted += name[at] == '\'' ? "'\\''" : std::string(1, name[at]);
        quoted += '\'';
    }
    return quoted;
}

std::string ReportedText(std::string_view text) {
    std::string reported;
    for (std::size_t at = 0; at < text.size();) {
        if (IsControl(text[at]))
            reported += EscapedRun(text, at);
        else
            reported += text[at++];
    }
    return reported;
}

}  // namespace quib
