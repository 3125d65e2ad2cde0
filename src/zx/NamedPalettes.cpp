#include "zx/NamedPalettes.h"

#include <charconv>

namespace quib {

const std::vector<NamedPalette>& NamedPalettes() {
    static const std::vector<NamedPalette> palettes = {
        {"default", kDefaultPalette, "the usual rendering of the Spectrum's signals: 0, 205 and 255"},
        {"fuse", PaletteOfLevels(192, 255), "the Fuse emulator's display: 0, 192 and 255"},
        {"voltage", PaletteOfLevels(216, 255),
         "normal colours at 85% of the bright signal's voltage, as the ULA drives them: 0, 216 and 255"},
    };
    return palettes;
}

std::optional<DisplayPalette> PaletteNamed(std::string_view name) {
    for (const NamedPalette& named : NamedPalettes())
        if (named.name == name) return named.palette;
    return std::nullopt;
}

namespace {

std::string_view Trimmed(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

std::optional<Rgb> ColorOfLine(std::string_view line) {
    if (line.starts_with('#')) line.remove_prefix(1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value, 16);
    if (line.size() != 6 || error != std::errc() || end != line.data() + line.size()) return std::nullopt;
    // RRGGBB as written; the program keeps red in the low byte.
    return (value >> 16 & 0xFF) | (value & 0xFF00) | (value & 0xFF) << 16;
}

}  // namespace

std::optional<DisplayPalette> ParsePalette(std::string_view text, std::string& problem) {
    DisplayPalette palette;
    int count = 0, lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty()) continue;
        const std::optional<Rgb> color = ColorOfLine(line);
        if (!color) {
            problem = "line " + std::to_string(lineNumber) + " is not a colour RRGGBB";
            return std::nullopt;
        }
        if (count == 16) {
            problem = "more than 16 colours";
            return std::nullopt;
        }
        palette.colors[count++] = *color;
    }
    if (count < 16) {
        problem = std::to_string(count) + " colours where 16 are needed";
        return std::nullopt;
    }
    return palette;
}

}  // namespace quib
