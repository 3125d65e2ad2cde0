#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "control/BatchQueue.h"
#include "control/BatchDriver.h"
#include "control/ConversionQuestions.h"
#include "control/ConversionView.h"
#include "control/Session.h"

class QFileDialog;
class QProgressBar;
class QTimer;

namespace quib {

class ClickLabel;
class PictureView;
class OverwriteDialog;
class BackgroundDialog;

// The main window: a 512x384 preview that is also the click and drop target
// for pictures. It asks the batch's questions in its dialogs, shows its
// course and paces it with its queue timer. It creates the two question
// dialogs after itself and owns them.
class MainWindow : public QWidget, public ConversionQuestions, public ConversionView, public BatchDriver {
    Q_OBJECT
public:
    // programArguments are read as a command line when the window is first
    // shown.
    explicit MainWindow(Session& session, std::vector<std::string> programArguments = {});
    ~MainWindow() override;

    BatchQueue& batch() { return batch_; }

    void previewClicked();
    void openHomePage();
    void flashTick();

    // ConversionQuestions
    BackgroundAnswer askBackground(bool& blackBackground, BatchBackground& batchBackground) override;
    OverwriteAnswer askOverwrite(const std::string& outputPath) override;
    std::optional<std::string> askSaveName() override;
    std::optional<std::vector<std::string>> askOpenFiles() override;
    bool askYesCancel(const std::string& question) override;
    void arrangeDialogs(bool severalFiles) override;
    void hideBackgroundCancelAll() override;
    bool backgroundOffersBatchChoices() const override;
    void revealBackgroundCancelAll() override;
    bool dialogOpen() const override;
    // ConversionView
    void showPicture(const ScreenPicture& picture) override;
    void setCaption(const std::string& caption) override;
    void clearStartScreen() override;
    void repaint() override;
    void showProgress(int slot) override;
    void hideProgress() override;
    void conversionFinished(const std::string& path, const ConversionResult& result) override;
    // BatchDriver
    void setQueueTimer(bool enabled) override;
    void endProgram() override;

    PictureView* preview;
    QFileDialog* openDialog;
    ClickLabel* homePageLink;
    QTimer* flashTimer;
    QProgressBar* progressBar;
    QFileDialog* saveDialog;
    QTimer* queueTimer;
    OverwriteDialog* overwriteDialog;
    BackgroundDialog* backgroundDialog;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void readCommandLine();

    Session& session_;
    BatchQueue batch_;
    std::vector<std::string> programArguments_;
    bool shown_ = false;

    // The frames of the picture shown last; for a flash pair the preview
    // alternates between them.
    QImage frame_;
    QImage flashFrame_;
    bool hasFlash_ = false;
    bool flashPhase_ = false;  // carries over from one flash pair to the next
};

}  // namespace quib
