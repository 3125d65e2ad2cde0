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
class BackgroundDialog : public ToolDialog {
    Q_OBJECT
public:
    // Client heights: the swatch and "OK" for a single file, the whole
    // design area with the batch buttons for several.
    static constexpr int kOneFileHeight = 57;
    static constexpr int kSeveralFilesHeight = 129;

    explicit BackgroundDialog(QWidget* parent);

    // Shows the dialog modally over these two settings and returns its
    // result; both hold the user's answer when it returns.
    int ask(Background& background, BatchBackground& batchBackground);

    // Offers the three "For all pictures:" buttons only for several files.
    void arrange(bool severalFiles);
    // "All Auto" is set to show, whether or not the dialog is on screen.
    bool offersBatchChoices() const;

    void updateSwatch();

    SwatchShape* swatch;
    MnemonicLabel* swatchLabel;
    QPushButton* okButton;
    QPushButton* allBlackButton;
    QPushButton* allWhiteButton;
    QPushButton* allAutoButton;
    QLabel* forAllLabel;
    QFrame* separator;
    QPushButton* cancelAllButton;

signals:
    // The swatch now shows this background: on show and on every toggle.
    void swatchChanged(Background background);

protected:
    QPushButton* firstAnswer() const override { return okButton; }
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void okClicked() { answer(BatchBackground::Ask, 1); }
    void allBlackClicked() { answer(BatchBackground::AllBlack, 1); }
    void allWhiteClicked() { answer(BatchBackground::AllWhite, 1); }
    void allAutoClicked() { answer(BatchBackground::AllAuto, 1); }
    void cancelAllClicked() { answer(BatchBackground::Ask, 3); }
    void toggleBackground();

    // The batch choice is in place before the modal loop ends.
    void answer(BatchBackground choice, int result);

    // The settings of the question under way, bound by ask; null outside a
    // question, when the swatch and the buttons change nothing.
    Background* background_ = nullptr;
    BatchBackground* batchBackground_ = nullptr;
};

}  // namespace quib
