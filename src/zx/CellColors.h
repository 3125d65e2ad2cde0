#pragma once

// The choice of a cell's brightness and two colors for the quality
// conversion, from the cell's 64 pixels.

#include <array>

#include "platform/Raster.h"
#include "zx/Oklab.h"

namespace quib {

// Two palette entries (0-15) of the same brightness; one entry twice for a
// one-color cell.
struct CellColors {
    int first = 0, second = 0;

    bool operator==(const CellColors&) const = default;
};

// A color as gamma-encoded sRGB, each component 0-1: the space in which a
// dithered pattern's average is matched to the picture.
struct Srgb {
    float red, green, blue;
};

Srgb SrgbOf(Rgb color);

inline float SquaredDistance(const Srgb& p, const Srgb& q) {
    const float dr = p.red - q.red, dg = p.green - q.green, db = p.blue - q.blue;
    return dr * dr + dg * dg + db * db;
}

// The colour the screen shows for each palette entry (DisplayColor), in
// either space: what the choices and the dithering match the picture with.
const std::array<Oklab, 16>& PaletteInOklab();
const std::array<Srgb, 16>& PaletteInSrgb();

// A cell's pixels, row by row, in both spaces, one array per component so
// that the searches below run over 64 values at a time.
struct CellPixels {
    alignas(32) float L[64], a[64], b[64];
    alignas(32) float red[64], green[64], blue[64];

    void set(int i, const Oklab& oklab, const Srgb& srgb) {
        L[i] = oklab.L, a[i] = oklab.a, b[i] = oklab.b;
        red[i] = srgb.red, green[i] = srgb.green, blue[i] = srgb.blue;
    }
};

// Weight of the cell's average color against the sum of its per-pixel
// errors when the pixels are not dithered: enough that no cell drifts in
// color (greys do not turn blue), little enough that the split between the
// two colors follows the picture's detail.
inline constexpr float kAverageWeight = 0.12f;

// The error of showing each pixel in the nearer (Oklab) of the two colors:
// the sum of squared Oklab distances plus kAverageWeight x 64 x the squared
// sRGB distance between the cell's average and the average shown.
float SharpCellError(const CellPixels& pixels, CellColors colors);

// The colors with the least SharpCellError over both brightnesses and every
// pair; one color wins ties with two, and earlier entries win otherwise.
CellColors ChooseSharpCell(const CellPixels& pixels);

// The colors whose mixes (sRGB averages of the two) come closest to the
// cell's pixels: the least sum of squared distances from each pixel to the
// segment between the two colors. For dithered cells.
CellColors ChooseMixedCell(const CellPixels& pixels);

}  // namespace quib
