#pragma once

#include "control/ConversionQuestions.h"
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
// all remaining pictures.
class BackgroundDialog : public ToolDialog {
    Q_OBJECT
public:
    explicit BackgroundDialog(QWidget* parent);

    // Shows the dialog modally over these two settings and returns the
    // answer; both settings hold the user's choice when it returns.
    BackgroundAnswer ask(Background& background, BatchBackground& batchBackground);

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
    // Client heights: the swatch and "OK" for a single file, the whole
    // design area with the batch buttons for several.
    static constexpr int kOneFileHeight = 57;
    static constexpr int kSeveralFilesHeight = 129;

    void toggleBackground();

    // The batch choice is in place before the modal loop ends.
    void answer(BatchBackground choice, BackgroundAnswer answer);

    // The settings of the question under way, bound by ask; null outside a
    // question, when the swatch and the buttons change nothing.
    Background* background_ = nullptr;
    BatchBackground* batchBackground_ = nullptr;
    BackgroundAnswer answer_ = BackgroundAnswer::Closed;
};

}  // namespace quib
