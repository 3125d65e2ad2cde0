#include "ui/WindowQuestions.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <cctype>
#include <cstring>

#include "platform/Paths.h"
#include "ui/BackgroundDialog.h"
#include "ui/FilePickers.h"
#include "ui/OverwriteDialog.h"
#include "ui/QtText.h"

namespace quib {

WindowQuestions::WindowQuestions(QWidget& window, FilePickers& pickers, TakeScreens takeScreens)
    : window_(window), pickers_(pickers), takeScreens_(std::move(takeScreens)),
      overwriteDialog_(new OverwriteDialog(&window)), backgroundDialog_(new BackgroundDialog(&window)) {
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

std::optional<std::string> WindowQuestions::askOtherPlace(const std::string& outputPath, int error) {
    // Why first, in the system's words; then the picker, at the place that
    // failed and with the output's own name, for the user to choose another.
    std::string why = std::strerror(error);
    if (!why.empty()) why.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(why.front())));
    QMessageBox box(QMessageBox::Warning, ProgramTitle(),
                    ToQString("cannot create " + FileNamePart(outputPath) + ": " + why),
                    QMessageBox::Ok | QMessageBox::Cancel, &window_);
    box.setInformativeText(QStringLiteral("Choose another place for it."));
    box.setDefaultButton(QMessageBox::Ok);
    if (box.exec() != QMessageBox::Ok) return std::nullopt;
    pickers_.rememberFolderOf(outputPath);
    const std::vector<std::string> chosen = pickers_.choose(FilePickers::Picker::SaveScreen, FileNamePart(outputPath));
    if (chosen.empty()) return std::nullopt;
    return chosen.front();
}

std::optional<std::vector<std::string>> WindowQuestions::askOpenFiles() {
    std::vector<std::string> paths = pickers_.choose(FilePickers::Picker::OpenPictures);
    if (paths.empty() || takeScreens_(paths)) return std::nullopt;
    return paths;
}

bool WindowQuestions::askYesCancel(const std::string& question) {
    // Over the window it is about, as the other questions are.
    QMessageBox box(QMessageBox::Question, ProgramTitle(), ToQString(question), QMessageBox::Yes | QMessageBox::Cancel,
                    &window_);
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
