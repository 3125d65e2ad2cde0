#include "ui/ErrorBox.h"

#include <QMessageBox>

namespace quib {

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("QuibSCR"), message);
}

}  // namespace quib
