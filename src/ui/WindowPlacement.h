#pragma once

class QWidget;

namespace quib {

// Puts the client area of `window` centred over the client area of `over`,
// keeping its size. Placed by its client area, a window lands at the same
// place on every showing, whether or not its frame is known yet.
void CentreOver(QWidget& window, const QWidget& over);

// Puts `window` beside `beside`, top edges level: on its right where the
// screen has room, else on its left, else against the screen's edge on the
// side with more room.
void PlaceBeside(QWidget& window, const QWidget& beside);

}  // namespace quib
