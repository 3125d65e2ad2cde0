#pragma once

#include <array>
#include <cstdint>

#include "platform/Raster.h"
#include "zx/ZXColors.h"

namespace quib {

// The colours a screen is shown in, by palette entry (0-7 normal, 8-15
// bright; entry 8 is black like entry 0). The exact conversion matches its
// own palette whatever the display shows; the quality conversion matches
// these, and the views and exported pictures show them.
struct DisplayPalette {
    std::array<Rgb, 16> colors{};

    constexpr Rgb operator()(ColorCode code) const { return colors[EntryOfCode(code)]; }
    bool operator==(const DisplayPalette&) const = default;
};

// Each signal of an entry at `normal`, or `bright` in entries 8-15.
constexpr DisplayPalette PaletteOfLevels(std::uint8_t normal, std::uint8_t bright) {
    DisplayPalette palette;
    for (int entry = 0; entry < 16; ++entry) {
        const Rgb level = entry < 8 ? normal : bright;
        const int index = entry & 7;
        palette.colors[entry] = (index & 2 ? level : 0) | (index & 4 ? level << 8 : 0) | (index & 1 ? level << 16 : 0);
    }
    return palette;
}

// The usual rendering of a Spectrum's output, each signal at 205, or 255
// when bright: what the program shows unless told otherwise.
inline constexpr DisplayPalette kDefaultPalette = PaletteOfLevels(205, 255);

// The colour a screen pixel of `code` is shown in by default.
constexpr Rgb DisplayColor(ColorCode code) {
    return kDefaultPalette(code);
}

}  // namespace quib
