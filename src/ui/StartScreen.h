#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace quib {

// What the start screen says: how to begin, or, while the first pictures
// are under way and a click on it asks to stop, that they are.
enum class StartScreenText { Directions, Working };

// The 512x384 picture the main window shows until the first picture loads:
// a grey field with a lighter rounded panel and its lines of text.
QImage DrawStartScreen(StartScreenText text = StartScreenText::Directions);

// The start screen drawn on a preview of `size`: as tall as the preview and
// never stretched, centred on the field, which fills the sides.
QImage StartScreenFor(QSize size, StartScreenText text);
// Where the start screen lies on a preview of `size`.
QRect StartScreenPlace(QSize size);

}  // namespace quib
