#pragma once

class QWidget;

namespace quib {

// Shows the program's manual page as plain text in a window of its own over
// `parent`; where the page is not installed, the program's usage text.
void ShowManualText(QWidget* parent);

}  // namespace quib
