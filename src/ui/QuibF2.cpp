/*
 * Asks for one picture's main background with a swatch that toggles between black and white on a
 * click, the C key or the underlined label. Ask binds a bool and a BatchBackground by pointer for
 * the length of its modal loop. Every toggle writes through the bool, and each button writes the
 * batch choice before ending the loop with code 1, or 3 for Cancel All. arrange shows the three
 * batch buttons and the full height only for several files.
 */
#include "ui/QuibF2.h"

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

void SetGlyph(QPushButton* button, const QImage& glyph) {
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    button->setIconSize(glyph.size());
}

}  // namespace

TFormQF2::TFormQF2(QWidget* parent) : ToolDialog(parent, kSeveralFilesHeight) {
    setWindowTitle(QStringLiteral("Main background color"));
    Shape1 = new SwatchShape(QColor(111, 111, 111), this);
    Shape1->setGeometry(72, 10, 65, 41);
    Label1 = new MnemonicLabel(QStringLiteral("&Click to change:"), this);
    Label1->setGeometry(8, 18, 65, 26);
    BitBtn1 = addButton(this, QStringLiteral("OK"), {200, 20, 81, 25});
    BitBtn2 = addButton(this, QStringLiteral("  All Black"), {8, 96, 89, 25});
    BitBtn3 = addButton(this, QStringLiteral("  All White"), {104, 96, 89, 25});
    BitBtn4 = addButton(this, QStringLiteral("All Auto"), {200, 96, 81, 25});
    Label2 = new QLabel(QStringLiteral("For all pictures:"), this);
    Label2->move(8, 74);
    Label2->adjustSize();
    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(8, 66, 140, 2);
    BitBtn5 = addButton(this, QStringLiteral("Cancel All"), {200, 52, 81, 25});

    SetGlyph(BitBtn2, ButtonGlyph(qRgb(112, 112, 112), qRgb(0, 0, 0), qRgb(255, 255, 255)));
    SetGlyph(BitBtn3, ButtonGlyph(qRgb(85, 85, 85), qRgb(255, 255, 255), qRgb(0, 0, 0)));

    // Tab runs OK, Cancel All, then the three batch buttons left to right, whatever order they
    // were created in.
    setTabOrder(BitBtn1, BitBtn5);
    setTabOrder(BitBtn5, BitBtn2);
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn4);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormQF2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormQF2::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormQF2::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormQF2::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormQF2::BitBtn5Click);
    connect(Label1, &MnemonicLabel::clicked, this, &TFormQF2::Label1Click);
    connect(Shape1, &SwatchShape::mouseDown, this, &TFormQF2::Shape1MouseDown);
}

int TFormQF2::Ask(bool& blackBackground, BatchBackground& batchBackground) {
    blackBackground_ = &blackBackground;
    batchBackground_ = &batchBackground;
    const int result = exec();
    // Unbound again after the loop; UpdateSwatch and the toggle dereference these pointers, so
    // they need a showing through Ask, which binds them first.
    blackBackground_ = nullptr;
    batchBackground_ = nullptr;
    return result;
}

void TFormQF2::arrange(bool severalFiles) {
    BitBtn2->setVisible(severalFiles);
    BitBtn3->setVisible(severalFiles);
    BitBtn4->setVisible(severalFiles);
    setClientHeight(severalFiles ? kSeveralFilesHeight : kOneFileHeight);
}

bool TFormQF2::offersBatchChoices() const {
    // isHidden, not isVisible: the dialog itself is hidden between questions.
    return !BitBtn4->isHidden();
}

void TFormQF2::UpdateSwatch() {
    Shape1->setFill(*blackBackground_ ? Qt::black : Qt::white);
}

void TFormQF2::showEvent(QShowEvent* event) {
    ToolDialog::showEvent(event);
    UpdateSwatch();
}

void TFormQF2::keyPressEvent(QKeyEvent* event) {
    // The letter toggles with any modifiers held, and the key goes on to
    // the dialog's own handling.
    if (event->key() == Qt::Key_C) Label1Click();
    ToolDialog::keyPressEvent(event);
}

void TFormQF2::Label1Click() {
    *blackBackground_ = !*blackBackground_;
    UpdateSwatch();
}

void TFormQF2::answer(BatchBackground choice, int result) {
    *batchBackground_ = choice;
    done(result);
}

}  // namespace quib
