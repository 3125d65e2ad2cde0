#pragma once

#include <QString>

class QWidget;

namespace quib {

// Reports an error the user cannot answer, in a modal box captioned with
// the program's title.
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace quib
