#pragma once

#include "control/Session.h"
#include "ui/ToolDialog.h"

class QFrame;
class QLabel;
class QPushButton;

namespace quib {

class MnemonicLabel;
class SwatchShape;

// The background dialog: shows the current picture's main background as a
// swatch the user may flip, and in a batch lets the user fix the choice for
// all remaining pictures. Its result is a BackgroundAnswer code.
class TFormQF2 : public ToolDialog {
    Q_OBJECT
public:
    // Client heights: the swatch and "OK" for a single file, the whole
    // design area with the batch buttons for several.
    static constexpr int kOneFileHeight = 57;
    static constexpr int kSeveralFilesHeight = 129;

    explicit TFormQF2(QWidget* parent);

    // Shows the dialog modally over these two settings and returns its
    // result; both hold the user's answer when it returns.
    int Ask(bool& blackBackground, BatchBackground& batchBackground);

    // Offers the three "For all pictures:" buttons only for several files.
    void arrange(bool severalFiles);
    // "All Auto" is set to show, whether or not the dialog is on screen.
    bool offersBatchChoices() const;

    void UpdateSwatch();

    SwatchShape* Shape1;
    MnemonicLabel* Label1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QLabel* Label2;
    QFrame* Bevel1;
    QPushButton* BitBtn5;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BitBtn1Click() { answer(BatchBackground::Ask, 1); }
    void BitBtn2Click() { answer(BatchBackground::AllBlack, 1); }
    void BitBtn3Click() { answer(BatchBackground::AllWhite, 1); }
    void BitBtn4Click() { answer(BatchBackground::AllAuto, 1); }
    void BitBtn5Click() { answer(BatchBackground::Ask, 3); }
    void Label1Click();
    void Shape1MouseDown() { Label1Click(); }

    // The batch choice is in place before the modal loop ends.
    void answer(BatchBackground choice, int result);

    // The settings of the question under way, bound by Ask.
    bool* blackBackground_ = nullptr;
    BatchBackground* batchBackground_ = nullptr;
};

}  // namespace quib
