#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Raster.h"
#include "zx/DisplayColors.h"
#include "zx/MulticolourScreen.h"

namespace quib {

// A multicolour screen's file: the bitmap in screen order, then its
// attribute rows top to bottom, one per band of lines. 8 x 1 cells make a
// .mlt (12,288 bytes), 8 x 2 an .ifl (9,216), 8 x 4 an .mc4 (7,680).
std::string MulticolourExtension(int cellHeight);
std::vector<std::uint8_t> EncodeMulticolourFile(const MulticolourScreen& screen);

// The screen in a file named `path`, told by its extension and its size
// together; none when the two do not name the same mode.
std::optional<MulticolourScreen> DecodeMulticolourFile(std::span<const std::uint8_t> file, std::string_view path);

// The palette entry (0-7, 8-15 bright) of each pixel, row by row, as a
// Spectrum running the display program shows the screen.
std::vector<std::uint8_t> MulticolourPaletteEntries(const MulticolourScreen& screen);

// The screen as a Spectrum running the display program shows it (the
// columns it cannot reach in their coarser cells), in the palette's
// colours, 256 x 192.
Raster MulticolourRaster(const MulticolourScreen& screen, const DisplayPalette& palette = kDefaultPalette);

}  // namespace quib
