#include "zx/ZXColors.h"

#include <cmath>

#include "zx/ColorAdjustment.h"
#include "zx/PaletteSearch.h"

namespace quib {

using namespace color_adjustment;

int SquaredColorDistance(Rgb color, Rgb reference) {
    const Components a = ComponentsOf(color);
    const Adjustment adjustment = AdjustmentFor(a);
    const Components b = ComponentsOf(reference);
    const Components adjustedB = adjustment == Adjustment::DropWeak ? Apply(adjustment, b) : b;
    const Components adjustedA = Apply(adjustment, a);
    const int dr = adjustedA.red - adjustedB.red, dg = adjustedA.green - adjustedB.green,
              db = adjustedA.blue - adjustedB.blue;
    return dr * dr + dg * dg + db * db;
}

double ColorDistance(Rgb color, Rgb reference) {
    return std::sqrt(static_cast<double>(SquaredColorDistance(color, reference)));
}

ColorCode NearestZXColor(Rgb color, bool withBright) {
    return SearchPalette(Adjusted(color), withBright);
}

void NearestZXColors(const Rgb* colors, int count, ColorCode* codes) {
    SearchPaletteRow(colors, count, codes);
}

}  // namespace quib
