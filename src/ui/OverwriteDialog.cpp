/*
 * Asks modally what to do about an output file that already exists. The constructor lays five
 * buttons on one panel and wires each to store its OverwriteAnswer in answer_ and accept. ask
 * names the file, presets Cancel, runs the modal loop and then returns whatever answer_ holds.
 * arrange shows or hides the two batch buttons and sets the client height to match.
 */
#include "ui/OverwriteDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <utility>

namespace quib {

OverwriteDialog::OverwriteDialog(QWidget* parent) : ToolDialog(parent, kSeveralFilesHeight) {
    // A placeholder title; ask sets the real one before each showing.
    setWindowTitle(QStringLiteral("_"));
    buttonPanel = new QWidget(this);
    buttonPanel->setGeometry(0, 0, kClientWidth, kSeveralFilesHeight);
    overwriteButton = addButton(buttonPanel, QStringLiteral("&Overwrite"), {16, 32, 81, 25});
    setNewButton = addButton(buttonPanel, QStringLiteral("&Set New..."), {104, 32, 81, 25});
    cancelButton = addButton(buttonPanel, QStringLiteral("&Cancel"), {192, 32, 81, 25});
    fileLabel = new QLabel(QStringLiteral("_"), buttonPanel);
    fileLabel->move(24, 8);
    fileLabel->adjustSize();
    overwriteAllButton = addButton(buttonPanel, QStringLiteral("Overwrite &All"), {16, 64, 121, 25});
    cancelAllButton = addButton(buttonPanel, QStringLiteral("Cance&l All"), {152, 64, 121, 25});

    const std::pair<QPushButton*, OverwriteAnswer> answers[] = {{overwriteButton, OverwriteAnswer::Overwrite},
                                                                {setNewButton, OverwriteAnswer::SetNew},
                                                                {cancelButton, OverwriteAnswer::Cancel},
                                                                {overwriteAllButton, OverwriteAnswer::OverwriteAll},
                                                                {cancelAllButton, OverwriteAnswer::CancelAll}};
    // The answer is copied into each lambda, so every button keeps its own value after the array
    // goes out of scope.
    for (const auto& [button, answer] : answers)
        connect(button, &QPushButton::clicked, this, [this, answer = answer] {
            answer_ = answer;
            accept();
        });
}

OverwriteAnswer OverwriteDialog::ask(const QString& outputPath) {
    setWindowTitle(QStringLiteral("Output file exists"));
    nameFile(outputPath);
    buttonPanel->setVisible(true);
    // Unless a button answers, the dialog was shut by its close box.
    answer_ = OverwriteAnswer::Cancel;
    exec();
    return answer_;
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
