#pragma once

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

}  // namespace quib
