#include "ui/ToolDialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "ui/FormFont.h"
#include "ui/WindowPlacement.h"

namespace quib {

ToolDialog::ToolDialog(QWidget* parent, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setFont(FormFont());
    setModal(true);
    setClientHeight(clientHeight);
}

void ToolDialog::setClientHeight(int height) {
    setFixedSize(kClientWidth, height);
}

void ToolDialog::setVisible(bool visible) {
    if (visible) {
        if (parentWidget()) CentreOver(*this, *parentWidget()->window());
        firstAnswer()->setFocus();
    }
    QDialog::setVisible(visible);
}

QPushButton* ToolDialog::addButton(QWidget* parent, const QString& caption, const QRect& bounds) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(bounds);
    return button;
}

void ToolDialog::keyPressEvent(QKeyEvent* event) {
    // No button is a cancel button, so Esc must not end the dialog.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace quib
