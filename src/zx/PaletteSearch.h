#pragma once

// The search for the palette entry nearest to an adjusted colour.

#include "zx/ColorAdjustment.h"
#include "zx/ZXColors.h"

namespace quib {

ColorCode SearchPalette(const color_adjustment::Components& color, bool withBright);

// The codes of a run of raw colours, e.g. a row, over all 16 entries.
void SearchPaletteRow(const Rgb* colors, int count, ColorCode* codes);

}  // namespace quib
