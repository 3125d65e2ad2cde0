#pragma once

#include <array>
#include <cstdint>

#include "platform/Raster.h"

namespace quib {

// A colour code: a Spectrum colour index 0-7 in bits 0-2 plus kBrightFlag.
// Bright black is reported as plain 0.
using ColorCode = std::uint8_t;
inline constexpr ColorCode kBrightFlag = 0x40;

constexpr Rgb MakeRGB(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    auto clamp = [](std::uint16_t c) -> Rgb { return c > 255 ? 255 : c; };
    return clamp(red) | clamp(green) << 8 | clamp(blue) << 16;
}

constexpr void SplitRGB(Rgb color, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    red = static_cast<std::uint8_t>(color);
    green = static_cast<std::uint8_t>(color >> 8);
    blue = static_cast<std::uint8_t>(color >> 16);
}

// Entries 0-7 are the normal colours, 8-15 their bright versions. The
// uneven values (green 180, bright white 220, ...) are deliberate.
inline constexpr std::array<Rgb, 16> ZXPalette = {
    MakeRGB(0, 0, 0),   MakeRGB(0, 0, 192),   MakeRGB(192, 0, 0),   MakeRGB(192, 0, 192),
    MakeRGB(0, 180, 0), MakeRGB(0, 192, 192), MakeRGB(192, 192, 0), MakeRGB(192, 192, 192),
    MakeRGB(0, 0, 0),   MakeRGB(0, 0, 232),   MakeRGB(232, 0, 0),   MakeRGB(232, 0, 232),
    MakeRGB(0, 212, 0), MakeRGB(0, 220, 216), MakeRGB(232, 236, 0), MakeRGB(220, 220, 220),
};

// The colour code reported for palette entry `entry` (0-15).
constexpr ColorCode CodeOfEntry(int entry) {
    if (entry < 8) return static_cast<ColorCode>(entry);
    if (entry == 8) return 0;
    return static_cast<ColorCode>((entry - 8) | kBrightFlag);
}

// The palette entry (0-15) that shows colour code `code`; plain black is 0.
constexpr int EntryOfCode(ColorCode code) {
    return (code & 7) + (code & kBrightFlag ? 8 : 0);
}

// Squared distance of `colour` (the one being matched) to `reference`, after
// the matching adjustment that `colour` alone decides: near-black stays,
// bright colours lose components below 40 (on both sides), other dark
// colours are brightened by 1.6.
int SquaredColorDistance(Rgb color, Rgb reference);

double ColorDistance(Rgb color, Rgb reference);

// The code of the palette entry nearest to `colour`, over the 8 normal
// entries or all 16. Ties resolve exactly as a search that keeps its running
// best distance as a 32-bit float would resolve them.
ColorCode NearestZXColor(Rgb color, bool withBright);

// NearestZXColor over all 16 entries for a run of colours, e.g. a row.
void NearestZXColors(const Rgb* colors, int count, ColorCode* codes);

}  // namespace quib
