/*
 * Runs the program's single fixed 512 by 384 window and hands the work to batch_. Clicks on the
 * picture, Ctrl+O and dropped files start batches, and a 10 ms timer, switched by setQueueTimer,
 * drives batch_ step by step. The batch calls back through the ask, show and progress methods
 * here, which use the overwrite and background dialogs and two file dialogs, all built once in the
 * constructor. A 320 ms timer alternates the normal and FLASH frames of the shown picture, and the
 * command line is read once, after the first show.
 */
#include "ui/QuibU.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "control/CommandLine.h"
#include "ui/ClickLabel.h"
#include "ui/ErrorBox.h"
#include "ui/FormFont.h"
#include "ui/PictureView.h"
#include "ui/QuibF1.h"
#include "ui/QuibF2.h"
#include "ui/RasterImage.h"
#include "ui/StartScreen.h"

namespace quib {
namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// CustomizeWindowHint with only the title and close hints gives a caption with a close box and no
// minimise or maximise button.
TForm1::TForm1(Session& session, std::vector<std::string> programArguments)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session), batch_(session, *this), programArguments_(std::move(programArguments)) {
    setFont(FormFont());
    setFixedSize(512, 384);
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Quib.SCR"));

    ImageVis = new PictureView(this);
    ImageVis->setGeometry(0, 0, 512, 384);
    ImageVis->setImage(DrawStartScreen());
    connect(ImageVis, &PictureView::clicked, this, &TForm1::ImageVisClick);

    OpenDialog1 = new QFileDialog(this, QStringLiteral("Open picture"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1->setNameFilters({QStringLiteral("Pictures (BMP, GIF, PNG) (*.bmp *.gif *.png)"),
                                 QStringLiteral("All Files (*)")});

    Label1 = new ClickLabel(QStringLiteral(QUIB_HOME_PAGE), this);
    Label1->move(210, 320);
    Label1->adjustSize();
    QPalette linkPalette = Label1->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 128, 128));
    Label1->setPalette(linkPalette);
    Label1->setCursor(Qt::PointingHandCursor);
    connect(Label1, &ClickLabel::clicked, this, &TForm1::Label1Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(320);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(344, 352, 153, 17);
    // Values run 0 to 191, the range that showProgress slots are shown within.
    ProgressBar1->setRange(0, 191);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    SaveDialog1 = new QFileDialog(this, QStringLiteral("Save .SCR"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    // The file dialog does not ask about an existing name; askOverwrite is this window's question
    // for that.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilter(QStringLiteral("ZX Spectrum Screen (.SCR) (*.scr)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("scr"));
    // The name first offered; askSaveName replaces it with each accepted choice.
    SaveDialog1->selectFile(QStringLiteral("export.scr"));

    Timer2 = new QTimer(this);
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, [this] { batch_.Timer2Timer(); });

    // Centres the window on its screen's available area.
    move(screen()->availableGeometry().center() - rect().center());

    FormQF1 = new TFormQF1(this);
    FormQF2 = new TFormQF2(this);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show reads the command line; any later show does nothing more.
    if (shown_) return;
    shown_ = true;
    // The command line may run a whole batch and close the window, so it is
    // read from the event loop, not from inside show().
    QTimer::singleShot(0, this, &TForm1::FormShow);
}

void TForm1::FormShow() {
    ProcessCommandLine(programArguments_, session_, batch_, *this);
}

void TForm1::ImageVisClick() {
    batch_.OpenPictures();
}

void TForm1::Label1Click() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUIB_HOME_PAGE)));
}

void TForm1::Timer1Timer() {
    // Without FLASH the shown frame stays put; otherwise every 320 ms tick swaps the two frames.
    if (!FlashMode) return;
    FlashPhase = !FlashPhase;
    ImageVis->setImage(FlashPhase ? frameFLASH_ : frameBMP_);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Ctrl+O opens pictures like a click on the picture; the event still goes on to the base
    // handler.
    if (event->key() == Qt::Key_O && event->modifiers().testFlag(Qt::ControlModifier)) ImageVisClick();
    QWidget::keyPressEvent(event);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    event->acceptProposedAction();
    batch_.DropFiles(paths);
}

BackgroundAnswer TForm1::askBackground(bool& blackBackground, BatchBackground& batchBackground) {
    // The dialog's exec result is cast straight to BackgroundAnswer, so its codes 1 and 3 must
    // match that enum's values.
    return static_cast<BackgroundAnswer>(FormQF2->Ask(blackBackground, batchBackground));
}

OverwriteAnswer TForm1::askOverwrite(const std::string& fileName) {
    FormQF1->setWindowTitle(QStringLiteral("Output file exists"));
    FormQF1->Label1->setText(QStringLiteral("File: ") + FromStd(fileName));
    FormQF1->Label1->adjustSize();
    FormQF1->Panel1->setVisible(true);
    // The button codes from TFormQF1 are cast straight to OverwriteAnswer.
    return static_cast<OverwriteAnswer>(FormQF1->exec());
}

std::optional<std::string> TForm1::askSaveName() {
    if (SaveDialog1->exec() != QDialog::Accepted) return std::nullopt;
    const QString chosen = SaveDialog1->selectedFiles().value(0);
    // Offered again the next time the dialog opens.
    SaveDialog1->selectFile(chosen);
    // Returned in the file system's byte encoding, as dropped and opened paths are.
    return QFile::encodeName(chosen).toStdString();
}

std::optional<std::vector<std::string>> TForm1::askOpenFiles() {
    if (OpenDialog1->exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& path : OpenDialog1->selectedFiles()) paths.push_back(QFile::encodeName(path).toStdString());
    return paths;
}

bool TForm1::askYesCancel(const std::string& question) {
    // No parent: the box is centred on the screen.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quib.SCR"), FromStd(question),
                    QMessageBox::Yes | QMessageBox::Cancel);
    // Set afterwards: the constructor adds a close box to any flags given.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void TForm1::arrangeDialogs(bool severalFiles) {
    FormQF1->arrange(severalFiles);
    FormQF2->arrange(severalFiles);
}

void TForm1::hideBackgroundCancelAll() {
    FormQF2->BitBtn5->hide();
}

bool TForm1::backgroundOffersBatchChoices() const {
    return FormQF2->offersBatchChoices();
}

void TForm1::revealBackgroundCancelAll() {
    FormQF2->BitBtn5->show();
}

bool TForm1::dialogOpen() const {
    return FormQF1->isVisible() || FormQF2->isVisible() || SaveDialog1->isVisible() || OpenDialog1->isVisible();
}

void TForm1::showPicture(const ScreenPicture& picture) {
    frameBMP_ = RasterImage(picture.ImageBMP);
    // The FLASH frame is left null when the picture has no FLASH; Timer1Timer does not swap then,
    // since FlashMode is false too.
    frameFLASH_ = picture.FlashMode ? RasterImage(picture.ImageFLASH) : QImage();
    FlashMode = picture.FlashMode;
    // Shows the normal frame at once; FlashPhase is not reset, so the next tick may start on
    // either frame.
    ImageVis->setImage(frameBMP_);
}

void TForm1::setCaption(const std::string& caption) {
    setWindowTitle(FromStd(caption));
}

void TForm1::clearStartScreen() {
    Label1->hide();
    // Repaints at once rather than when the event loop next runs.
    QWidget::repaint();
}

void TForm1::repaint() {
    QWidget::repaint();
}

void TForm1::showProgress(int slot) {
    ProgressBar1->setValue(slot);
    ProgressBar1->show();
    ProgressBar1->repaint();
}

void TForm1::hideProgress() {
    ProgressBar1->hide();
}

void TForm1::setQueueTimer(bool enabled) {
    // While enabled, this drives batch_.Timer2Timer every 10 ms.
    if (enabled)
        Timer2->start();
    else
        Timer2->stop();
}

void TForm1::closeMainWindow() {
    close();
}

void TForm1::conversionFinished(const std::string&, const ConversionResult& result) {
    // Only a failed conversion shows a box, with the result's detail; other outcomes pass without
    // a word here.
    if (result.outcome == ConversionResult::Outcome::Failed) ShowErrorBox(this, FromStd(result.detail));
}

}  // namespace quib
