#pragma once

#include "control/ConversionQuestions.h"
#include "ui/ToolDialog.h"

class QLabel;
class QPushButton;

namespace quib {

// The overwrite dialog: asks what to do about an output file that exists.
class OverwriteDialog : public ToolDialog {
    Q_OBJECT
public:
    explicit OverwriteDialog(QWidget* parent);

    // Shows the dialog modally about the file at outputPath and returns
    // the answer.
    OverwriteAnswer ask(const QString& outputPath);

    // Offers "Overwrite All" and "Cancel All" only for several files.
    void arrange(bool severalFiles);

    QWidget* buttonPanel;
    QPushButton* overwriteButton;
    QPushButton* setNewButton;
    QPushButton* cancelButton;
    QLabel* fileLabel;
    QPushButton* overwriteAllButton;
    QPushButton* cancelAllButton;

protected:
    QPushButton* firstAnswer() const override { return overwriteButton; }

private:
    // Client heights: one row of buttons for a single file, both rows (the
    // whole design area) for several.
    static constexpr int kOneFileHeight = 67;
    static constexpr int kSeveralFilesHeight = 97;

    // Names the output file in the "File: " line: its name without the
    // folder, shortened in the middle where it is too long, the whole path
    // as the line's tooltip.
    void nameFile(const QString& outputPath);

    OverwriteAnswer answer_ = OverwriteAnswer::Cancel;
};

}  // namespace quib
