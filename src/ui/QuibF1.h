#pragma once

#include "ui/ToolDialog.h"

class QLabel;
class QPushButton;

namespace quib {

// The overwrite dialog: asks what to do about an output file that exists.
// Its result is an OverwriteAnswer code.
class TFormQF1 : public ToolDialog {
    Q_OBJECT
public:
    // Client heights: one row of buttons for a single file, both rows (the
    // whole design area) for several.
    static constexpr int kOneFileHeight = 67;
    static constexpr int kSeveralFilesHeight = 97;

    explicit TFormQF1(QWidget* parent);

    // Offers "Overwrite All" and "Cancel All" only for several files.
    void arrange(bool severalFiles);

    QWidget* Panel1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QLabel* Label1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;

private:
    void BitBtn1Click() { done(1); }
    void BitBtn3Click() { done(2); }
    void BitBtn2Click() { done(5); }
    void BitBtn4Click() { done(4); }
    void BitBtn5Click() { done(3); }
};

}  // namespace quib
