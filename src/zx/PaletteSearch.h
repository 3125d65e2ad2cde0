#pragma once

// The search for the palette entry nearest to an adjusted colour.

#include "zx/ColourAdjustment.h"
#include "zx/ZXColors.h"

namespace quib {

ColourCode SearchPalette(const colour_adjustment::Components& colour, bool withBright);

// The codes of a run of raw colours, e.g. a row, over all 16 entries.
void SearchPaletteRow(const Rgb* colours, int count, ColourCode* codes);

}  // namespace quib
