#pragma once

#include "intake/PictureFit.h"
#include "ui/WindowView.h"
#include "zx/ScreenConversion.h"

namespace quib {

// The view the user chose last, kept between runs; Picture until one is chosen.
WindowView SavedView();
void SaveView(WindowView view);

// How many window pixels a screen pixel takes, 1 to kMaxZoom; 2 until one
// is chosen.
inline constexpr int kMaxZoom = 4;
int SavedZoom();
void SaveZoom(int zoom);

// The conversion the user chose last in the window, kept between runs; the
// exact conversion until one is chosen.
ConversionChoice SavedConversion();
void SaveConversion(const ConversionChoice& conversion);

// The fit the user chose last in the window; crop until one is chosen.
Fit SavedFit();
void SaveFit(Fit fit);

}  // namespace quib
