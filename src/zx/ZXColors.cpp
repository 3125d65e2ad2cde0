#include "zx/ZXColors.h"

#include <cmath>

#include "zx/ColourAdjustment.h"
#include "zx/PaletteSearch.h"

namespace quib {

using namespace colour_adjustment;

int SquaredColorDistance(Rgb colour, Rgb reference) {
    const Components a = ComponentsOf(colour);
    const Adjustment adjustment = AdjustmentFor(a);
    const Components b = ComponentsOf(reference);
    const Components adjustedB = adjustment == DropWeak ? Apply(adjustment, b) : b;
    const Components adjustedA = Apply(adjustment, a);
    const int dr = adjustedA.red - adjustedB.red, dg = adjustedA.green - adjustedB.green,
              db = adjustedA.blue - adjustedB.blue;
    return dr * dr + dg * dg + db * db;
}

double ColorDistance(Rgb colour, Rgb reference) {
    return std::sqrt(static_cast<double>(SquaredColorDistance(colour, reference)));
}

ColourCode NearestZXColor(Rgb colour, bool withBright) { return SearchPalette(Adjusted(colour), withBright); }

void NearestZXColors(const Rgb* colours, int count, ColourCode* codes) { SearchPaletteRow(colours, count, codes); }

}  // namespace quib
