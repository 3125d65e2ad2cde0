#pragma once

#include <QFont>

namespace quib {

// The face every window of the program is set in: "MS Sans Serif" at 11
// pixels. Where that face is missing, the system substitutes its own sans.
QFont FormFont();

}  // namespace quib
