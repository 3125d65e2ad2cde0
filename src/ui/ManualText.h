#pragma once

class QWidget;

namespace quib {

// Has the desktop's help viewer show the program's manual page; where the
// desktop has none, or it fails, shows it with ShowManualText. The window
// is not kept waiting for the viewer.
void OpenManual(QWidget* parent);

// Shows the program's manual page as plain text in a window of its own over
// `parent`; where the page is not installed, the program's usage text.
void ShowManualText(QWidget* parent);

}  // namespace quib
