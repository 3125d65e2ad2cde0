#pragma once

#include <QObject>
#include <QSize>

#include "ui/StartScreen.h"
#include "ui/ViewImages.h"
#include "ui/WindowView.h"

class QProgressBar;
class QTimer;
class QWidget;

namespace quib {

class ClickLabel;
class PictureView;

// The window's preview: the view chosen of the picture or screen shown
// last, each screen pixel as zoom x zoom window pixels; FLASH alternates
// on it, and the start screen's link and the progress bar sit on it.
class PreviewPane : public QObject {
    Q_OBJECT
public:
    PreviewPane(QWidget& window, WindowView view, int zoom);

    // The widget the window lays out.
    PictureView* widget() const { return canvas_; }
    ViewImages& images() { return images_; }

    WindowView view() const { return view_; }
    int zoom() const { return zoom_; }
    void setView(WindowView view) { view_ = view; }
    void setZoom(int zoom) { zoom_ = zoom; }
    // Sizes the preview for the view and zoom, the zoom lowered until it
    // fits `room`; true when its size changed.
    bool fitTo(QSize room);
    // Shows the view's image and its note; the start screen stays until
    // there is something to show.
    void showView();
    // The screen views show `background`, while it is being weighed.
    void followBackground(Background background);

    // Until there is something to show, the start screen says `text`.
    void showStartScreen(StartScreenText text);

    void showProgress(int slot);
    void hideProgress();
    void hideHomePageLink();

signals:
    void clicked();
    void homePageClicked();

private:
    void flashTick();
    void placeStartScreen();

    PictureView* canvas_;
    ClickLabel* homePageLink_;
    QProgressBar* progressBar_;
    QTimer* flashTimer_;
    ViewImages images_;
    WindowView view_;
    int zoom_;
    StartScreenText startText_ = StartScreenText::Directions;
    bool flashPhase_ = false;  // carries over from one flash pair to the next
};

}  // namespace quib
