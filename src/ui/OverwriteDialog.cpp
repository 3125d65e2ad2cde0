#include "ui/OverwriteDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace quib {

OverwriteDialog::OverwriteDialog(QWidget* parent) : ToolDialog(parent, kSeveralFilesHeight) {
    setWindowTitle(QStringLiteral("_"));
    buttonPanel = new QWidget(this);
    buttonPanel->setGeometry(0, 0, kClientWidth, kSeveralFilesHeight);
    overwriteButton = addButton(buttonPanel, QStringLiteral("Overwrite"), {16, 32, 81, 25});
    setNewButton = addButton(buttonPanel, QStringLiteral("Set New..."), {104, 32, 81, 25});
    cancelButton = addButton(buttonPanel, QStringLiteral("Cancel"), {192, 32, 81, 25});
    fileLabel = new QLabel(QStringLiteral("_"), buttonPanel);
    fileLabel->move(24, 8);
    fileLabel->adjustSize();
    overwriteAllButton = addButton(buttonPanel, QStringLiteral("Overwrite All"), {16, 64, 121, 25});
    cancelAllButton = addButton(buttonPanel, QStringLiteral("Cancel All"), {152, 64, 121, 25});

    connect(overwriteButton, &QPushButton::clicked, this, &OverwriteDialog::overwriteClicked);
    connect(setNewButton, &QPushButton::clicked, this, &OverwriteDialog::setNewClicked);
    connect(cancelButton, &QPushButton::clicked, this, &OverwriteDialog::cancelClicked);
    connect(overwriteAllButton, &QPushButton::clicked, this, &OverwriteDialog::overwriteAllClicked);
    connect(cancelAllButton, &QPushButton::clicked, this, &OverwriteDialog::cancelAllClicked);
}

void OverwriteDialog::nameFile(const QString& outputPath) {
    const QString prefix = QStringLiteral("File: ");
    // The line may run to the dialog's right margin.
    const int room = kClientWidth - 2 * fileLabel->x() - fileLabel->fontMetrics().horizontalAdvance(prefix);
    const QString name = QFileInfo(outputPath).fileName();
    fileLabel->setText(prefix + fileLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    fileLabel->setToolTip(QFileInfo(outputPath).absoluteFilePath());
    fileLabel->adjustSize();
}

void OverwriteDialog::arrange(bool severalFiles) {
    overwriteAllButton->setVisible(severalFiles);
    cancelAllButton->setVisible(severalFiles);
    setClientHeight(severalFiles ? kSeveralFilesHeight : kOneFileHeight);
}

}  // namespace quib
