/*
 * Builds the overwrite dialog's panel of five buttons and a file line, and ends the modal loop
 * with a fixed code per button: Overwrite 1, Cancel 2, Cancel All 3, Overwrite All 4, Set New 5.
 * arrange hides the two batch buttons and shortens the dialog for a single file.
 */
#include "ui/QuibF1.h"

#include <QLabel>
#include <QPushButton>

namespace quib {

TFormQF1::TFormQF1(QWidget* parent) : ToolDialog(parent, kSeveralFilesHeight) {
    // A placeholder title; the caller sets the real one before each showing.
    setWindowTitle(QStringLiteral("_"));
    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, kClientWidth, kSeveralFilesHeight);
    BitBtn1 = addButton(Panel1, QStringLiteral("Overwrite"), {16, 32, 81, 25});
    BitBtn2 = addButton(Panel1, QStringLiteral("Set New..."), {104, 32, 81, 25});
    BitBtn3 = addButton(Panel1, QStringLiteral("Cancel"), {192, 32, 81, 25});
    Label1 = new QLabel(QStringLiteral("_"), Panel1);
    Label1->move(24, 8);
    Label1->adjustSize();
    BitBtn4 = addButton(Panel1, QStringLiteral("Overwrite All"), {16, 64, 121, 25});
    BitBtn5 = addButton(Panel1, QStringLiteral("Cancel All"), {152, 64, 121, 25});

    connect(BitBtn1, &QPushButton::clicked, this, &TFormQF1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormQF1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormQF1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormQF1::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormQF1::BitBtn5Click);
}

void TFormQF1::arrange(bool severalFiles) {
    BitBtn4->setVisible(severalFiles);
    BitBtn5->setVisible(severalFiles);
    setClientHeight(severalFiles ? kSeveralFilesHeight : kOneFileHeight);
}

}  // namespace quib
