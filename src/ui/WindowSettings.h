#pragma once

#include "intake/PictureFit.h"
#include "ui/WindowView.h"
#include "zx/ScreenConversion.h"

namespace quib {

// The view the user chose last, kept between runs; Picture until one is chosen.
WindowView SavedView();
void SaveView(WindowView view);

// The conversion the user chose last in the window, kept between runs; the
// exact conversion until one is chosen.
ConversionChoice SavedConversion();
void SaveConversion(const ConversionChoice& conversion);

// The fit the user chose last in the window; crop until one is chosen.
Fit SavedFit();
void SaveFit(Fit fit);

}  // namespace quib
