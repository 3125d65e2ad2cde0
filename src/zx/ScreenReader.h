#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "zx/ScreenGeometry.h"
#include "zx/ZXColors.h"

namespace quib {

// A screen as the Spectrum shows it: the colour code of every pixel, row by
// row, in both flash phases (FLASH cells swap ink and paper in the second),
// and the attributes it was read from.
struct SpectrumScreen {
    using Codes = std::array<ColorCode, kScreenWidth * kScreenHeight>;

    std::array<Codes, 2> phases;
    AttrMap attributes;

    ColorCode code(int phase, int x, int y) const { return phases[phase][kScreenWidth * y + x]; }
    bool hasFlash() const;
};

// Reads the 6912 bytes of a screen: the inverse of WriteScreen.
SpectrumScreen ReadScreen(std::span<const std::uint8_t, kScrFileSize> bytes);

// The screen bytes held by a .scr file's content: all of it when it is 6912
// bytes, what follows the header when it is 7040 bytes with a valid +3DOS
// header; nothing otherwise.
std::optional<std::span<const std::uint8_t, kScrFileSize>> ScreenBytesOf(std::span<const std::uint8_t> content);

}  // namespace quib
