#include "ui/WindowQuestions.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include "ui/BackgroundDialog.h"
#include "ui/FilePickers.h"
#include "ui/OverwriteDialog.h"
#include "ui/QtText.h"

namespace quib {

WindowQuestions::WindowQuestions(QWidget& window, FilePickers& pickers, TakeScreens takeScreens)
    : pickers_(pickers), takeScreens_(std::move(takeScreens)), overwriteDialog_(new OverwriteDialog(&window)),
      backgroundDialog_(new BackgroundDialog(&window)) {
}

BackgroundAnswer WindowQuestions::askBackground(Background& background, BatchBackground& batchBackground) {
    return backgroundDialog_->ask(background, batchBackground);
}

OverwriteAnswer WindowQuestions::askOverwrite(const std::string& outputPath) {
    return overwriteDialog_->ask(QFile::decodeName(outputPath.c_str()));
}

std::optional<std::string> WindowQuestions::askSaveName() {
    const std::vector<std::string> chosen = pickers_.choose(FilePickers::Picker::SaveScreen);
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

std::optional<std::vector<std::string>> WindowQuestions::askOpenFiles() {
    std::vector<std::string> paths = pickers_.choose(FilePickers::Picker::OpenPictures);
    if (paths.empty() || takeScreens_(paths)) return std::nullopt;
    return paths;
}

bool WindowQuestions::askYesCancel(const std::string& question) {
    // No parent: the box is centred on the screen.
    QMessageBox box(QMessageBox::Question, ProgramTitle(), ToQString(question), QMessageBox::Yes | QMessageBox::Cancel);
    // Set afterwards: the constructor adds a close box to any flags given.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    return box.exec() == QMessageBox::Yes;
}

void WindowQuestions::arrangeDialogs(bool severalFiles) {
    overwriteDialog_->arrange(severalFiles);
    backgroundDialog_->arrange(severalFiles);
}

void WindowQuestions::hideBackgroundCancelAll() {
    backgroundDialog_->cancelAllButton->hide();
}

bool WindowQuestions::backgroundOffersBatchChoices() const {
    return backgroundDialog_->offersBatchChoices();
}

void WindowQuestions::revealBackgroundCancelAll() {
    backgroundDialog_->cancelAllButton->show();
}

bool WindowQuestions::dialogOpen() const {
    // Any modal window counts (the question dialogs, the pickers, an error
    // box, the "Stop?" question): a picture prepared meanwhile waits for its
    // questions until it is answered.
    return overwriteDialog_->isVisible() || backgroundDialog_->isVisible() || QApplication::activeModalWidget();
}

}  // namespace quib
