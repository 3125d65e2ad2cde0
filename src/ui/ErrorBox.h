#pragma once

#include <QString>

class QWidget;

namespace quib {

// Reports an error the user cannot answer, in a modal box captioned with
// the program's title.
void ShowErrorBox(QWidget* parent, const QString& message);

// The same, leading with `headline` (what a person needs first; the detail
// alone when it is empty), then the file's path, shortened in its middle
// rather than broken across lines; `detail`, in the reader's or the
// system's own words, is behind the box's Details button.
void ShowErrorBox(QWidget* parent, const QString& headline, const QString& detail, const QString& path);

}  // namespace quib
