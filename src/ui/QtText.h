#pragma once

#include <QString>
#include <string_view>

#include "control/ConversionView.h"

namespace quib {

// The core's texts (UTF-8) as the window shows them.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The program's name as the window's captions and boxes show it.
inline QString ProgramTitle() {
    return ToQString(kProgramTitle);
}

// A palette's name as a menu shows it: "fuse" is "Fuse".
inline QString PaletteTitle(std::string_view name) {
    QString title = ToQString(name);
    if (!title.isEmpty()) title[0] = title[0].toUpper();
    return title;
}

}  // namespace quib
