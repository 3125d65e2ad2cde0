#pragma once

#include <QString>

#include "control/ConversionView.h"

namespace quib {

// The program's name as the window's captions and boxes show it.
inline QString ProgramTitle() {
    return QString::fromUtf8(kProgramTitle.data(), static_cast<qsizetype>(kProgramTitle.size()));
}

}  // namespace quib
