#pragma once

#include <functional>
#include <string>
#include <vector>

#include "control/ConversionQuestions.h"

class QWidget;

namespace quib {

class BackgroundDialog;
class FilePickers;
class OverwriteDialog;

// The questions of the window's conversions, asked in its background and
// overwrite dialogs, its pickers and a "Stop?" box. The two dialogs are the
// window's children.
class WindowQuestions : public ConversionQuestions {
public:
    // Files chosen to open are offered to `takeScreens` first: when it
    // shows them (they are screens), nothing is converted.
    using TakeScreens = std::function<bool(const std::vector<std::string>& paths)>;
    WindowQuestions(QWidget& window, FilePickers& pickers, TakeScreens takeScreens);

    BackgroundDialog& backgroundDialog() const { return *backgroundDialog_; }

    BackgroundAnswer askBackground(Background& background, BatchBackground& batchBackground) override;
    OverwriteAnswer askOverwrite(const std::string& outputPath) override;
    std::optional<std::string> askSaveName() override;
    std::optional<std::string> askOtherPlace(const std::string& outputPath, int error) override;
    std::optional<std::vector<std::string>> askOpenFiles() override;
    bool askYesCancel(const std::string& question) override;
    void arrangeDialogs(bool severalFiles) override;
    void hideBackgroundCancelAll() override;
    bool backgroundOffersBatchChoices() const override;
    void revealBackgroundCancelAll() override;
    bool dialogOpen() const override;

private:
    QWidget& window_;
    FilePickers& pickers_;
    TakeScreens takeScreens_;
    OverwriteDialog* overwriteDialog_;
    BackgroundDialog* backgroundDialog_;
};

}  // namespace quib
