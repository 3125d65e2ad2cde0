#include "ui/WindowActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "ui/QtText.h"
#include "ui/WindowChoices.h"
#include "zx/NamedPalettes.h"

namespace quib {

WindowActions::WindowActions(QWidget* window) : QObject(window), window_(window) {
    openPictures_ = add(QStringLiteral("&Open pictures..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openPictures_, &QAction::triggered, this, &WindowActions::openPictures);
    openScreen_ = add(QStringLiteral("Open scr&een..."));
    connect(openScreen_, &QAction::triggered, this, &WindowActions::openScreen);
    saveScreen_ = add(QStringLiteral("&Save screen as..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveScreen_, &QAction::triggered, this, [this] { emit saveScreenAs(OutputKind::Screen); });
    saveView_ = add(QStringLiteral("Save &view as PNG..."));
    connect(saveView_, &QAction::triggered, this, &WindowActions::saveView);
    saveTape_ = add(QStringLiteral("Save as &tape..."));
    connect(saveTape_, &QAction::triggered, this, [this] { emit saveScreenAs(OutputKind::Tape); });
    saveSnapshot_ = add(QStringLiteral("Save as s&napshot..."));
    connect(saveSnapshot_, &QAction::triggered, this, [this] { emit saveScreenAs(OutputKind::Sna); });
    quit_ = add(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit_, &QAction::triggered, this, &WindowActions::quit);

    auto* views = new QActionGroup(this);
    auto addView = [&](const QString& text, int key, WindowView view) {
        QAction* action = addChoice(views, text, QKeySequence(Qt::CTRL | key));
        connect(action, &QAction::triggered, this, [this, view] { emit viewChosen(view); });
        return action;
    };
    pictureView_ = addView(QStringLiteral("&Picture"), Qt::Key_1, WindowView::Picture);
    screenView_ = addView(QStringLiteral("Sc&reen"), Qt::Key_2, WindowView::Screen);
    lostDetailView_ = addView(QStringLiteral("&Lost detail"), Qt::Key_3, WindowView::LostDetail);
    sideBySideView_ = addView(QStringLiteral("Side &by side"), Qt::Key_4, WindowView::SideBySide);
    lostDetailOverlay_ = addChoice(nullptr, QStringLiteral("Lost detail &over the screen"));
    connect(lostDetailOverlay_, &QAction::triggered, this, &WindowActions::lostDetailOverlayChosen);
    auto* zooms = new QActionGroup(this);
    for (int zoom = 1; zoom <= kMaxZoom; ++zoom) {
        QAction* action = addChoice(zooms, QStringLiteral("Zoom x&%1").arg(zoom));
        connect(action, &QAction::triggered, this, [this, zoom] { emit zoomChosen(zoom); });
        zooms_ << action;
    }
    zoomIn_ = add(QStringLiteral("Zoom &in"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= too: the same key as + without Shift on many keyboards.
    zoomIn_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn_, &QAction::triggered, this, [this] { stepZoom(1); });
    zoomOut_ = add(QStringLiteral("Zoom o&ut"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut_, &QAction::triggered, this, [this] { stepZoom(-1); });
    zoomReset_ = add(QStringLiteral("&Normal size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(zoomReset_, &QAction::triggered, this, [this] { emit zoomChosen(WindowChoices().zoom); });
    window_->installEventFilter(this);

    nextScreen_ = add(QStringLiteral("Ne&xt screen"), QKeySequence(Qt::Key_PageDown));
    connect(nextScreen_, &QAction::triggered, this, [this] { emit screenStepped(1); });
    previousScreen_ = add(QStringLiteral("Pre&vious screen"), QKeySequence(Qt::Key_PageUp));
    connect(previousScreen_, &QAction::triggered, this, [this] { emit screenStepped(-1); });
    showScreenStep(false, false);  // until a file of screens is shown

    auto* methods = new QActionGroup(this);
    exact_ = addChoice(methods, QStringLiteral("&Exact"));
    connect(exact_, &QAction::triggered, this,
            [this] { chooseConversion([](ConversionChoice& c) { c.quality = false; }); });
    quality_ = addChoice(methods, QStringLiteral("&Photo quality"));
    connect(quality_, &QAction::triggered, this,
            [this] { chooseConversion([](ConversionChoice& c) { c.quality = true; }); });
    // One of three, shown as such; under the exact conversion none of them
    // is ticked (the window unticks them, which an exclusive group allows).
    auto* ditherings = new QActionGroup(this);
    auto addDithering = [&](const QString& text, Dithering dithering) {
        QAction* action = addChoice(ditherings, text);
        connect(action, &QAction::triggered, this, [this, dithering] {
            ConversionChoice conversion = conversion_;
            conversion.dithering = dithering;
            emit conversionChosen(conversion);
        });
        return action;
    };
    noDithering_ = addDithering(QStringLiteral("&No dithering"), Dithering::None);
    orderedDithering_ = addDithering(QStringLiteral("&Ordered dithering"), Dithering::Ordered);
    diffusion_ = addDithering(QStringLiteral("Error &diffusion"), Dithering::Diffusion);

    auto* fits = new QActionGroup(this);
    auto addFit = [&](const QString& text, Fit fit) {
        QAction* action = addChoice(fits, text);
        connect(action, &QAction::triggered, this, [this, fit] { emit fitChosen(fit); });
        return action;
    };
    crop_ = addFit(QStringLiteral("&Crop to the screen"), Fit::Crop);
    scale_ = addFit(QStringLiteral("Scale to &fit"), Fit::Scale);
    fill_ = addFit(QStringLiteral("Scale to fi&ll"), Fit::Fill);

    // A palette read from a file ticks none of them.
    auto* palettes = new QActionGroup(this);
    for (const NamedPalette& named : NamedPalettes()) {
        QAction* action = addChoice(palettes, QLatin1Char('&') + PaletteTitle(named.name));
        connect(action, &QAction::triggered, this, [this, palette = named.palette] {
            ConversionChoice conversion = conversion_;
            conversion.palette = palette;
            emit conversionChosen(conversion);
        });
        palettes_.push_back({action, named.palette});
    }

    convertAgain_ = add(QStringLiteral("Convert a&gain"), QKeySequence(Qt::Key_F5));
    connect(convertAgain_, &QAction::triggered, this, &WindowActions::convertAgain);

    adjustments_ = add(QStringLiteral("Ad&justments..."));
    connect(adjustments_, &QAction::triggered, this, &WindowActions::adjustmentsWanted);

    manual_ = add(QStringLiteral("&Manual"), QKeySequence(Qt::Key_F1));
    connect(manual_, &QAction::triggered, this, &WindowActions::manualWanted);
    about_ = add(QStringLiteral("&About ") + ProgramTitle());
    connect(about_, &QAction::triggered, this, &WindowActions::aboutWanted);
}

QAction* WindowActions::add(const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        window_->addAction(action);
    }
    return action;
}

QAction* WindowActions::addChoice(QActionGroup* group, const QString& text, const QKeySequence& shortcut) {
    QAction* action = add(text, shortcut);
    action->setCheckable(true);
    if (group) group->addAction(action);
    return action;
}

void WindowActions::stepZoom(int step) {
    emit zoomChosen(std::clamp(zoom_ + step, 1, kMaxZoom));
}

bool WindowActions::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl with the mouse wheel zooms, one step a notch; a touchpad's small
    // moves add up to notches.
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!wheel->modifiers().testFlag(Qt::ControlModifier)) return false;
    constexpr int kNotch = 120;
    wheelTurn_ += wheel->angleDelta().y();
    const int notches = wheelTurn_ / kNotch;
    wheelTurn_ -= notches * kNotch;
    if (notches != 0) stepZoom(notches);
    return true;
}

void WindowActions::chooseConversion(void (*change)(ConversionChoice&)) {
    ConversionChoice conversion = conversion_;
    change(conversion);
    emit conversionChosen(conversion);
}

QMenuBar* WindowActions::buildMenuBar(QWidget* parent) {
    auto* bar = new QMenuBar(parent);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(openPictures_);
    fillScreenFiles(file);
    file->addSeparator();
    file->addAction(quit_);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    fillViewChoices(view);
    view->addSeparator();
    view->addActions({previousScreen_, nextScreen_});
    view->addSeparator();
    view->addActions({zoomIn_, zoomOut_, zoomReset_});
    view->addActions(zooms_);
    fillConversionMenu(bar->addMenu(QStringLiteral("&Conversion")));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(manual_);
    help->addAction(about_);
    for (QMenu* menu : bar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &WindowActions::menuOpening);
    return bar;
}

// The views, the conversion, then what the user can do with screens and
// views.
QMenu* WindowActions::buildContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    fillViewChoices(menu);
    menu->addSeparator();
    fillConversionMenu(menu->addMenu(QStringLiteral("&Conversion")));
    menu->addSeparator();
    fillScreenFiles(menu);
    connect(menu, &QMenu::aboutToShow, this, &WindowActions::menuOpening);
    return menu;
}

void WindowActions::fillViewChoices(QMenu* menu) {
    menu->addActions({pictureView_, screenView_, lostDetailView_, sideBySideView_, lostDetailOverlay_});
}

void WindowActions::fillConversionMenu(QMenu* menu) {
    menu->addActions({exact_, quality_});
    menu->addSeparator();
    menu->addActions({noDithering_, orderedDithering_, diffusion_});
    menu->addSeparator();
    menu->addActions({crop_, scale_, fill_});
    menu->addSeparator();
    QMenu* palettes = menu->addMenu(QStringLiteral("P&alette"));
    for (const auto& [action, palette] : palettes_) palettes->addAction(action);
    menu->addAction(adjustments_);
    menu->addAction(convertAgain_);
}

void WindowActions::fillScreenFiles(QMenu* menu) {
    menu->addActions({openScreen_, saveScreen_, saveView_, saveTape_, saveSnapshot_});
}

void WindowActions::showView(WindowView view, bool lostDetailOverlay, int zoom) {
    pictureView_->setChecked(view == WindowView::Picture);
    screenView_->setChecked(view == WindowView::Screen);
    lostDetailView_->setChecked(view == WindowView::LostDetail);
    sideBySideView_->setChecked(view == WindowView::SideBySide);
    lostDetailOverlay_->setEnabled(view == WindowView::SideBySide);
    lostDetailOverlay_->setChecked(lostDetailOverlay);
    zoom_ = zoom;
    for (int index = 0; index < zooms_.size(); ++index) zooms_[index]->setChecked(index + 1 == zoom);
}

void WindowActions::showConversion(const ConversionChoice& conversion, Fit fit) {
    conversion_ = conversion;
    exact_->setChecked(!conversion.quality);
    quality_->setChecked(conversion.quality);
    const std::pair<QAction*, Dithering> ditherings[] = {
        {noDithering_, Dithering::None}, {orderedDithering_, Dithering::Ordered}, {diffusion_, Dithering::Diffusion}};
    for (const auto& [action, dithering] : ditherings) {
        action->setEnabled(conversion.quality);
        action->setChecked(conversion.quality && conversion.dithering == dithering);
    }
    for (const auto& [action, palette] : palettes_) action->setChecked(palette == conversion.palette);
    crop_->setChecked(fit == Fit::Crop);
    scale_->setChecked(fit == Fit::Scale);
    fill_->setChecked(fit == Fit::Fill);
}

void WindowActions::showAvailability(bool idle, bool somethingShown, bool pictureFileShown) {
    openScreen_->setEnabled(idle);
    convertAgain_->setEnabled(idle && pictureFileShown);
    for (QAction* save : {saveScreen_, saveView_, saveTape_, saveSnapshot_}) save->setEnabled(idle && somethingShown);
}

void WindowActions::showScreenStep(bool previous, bool next) {
    previousScreen_->setEnabled(previous);
    nextScreen_->setEnabled(next);
}

}  // namespace quib
