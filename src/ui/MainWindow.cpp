#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>
#include <iostream>
#include <utility>

#include "codecs/PngEncoder.h"
#include "control/CommandLine.h"
#include "control/ExportScreens.h"
#include "control/FailureWords.h"
#include "control/ScreenOutput.h"
#include "intake/LoadScreen.h"
#include "platform/OutputError.h"
#include "platform/OutputFile.h"
#include "platform/Paths.h"
#include "platform/PictureError.h"
#include "ui/AdjustmentsPanel.h"
#include "ui/BackgroundDialog.h"
#include "ui/ClickLabel.h"
#include "ui/ErrorBox.h"
#include "ui/FormFont.h"
#include "ui/ManualText.h"
#include "ui/OverwriteDialog.h"
#include "ui/PictureView.h"
#include "ui/StartScreen.h"
#include "ui/WindowActions.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSettings.h"

namespace quib {
namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Screen, tape and snapshot files among the paths when there is nothing
// else to convert.
std::vector<std::string> OnlyScreens(const std::vector<std::string>& paths) {
    std::vector<std::string> screens;
    for (const std::string& path : paths) {
        if (!HasScreenSourceExtension(path)) return {};
        screens.push_back(path);
    }
    return screens;
}

}  // namespace

MainWindow::MainWindow(Session& session, std::vector<std::string> programArguments,
                       PreparationWorker::Preparation preparation)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session), batch_(session, *this, *this, *this), programArguments_(std::move(programArguments)),
      worker_(this, std::move(preparation)) {
    setFont(FormFont());
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Quib.SCR"));

    preview = new PictureView(this);
    preview->setFixedSize(512, 384);
    preview->setImage(DrawStartScreen());
    connect(preview, &PictureView::clicked, this, &MainWindow::previewClicked);

    openDialog = new QFileDialog(this, QStringLiteral("Open picture"));
    openDialog->setOption(QFileDialog::DontUseNativeDialog);
    openDialog->setFileMode(QFileDialog::ExistingFiles);
    openDialog->setNameFilters({QStringLiteral("Pictures (BMP, GIF, PNG, JPEG) (*.bmp *.gif *.png *.jpg *.jpeg)"),
                                QStringLiteral("Spectrum screens (*.scr)"), QStringLiteral("All Files (*)")});

    homePageLink = new ClickLabel(QStringLiteral(QUIB_HOME_PAGE), preview);
    homePageLink->move(210, 320);
    homePageLink->adjustSize();
    QPalette linkPalette = homePageLink->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 128, 128));
    homePageLink->setPalette(linkPalette);
    homePageLink->setCursor(Qt::PointingHandCursor);
    connect(homePageLink, &ClickLabel::clicked, this, &MainWindow::openHomePage);

    flashTimer = new QTimer(this);
    flashTimer->setInterval(320);
    connect(flashTimer, &QTimer::timeout, this, &MainWindow::flashTick);
    flashTimer->start();

    progressBar = new QProgressBar(preview);
    progressBar->setGeometry(344, 352, 153, 17);
    progressBar->setRange(0, 191);
    progressBar->setTextVisible(false);
    progressBar->hide();

    saveDialog = new QFileDialog(this, QStringLiteral("Save .SCR"));
    saveDialog->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setNameFilter(QStringLiteral("ZX Spectrum Screen (.SCR) (*.scr)"));
    saveDialog->setDefaultSuffix(QStringLiteral("scr"));
    saveDialog->selectFile(QStringLiteral("export.scr"));

    queueTimer = new QTimer(this);
    queueTimer->setInterval(10);
    connect(queueTimer, &QTimer::timeout, this, [this] { batch_.tick(); });

    screenDialog = new QFileDialog(this, QStringLiteral("Open screen"));
    screenDialog->setOption(QFileDialog::DontUseNativeDialog);
    screenDialog->setFileMode(QFileDialog::ExistingFile);
    screenDialog->setNameFilters({QStringLiteral("Spectrum screens (*.scr)"),
                                  QStringLiteral("Spectrum tapes and snapshots (*.tap *.tzx *.sna *.z80 *.szx)"),
                                  QStringLiteral("All Files (*)")});

    saveViewDialog = new QFileDialog(this, QStringLiteral("Save view as PNG"));
    saveViewDialog->setOption(QFileDialog::DontUseNativeDialog);
    saveViewDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveViewDialog->setNameFilter(QStringLiteral("PNG pictures (*.png)"));
    saveViewDialog->setDefaultSuffix(QStringLiteral("png"));
    saveViewDialog->selectFile(QStringLiteral("view.png"));
    const auto saveDialog = [this](const QString& title, const QString& filter, const QString& name) {
        auto* dialog = new QFileDialog(this, title);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(filter);
        dialog->setDefaultSuffix(QFileInfo(name).suffix());
        dialog->selectFile(name);
        return dialog;
    };
    saveTapeDialog = saveDialog(QStringLiteral("Save as tape"), QStringLiteral("Spectrum tapes (*.tap)"),
                                QStringLiteral("screen.tap"));
    saveSnapshotDialog = saveDialog(QStringLiteral("Save as snapshot"),
                                    QStringLiteral("Spectrum snapshots (*.sna *.z80)"), QStringLiteral("screen.sna"));

    view_ = SavedView();
    actions_ = new WindowActions(this);
    adjustments_ = new AdjustmentsPanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menuBar_ = actions_->buildMenuBar(this);
    layout->setMenuBar(menuBar_);
    layout->addWidget(preview);
    contextMenu_ = actions_->buildContextMenu(this);
    connectActions();
    setView(view_);
    adjustSize();
    move(screen()->availableGeometry().center() - rect().center());

    overwriteDialog = new OverwriteDialog(this);
    backgroundDialog = new BackgroundDialog(this);
    // While the user weighs the background, the screen views show it.
    connect(backgroundDialog, &BackgroundDialog::swatchChanged, this, &MainWindow::followBackground);
}

void MainWindow::connectActions() {
    connect(actions_, &WindowActions::openPictures, this, &MainWindow::previewClicked);
    connect(actions_, &WindowActions::openScreen, this, &MainWindow::openScreen);
    connect(actions_, &WindowActions::saveView, this, &MainWindow::saveViewAsPng);
    connect(actions_, &WindowActions::saveScreenAs, this, &MainWindow::saveScreenAs);
    connect(actions_, &WindowActions::quit, this, &QWidget::close);
    connect(actions_, &WindowActions::viewChosen, this, &MainWindow::chooseView);
    connect(actions_, &WindowActions::lostDetailOverlayChosen, this, [this](bool overlay) {
        views_.setLostDetailOverlay(overlay);
        setView(view_);
    });
    connect(actions_, &WindowActions::zoomChosen, this, &MainWindow::chooseZoom);
    connect(actions_, &WindowActions::conversionChosen, this, &MainWindow::chooseConversion);
    connect(actions_, &WindowActions::fitChosen, this, &MainWindow::chooseFit);
    connect(actions_, &WindowActions::convertAgain, this, &MainWindow::convertAgain);
    connect(actions_, &WindowActions::adjustmentsWanted, this, [this] {
        adjustments_->show();
        adjustments_->raise();
    });
    connect(adjustments_, &AdjustmentsPanel::conversionChosen, this, &MainWindow::chooseConversion);
    connect(actions_, &WindowActions::manualWanted, this, &MainWindow::showManual);
    connect(actions_, &WindowActions::aboutWanted, this, &MainWindow::showAbout);
    connect(actions_, &WindowActions::menuOpening, this, &MainWindow::updateAvailability);
    showConversion();
}

void MainWindow::chooseFit(Fit fit) {
    session_.request.fit = fit;
    SaveFit(fit);
    showConversion();
    previewChoice();
}

void MainWindow::chooseConversion(const ConversionChoice& conversion) {
    session_.request.conversion = conversion;
    SaveConversion(conversion);
    showConversion();
    previewChoice();
}

void MainWindow::updateAvailability() {
    actions_->showAvailability(!batch_.working(), !views_.empty(), converted_.has_value());
}

void MainWindow::showConversion() {
    actions_->showConversion(session_.request.conversion, session_.request.fit);
    adjustments_->showChoice(session_.request.conversion);
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The command line may run a whole batch and close the window, so it is
    // read from the event loop, not from inside show().
    QTimer::singleShot(0, this, &MainWindow::readCommandLine);
}

void MainWindow::readCommandLine() {
    // Screens named are shown, as dropped ones are (the desktop opens a
    // screen so); pictures run as a command-line batch.
    if (!OnlyScreens(FileArguments(programArguments_)).empty()) {
        Session screens;
        ReadCommandLine(programArguments_, screens, kScreenFiles);
        if (!screens.queue.empty()) {
            showScreenFile(screens.queue.front());
            return;
        }
    }
    ranCommandLineBatch_ = NamesFiles(programArguments_);
    ProcessCommandLine(programArguments_, session_, batch_, *this, std::cerr);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The picture under way was written before this event could arrive;
    // nothing new starts once the window is closed.
    if (batch_.working()) batch_.CancelBatch();
    QWidget::closeEvent(event);
}

void MainWindow::previewClicked() {
    batch_.OpenPictures();
}

void MainWindow::openHomePage() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUIB_HOME_PAGE)));
}

void MainWindow::flashTick() {
    if (views_.empty() || !views_.flashes(view_)) return;
    flashPhase_ = !flashPhase_;
    showView();
}

void MainWindow::chooseView(WindowView view) {
    setView(view);
    SaveView(view);
}

void MainWindow::chooseZoom(int zoom) {
    zoom_ = zoom;
    SaveZoom(zoom);
    setView(view_);
}

// The preview takes what the zoom needs, shrunk to what the screen holds;
// side by side it is twice as wide.
void MainWindow::fitPreview() {
    const int screens = view_ == WindowView::SideBySide ? 2 : 1;
    const QSize room = screen()->availableGeometry().size() - QSize(16, 64 + menuBar_->sizeHint().height());
    int zoom = zoom_;
    while (zoom > 1 && (screens * kScreenWidth * zoom > room.width() || kScreenHeight * zoom > room.height())) --zoom;
    const QSize size(screens * kScreenWidth * zoom, kScreenHeight * zoom);
    if (preview->size() == size) return;
    preview->setFixedSize(size);
    // The start screen's link and the progress bar keep their places in it.
    homePageLink->move(size.width() * 210 / 512, size.height() * 320 / 384);
    progressBar->move(size.width() - 168, size.height() - 32);
    adjustSize();
}

void MainWindow::setView(WindowView view) {
    view_ = view;
    actions_->showView(view, views_.lostDetailOverlay(), zoom_);
    fitPreview();
    showView();
}

void MainWindow::showView() {
    // The start screen stays until there is something to show.
    if (views_.empty()) return;
    preview->setImage(views_.image(view_, flashPhase_));
    QString note;
    const bool showsLostDetail =
        view_ == WindowView::LostDetail || (view_ == WindowView::SideBySide && views_.lostDetailOverlay());
    if (showsLostDetail && views_.showsScreenFile()) {
        note = QStringLiteral("Lost detail: no picture: a screen file");
    } else if (showsLostDetail) {
        const LostDetail& lost = views_.lostDetail();
        note = QStringLiteral("Lost detail: %1 %2, %3 %4")
                   .arg(lost.cells)
                   .arg(lost.cells == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
                   .arg(lost.pixels)
                   .arg(lost.pixels == 1 ? QStringLiteral("pixel") : QStringLiteral("pixels"));
    }
    preview->setNote(note);
}

void MainWindow::followBackground(Background background) {
    views_.setBackground(background);
    if (view_ != WindowView::Picture) showView();
}

void MainWindow::showScreenFile(const std::string& path) {
    try {
        fileScreens_ = LoadScreens(path);
    } catch (const PictureError& error) {
        ShowErrorBox(this, FromStd(HeadlineOf(path, error)), FromStd(error.what()), FromStd(path));
        return;
    }
    fileScreensName_ = FileNamePart(path);
    converted_.reset();
    showFileScreen(0);
}

void MainWindow::showFileScreen(std::size_t index) {
    fileScreen_ = index;
    views_.setScreen(ReadScreen(fileScreens_[index]), session_.request.conversion.palette);
    const std::string step = fileScreens_.size() > 1 ? " (screen " + std::to_string(index + 1) + " of " +
                                                           std::to_string(fileScreens_.size()) + ")"
                                                     : std::string();
    setCaption("Quib.SCR - " + fileScreensName_ + step);
    clearStartScreen();
    setView(WindowView::Screen);
}

int MainWindow::runPicker(QFileDialog& picker) {
    if (!lastFolder_.isEmpty()) picker.setDirectory(lastFolder_);
    const int result = picker.exec();
    if (result == QDialog::Accepted && !picker.selectedFiles().isEmpty())
        lastFolder_ = QFileInfo(picker.selectedFiles().front()).absolutePath();
    return result;
}

void MainWindow::openScreen() {
    if (batch_.working() || runPicker(*screenDialog) != QDialog::Accepted) return;
    showScreenFile(QFile::encodeName(screenDialog->selectedFiles().value(0)).toStdString());
}

void MainWindow::saveViewAsPng() {
    if (batch_.working() || views_.empty() || runPicker(*saveViewDialog) != QDialog::Accepted) return;
    const std::string path = QFile::encodeName(saveViewDialog->selectedFiles().value(0)).toStdString();
    try {
        OutputFile output;
        if (!output.open(path)) throw OutputError(errno, path);
        output.write(EncodePng(views_.raster(view_), path));
    } catch (const OutputError& error) {
        ShowErrorBox(this, FromStd(HeadlineOf(path, error)), FromStd(error.what()), FromStd(path));
    }
}

void MainWindow::saveScreenAs(OutputKind kind) {
    QFileDialog* dialog = kind == OutputKind::Tape ? saveTapeDialog : saveSnapshotDialog;
    if (batch_.working() || views_.empty() || runPicker(*dialog) != QDialog::Accepted) return;
    const std::string path = QFile::encodeName(dialog->selectedFiles().value(0)).toStdString();
    if (kind != OutputKind::Tape) kind = UpperAscii(ExtensionOf(path)) == ".Z80" ? OutputKind::Z80 : OutputKind::Sna;
    const bool screenFile = views_.showsScreenFile();
    const ScreenBytes screen = screenFile ? fileScreens_.at(fileScreen_) : views_.pictureScreen();
    const Background background = screenFile ? ScreenBackground(screen, BatchBackground::AllAuto) : views_.background();
    try {
        OutputFile output;
        if (!output.open(path)) throw OutputError(errno, path);
        // The tape's program is named after the file it is saved as.
        output.write(OutputBytes(kind, screen, background, path));
    } catch (const std::exception& error) {
        ShowErrorBox(this, FromStd(HeadlineOf(path, error)), FromStd(error.what()), FromStd(path));
    }
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    showContextMenu(event->globalPos());
}

void MainWindow::showContextMenu(const QPoint& globalPosition) {
    contextMenu_->popup(globalPosition);
}

void MainWindow::showManual() {
    // The desktop's help viewer shows manual pages; without one, the page
    // as text.
    if (QDesktopServices::openUrl(QUrl(QStringLiteral("man:quibscr(1)")))) return;
    ShowManualText(this);
}

void MainWindow::showAbout() {
    QMessageBox::about(this, QStringLiteral("About Quib.SCR"),
                       QStringLiteral("<p><b>Quib.SCR %1</b></p><p>Turns BMP, GIF, PNG and JPEG pictures into ZX "
                                      "Spectrum screens.</p><p>Licence: GPL-3.0-or-later</p><p>%2</p>")
                           .arg(QStringLiteral(QUIB_VERSION), QStringLiteral(QUIB_HOME_PAGE)));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Ctrl+O itself is the action's shortcut; Ctrl with Shift or Alt comes here.
    if (event->key() == Qt::Key_O && event->modifiers().testFlag(Qt::ControlModifier)) previewClicked();
    // Shift+F10 opens the right-button menu, as the Menu key does.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
        showContextMenu(preview->mapToGlobal(preview->rect().center()));
    // A tape's screens, one after the other.
    if (event->key() == Qt::Key_PageDown && fileScreen_ + 1 < fileScreens_.size()) showFileScreen(fileScreen_ + 1);
    if (event->key() == Qt::Key_PageUp && fileScreen_ > 0 && fileScreen_ < fileScreens_.size())
        showFileScreen(fileScreen_ - 1);
    QWidget::keyPressEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    const std::vector<std::string> screens = OnlyScreens(paths);
    if (!screens.empty()) return showScreenFile(screens.front());
    // Pictures and screens dropped together: the pictures are converted,
    // and the last screen is shown once they are done.
    std::vector<std::string> pictures;
    // One left from a cancelled batch is not shown after this one.
    if (!batch_.working()) screenAfterBatch_.clear();
    for (const std::string& path : paths)
        if (HasScreenSourceExtension(path))
            screenAfterBatch_ = path;
        else
            pictures.push_back(path);
    batch_.DropFiles(pictures);
    if (!batch_.working()) batchDone();
}

void MainWindow::batchDone() {
    if (screenAfterBatch_.empty()) return;
    showScreenFile(std::exchange(screenAfterBatch_, {}));
}

BackgroundAnswer MainWindow::askBackground(Background& background, BatchBackground& batchBackground) {
    return backgroundDialog->ask(background, batchBackground);
}

OverwriteAnswer MainWindow::askOverwrite(const std::string& outputPath) {
    return overwriteDialog->ask(QFile::decodeName(outputPath.c_str()));
}

std::optional<std::string> MainWindow::askSaveName() {
    CentreOver(*saveDialog, *this);
    if (runPicker(*saveDialog) != QDialog::Accepted) return std::nullopt;
    const QString chosen = saveDialog->selectedFiles().value(0);
    // Offered again the next time the dialog opens.
    saveDialog->selectFile(chosen);
    return QFile::encodeName(chosen).toStdString();
}

std::optional<std::vector<std::string>> MainWindow::askOpenFiles() {
    CentreOver(*openDialog, *this);
    if (runPicker(*openDialog) != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& path : openDialog->selectedFiles()) paths.push_back(QFile::encodeName(path).toStdString());
    // Screens are shown, not converted.
    const std::vector<std::string> screens = OnlyScreens(paths);
    if (screens.empty()) return paths;
    showScreenFile(screens.front());
    return std::nullopt;
}

bool MainWindow::askYesCancel(const std::string& question) {
    // No parent: the box is centred on the screen.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quib.SCR"), FromStd(question),
                    QMessageBox::Yes | QMessageBox::Cancel);
    // Set afterwards: the constructor adds a close box to any flags given.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void MainWindow::arrangeDialogs(bool severalFiles) {
    overwriteDialog->arrange(severalFiles);
    backgroundDialog->arrange(severalFiles);
}

void MainWindow::hideBackgroundCancelAll() {
    backgroundDialog->cancelAllButton->hide();
}

bool MainWindow::backgroundOffersBatchChoices() const {
    return backgroundDialog->offersBatchChoices();
}

void MainWindow::revealBackgroundCancelAll() {
    backgroundDialog->cancelAllButton->show();
}

bool MainWindow::dialogOpen() const {
    // Any modal window counts: a picture prepared meanwhile waits for its
    // questions until the error box or the "Stop?" question is answered.
    return overwriteDialog->isVisible() || backgroundDialog->isVisible() || saveDialog->isVisible() ||
           openDialog->isVisible() || QApplication::activeModalWidget();
}

void MainWindow::showPicture(const ScreenPicture& picture) {
    fileScreens_.clear();
    converted_.reset();
    ++previewGeneration_;  // a preview under way is of another picture
    views_.setPicture(picture, session_.background, session_.request.conversion);
    showView();
}

void MainWindow::showScreen(const ScreenBytes& screen, Background background) {
    views_.setScreenOfPicture(screen, background);
    showView();
}

void MainWindow::setCaption(const std::string& caption) {
    // Every change of what the window does or shows comes with a caption.
    updateAvailability();
    setWindowTitle(FromStd(caption));
}

void MainWindow::clearStartScreen() {
    homePageLink->hide();
    QWidget::repaint();
}

void MainWindow::repaint() {
    QWidget::repaint();
}

void MainWindow::showProgress(int slot) {
    progressBar->setValue(slot);
    progressBar->show();
    progressBar->repaint();
}

void MainWindow::hideProgress() {
    progressBar->hide();
}

void MainWindow::setQueueTimer(bool enabled) {
    if (enabled)
        queueTimer->start();
    else
        queueTimer->stop();
}

void MainWindow::endProgram() {
    close();
}

void MainWindow::prepare(const std::string& path, const UnaskedBatch& batch, PreparationDone done) {
    // Busy, not waiting: the window goes on taking clicks and drops.
    if (preparing_++ == 0) setCursor(Qt::BusyCursor);
    worker_.prepare(path, batch, [this, done = std::move(done)](PreparedConversion prepared) {
        if (--preparing_ == 0) unsetCursor();
        done(std::move(prepared));
    });
}

void MainWindow::conversionFinished(const std::string& path, const ConversionResult& result) {
    // The screen views show the background the picture was settled on.
    followBackground(session_.background);
    using Outcome = ConversionResult::Outcome;
    // The pickers start where the last picture was.
    lastFolder_ = QFileInfo(QFile::decodeName(path.c_str())).absolutePath();
    if (result.outcome == Outcome::Written || result.outcome == Outcome::Skipped)
        converted_ = ConvertedPicture{path, session_.request.conversion, session_.request.fit};
    updateAvailability();
    if (result.outcome == Outcome::Failed)
        ShowErrorBox(this, FromStd(result.headline), FromStd(result.detail), FromStd(path));
}

void MainWindow::previewChoice() {
    if (!converted_ || batch_.working()) return;
    // A slider moves faster than pictures convert: one preview at a time,
    // the next one of the choice in force when it is back.
    if (previewUnderWay_) {
        previewAgain_ = true;
        return;
    }
    previewUnderWay_ = true;
    UnaskedBatch batch = UnaskedBatchOf(session_);
    // The background the picture was settled on.
    batch.request.background =
        views_.background() == Background::Black ? BatchBackground::AllBlack : BatchBackground::AllWhite;
    const unsigned generation = ++previewGeneration_;
    prepare(converted_->path, batch, [this, generation, batch](PreparedConversion prepared) {
        previewUnderWay_ = false;
        // A picture that cannot be read again leaves the view as it was.
        if (generation == previewGeneration_ && converted_ && prepared.load.loaded) {
            views_.setPicture(prepared.load.loaded->picture, prepared.background, batch.request.conversion);
            views_.setScreenOfPicture(prepared.screen, prepared.background);
            showView();
            const bool asWritten =
                batch.request.conversion == converted_->conversion && batch.request.fit == converted_->fit;
            setCaption("Quib.SCR - " + FileNamePart(converted_->path) + (asWritten ? "" : " (preview, not saved)"));
        }
        if (std::exchange(previewAgain_, false)) previewChoice();
    });
}

void MainWindow::convertAgain() {
    if (converted_ && !batch_.working()) batch_.DropFiles({converted_->path});
}

}  // namespace quib
