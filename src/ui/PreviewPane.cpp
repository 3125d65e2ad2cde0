/*
 * Drives the window's preview canvas. fitTo sizes it from view and zoom, placeStartScreen keeps
 * the start screen and its link in scale, and showView draws the chosen view from images_ with a
 * lost-detail note. A 320 ms timer flips the FLASH phase and redraws only when the shown view
 * flashes. The progress bar and link are children of the canvas, so they move with it.
 */
#include "ui/PreviewPane.h"

#include <QProgressBar>
#include <QTimer>

#include "ui/ClickLabel.h"
#include "ui/PictureView.h"
#include "zx/ScreenGeometry.h"

namespace quib {

PreviewPane::PreviewPane(QWidget& window, WindowView view, int zoom)
    : QObject(&window), canvas_(new PictureView(&window)),
      homePageLink_(new ClickLabel(QStringLiteral(QUIB_HOME_PAGE), canvas_)), progressBar_(new QProgressBar(canvas_)),
      flashTimer_(new QTimer(this)), view_(view), zoom_(zoom) {
    canvas_->setObjectName(QStringLiteral("preview"));
    canvas_->setFixedSize(512, 384);
    connect(canvas_, &PictureView::clicked, this, &PreviewPane::clicked);

    homePageLink_->setObjectName(QStringLiteral("homePageLink"));
    homePageLink_->adjustSize();
    QPalette linkPalette = homePageLink_->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 128, 128));
    homePageLink_->setPalette(linkPalette);
    homePageLink_->setCursor(Qt::PointingHandCursor);
    connect(homePageLink_, &ClickLabel::clicked, this, &PreviewPane::homePageClicked);

    flashTimer_->setObjectName(QStringLiteral("flashTimer"));
    flashTimer_->setInterval(320);
    connect(flashTimer_, &QTimer::timeout, this, &PreviewPane::flashTick);
    flashTimer_->start();

    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setGeometry(344, 352, 153, 17);
    progressBar_->setRange(0, 191);
    progressBar_->setTextVisible(false);
    progressBar_->hide();
    placeStartScreen();
}

// The start screen and its link keep their look and places at every size.
void PreviewPane::placeStartScreen() {
    const QRect place = StartScreenPlace(canvas_->size());
    // The link's design place on a 512 by 384 start screen is scaled to the actual place: for a
    // place of 1024 by 768 at the origin it lands at (420, 640).
    homePageLink_->move(place.topLeft() + QPoint(place.width() * 210 / 512, place.height() * 320 / 384));
    if (images_.empty()) canvas_->setImage(StartScreenFor(canvas_->size(), startText_));
}

void PreviewPane::showStartScreen(StartScreenText text) {
    if (text == startText_) return;
    startText_ = text;
    placeStartScreen();
}

bool PreviewPane::fitTo(QSize room) {
    // Side by side, the preview is twice as wide.
    const int screens = view_ == WindowView::SideBySide ? 2 : 1;
    int zoom = zoom_;
    while (zoom > 1 && (screens * kScreenWidth * zoom > room.width() || kScreenHeight * zoom > room.height())) --zoom;
    const QSize size(screens * kScreenWidth * zoom, kScreenHeight * zoom);
    if (canvas_->size() == size) return false;
    canvas_->setFixedSize(size);
    // The progress bar keeps its place in it.
    progressBar_->move(size.width() - 168, size.height() - 32);
    placeStartScreen();
    return true;
}

void PreviewPane::showView() {
    if (images_.empty()) return;
    canvas_->setImage(images_.image(view_, flashPhase_));
    QString note;
    const bool showsLostDetail =
        view_ == WindowView::LostDetail || (view_ == WindowView::SideBySide && images_.lostDetailOverlay());
    if (showsLostDetail && images_.showsScreenFile()) {
        note = QStringLiteral("Lost detail: none (a screen file, not a picture)");
    } else if (showsLostDetail) {
        const LostDetail& lost = images_.lostDetail();
        // The singular word is used only for exactly 1, so 1 cell and 3 pixels read "1 cell, 3
        // pixels".
        note = QStringLiteral("Lost detail: %1 %2, %3 %4")
                   .arg(lost.cells)
                   .arg(lost.cells == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
                   .arg(lost.pixels)
                   .arg(lost.pixels == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels"));
    }
    // An empty note clears any note left from a view that had one.
    canvas_->setNote(note);
}

void PreviewPane::followBackground(Background background) {
    images_.setBackground(background);
    // Only the screen views are redrawn; in the Picture view the new background is just stored.
    if (view_ != WindowView::Picture) showView();
}

void PreviewPane::flashTick() {
    if (images_.empty() || !images_.flashes(view_)) return;
    flashPhase_ = !flashPhase_;
    showView();
}

void PreviewPane::showProgress(int slot) {
    progressBar_->setValue(slot);
    progressBar_->show();
    // repaint, unlike update, paints at once, so the bar advances even while the caller keeps the
    // event loop busy.
    progressBar_->repaint();
}

void PreviewPane::hideProgress() {
    progressBar_->hide();
}

void PreviewPane::hideHomePageLink() {
    homePageLink_->hide();
}

}  // namespace quib
