#pragma once

#include "platform/Raster.h"
#include "zx/ZXColors.h"

namespace quib {

// The colour a screen pixel of `code` is shown and exported in: each of the
// code's red, green and blue signals at 205, or 255 when bright. These are
// the usual rendering of a Spectrum's output, not the matching palette.
constexpr Rgb DisplayColor(ColorCode code) {
    const Rgb level = code & kBrightFlag ? 255 : 205;
    return (code & 2 ? level : 0) | (code & 4 ? level << 8 : 0) | (code & 1 ? level << 16 : 0);
}

}  // namespace quib
