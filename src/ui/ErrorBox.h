#pragma once

#include <QString>

class QWidget;

namespace quib {

// Reports an error the user cannot answer, in a modal box captioned with
// the program's title.
void ShowErrorBox(QWidget* parent, const QString& message);

// The same, leading with `headline` (what a person needs first; the detail
// alone when it is empty), then `detail` and the file's path on a line of
// its own, shortened in its middle rather than broken across lines.
void ShowErrorBox(QWidget* parent, const QString& headline, const QString& detail, const QString& path);

}  // namespace quib
