#pragma once

#include <QImage>

namespace quib {

// The 512x384 picture the main window shows until the first picture loads:
// a grey field with a lighter rounded panel and three lines of directions.
QImage DrawStartScreen();

}  // namespace quib
