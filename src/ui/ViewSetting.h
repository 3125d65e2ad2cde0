#pragma once

#include "ui/WindowView.h"

namespace quib {

// The view the user chose last, kept between runs; Picture until one is chosen.
WindowView SavedView();
void SaveView(WindowView view);

}  // namespace quib
