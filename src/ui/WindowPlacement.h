#pragma once

class QWidget;

namespace quib {

// Puts the client area of `window` centred over the client area of `over`,
// keeping its size. Placed by its client area, a window lands at the same
// place on every showing, whether or not its frame is known yet.
void CentreOver(QWidget& window, const QWidget& over);

}  // namespace quib
