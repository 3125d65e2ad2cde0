#include "ui/BackgroundDialog.h"

#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "ui/ButtonGlyph.h"
#include "ui/MnemonicLabel.h"
#include "ui/SwatchShape.h"

namespace quib {
namespace {

struct ButtonAnswer {
    QPushButton* button;
    BatchBackground batch;
    BackgroundAnswer answer;
};

void SetGlyph(QPushButton* button, const QImage& glyph) {
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    button->setIconSize(glyph.size());
}

}  // namespace

BackgroundDialog::BackgroundDialog(QWidget* parent) : ToolDialog(parent, kSeveralFilesHeight) {
    setWindowTitle(QStringLiteral("Main background color"));
    swatch = new SwatchShape(QColor(111, 111, 111), this);
    swatch->setGeometry(72, 10, 65, 41);
    swatchLabel = new MnemonicLabel(QStringLiteral("&Click to change:"), this);
    swatchLabel->setGeometry(8, 18, 65, 26);
    okButton = addButton(this, QStringLiteral("&OK"), {200, 20, 81, 25});
    allBlackButton = addButton(this, QStringLiteral("  All &Black"), {8, 96, 89, 25});
    allWhiteButton = addButton(this, QStringLiteral("  All &White"), {104, 96, 89, 25});
    allAutoButton = addButton(this, QStringLiteral("All &Auto"), {200, 96, 81, 25});
    forAllLabel = new QLabel(QStringLiteral("For all pictures:"), this);
    forAllLabel->move(8, 74);
    forAllLabel->adjustSize();
    separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    separator->setGeometry(8, 66, 140, 2);
    cancelAllButton = addButton(this, QStringLiteral("Cance&l All"), {200, 52, 81, 25});

    SetGlyph(allBlackButton, ButtonGlyph(qRgb(112, 112, 112), qRgb(0, 0, 0), qRgb(255, 255, 255)));
    SetGlyph(allWhiteButton, ButtonGlyph(qRgb(85, 85, 85), qRgb(255, 255, 255), qRgb(0, 0, 0)));

    setTabOrder(okButton, cancelAllButton);
    setTabOrder(cancelAllButton, allBlackButton);
    setTabOrder(allBlackButton, allWhiteButton);
    setTabOrder(allWhiteButton, allAutoButton);

    const ButtonAnswer answers[] = {{okButton, BatchBackground::Ask, BackgroundAnswer::Go},
                                    {allBlackButton, BatchBackground::AllBlack, BackgroundAnswer::Go},
                                    {allWhiteButton, BatchBackground::AllWhite, BackgroundAnswer::Go},
                                    {allAutoButton, BatchBackground::AllAuto, BackgroundAnswer::Go},
                                    {cancelAllButton, BatchBackground::Ask, BackgroundAnswer::CancelAll}};
    for (const ButtonAnswer& a : answers)
        connect(a.button, &QPushButton::clicked, this, [this, a] { answer(a.batch, a.answer); });
    connect(swatchLabel, &MnemonicLabel::clicked, this, &BackgroundDialog::toggleBackground);
    connect(swatch, &SwatchShape::mouseDown, this, &BackgroundDialog::toggleBackground);
}

BackgroundAnswer BackgroundDialog::ask(Background& background, BatchBackground& batchBackground) {
    background_ = &background;
    batchBackground_ = &batchBackground;
    // Unless a button answers, the dialog was shut by its close box.
    answer_ = BackgroundAnswer::Closed;
    exec();
    background_ = nullptr;
    batchBackground_ = nullptr;
    return answer_;
}

void BackgroundDialog::arrange(bool severalFiles) {
    allBlackButton->setVisible(severalFiles);
    allWhiteButton->setVisible(severalFiles);
    allAutoButton->setVisible(severalFiles);
    setClientHeight(severalFiles ? kSeveralFilesHeight : kOneFileHeight);
}

bool BackgroundDialog::offersBatchChoices() const {
    // isHidden, not isVisible: the dialog itself is hidden between questions.
    return !allAutoButton->isHidden();
}

void BackgroundDialog::updateSwatch() {
    if (!background_) return;
    swatch->setFill(*background_ == Background::Black ? Qt::black : Qt::white);
    emit swatchChanged(*background_);
}

void BackgroundDialog::showEvent(QShowEvent* event) {
    ToolDialog::showEvent(event);
    updateSwatch();
}

void BackgroundDialog::keyPressEvent(QKeyEvent* event) {
    // The letter toggles with any modifiers held, and the key goes on to
    // the dialog's own handling.
    if (event->key() == Qt::Key_C) toggleBackground();
    ToolDialog::keyPressEvent(event);
}

void BackgroundDialog::toggleBackground() {
    if (!background_) return;
    *background_ = *background_ == Background::Black ? Background::White : Background::Black;
    updateSwatch();
}

void BackgroundDialog::answer(BatchBackground choice, BackgroundAnswer answer) {
    if (batchBackground_) *batchBackground_ = choice;
    answer_ = answer;
    accept();
}

}  // namespace quib
