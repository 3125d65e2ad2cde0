#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zx/DisplayColors.h"

namespace quib {

// A display palette the program knows by name, and where its colours come
// from.
struct NamedPalette {
    std::string_view name;
    DisplayPalette palette;
    std::string_view source;
};

// Every named palette, the default first.
const std::vector<NamedPalette>& NamedPalettes();
std::optional<DisplayPalette> PaletteNamed(std::string_view name);

// A palette written as 16 lines of RRGGBB (hexadecimal, "#" allowed before
// it), palette entries 0-15 in order; blank lines are skipped. On a fault,
// nothing, with the reason in `problem`.
std::optional<DisplayPalette> ParsePalette(std::string_view text, std::string& problem);

}  // namespace quib
