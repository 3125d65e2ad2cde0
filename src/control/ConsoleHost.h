#pragma once

#include <ostream>

#include "control/ConversionQuestions.h"
#include "control/ConversionView.h"

namespace quib {

// Presents a batch where there is no display: nothing is shown, and every
// question a person would answer gets the cautious answer. The background
// follows the batch choice or the automatic proposal; an existing output is
// overwritten only when every output may be; an output that cannot be
// created is skipped. Each file gets one line on `report`.
class ConsoleHost : public ConversionQuestions, public ConversionView {
public:
    explicit ConsoleHost(std::ostream& report) : report_(report) {}

    bool everyFileWritten() const { return filesNotWritten_ == 0; }

    BackgroundAnswer askBackground(Background&, BatchBackground&) override { return BackgroundAnswer::Go; }
    OverwriteAnswer askOverwrite(const std::string&) override { return OverwriteAnswer::Cancel; }
    std::optional<std::string> askSaveName() override { return std::nullopt; }
    std::optional<std::string> askOtherPlace(const std::string&, int) override { return std::nullopt; }
    std::optional<std::vector<std::string>> askOpenFiles() override { return std::nullopt; }
    bool askYesCancel(const std::string&) override { return false; }

    void arrangeDialogs(bool) override {}
    void hideBackgroundCancelAll() override {}
    bool backgroundOffersBatchChoices() const override { return false; }
    void revealBackgroundCancelAll() override {}
    bool dialogOpen() const override { return false; }

    void showPicture(const ScreenPicture&) override {}
    void setCaption(const std::string&) override {}
    void clearStartScreen() override {}
    void repaint() override {}
    void showProgress(int) override {}
    void hideProgress() override {}

    void conversionFinished(const std::string& path, const ConversionResult& result) override;

private:
    std::ostream& report_;
    int filesNotWritten_ = 0;
};

}  // namespace quib
