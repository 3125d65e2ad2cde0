#pragma once

#include <cstdint>
#include <vector>

#include "zx/Dithering.h"

namespace quib {

// Improves a dithered area (`second` as ShowSecondColor gives it) for the
// eye. The screen and the picture are compared as seen from a little way
// off: both blurred by a Gaussian of sigma 1 px, colors as Tone, the
// difference summed in squares. Each step takes a change that lowers that
// difference: one pixel flipped to its cell's other color, or a cell given
// another pair of colors with its pixels re-spread. A few rounds over the
// whole area; same input, same result.
void ImproveDithering(CellArea& area, std::vector<std::uint8_t>& second);

}  // namespace quib
