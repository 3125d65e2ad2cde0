#pragma once

// Questions whose answers are scripted by the test, a view and a driver that
// record what the conversion and the batch asked, showed and drove.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control/BatchDriver.h"
#include "control/ConversionQuestions.h"
#include "control/ConversionView.h"
#include "platform/Paths.h"

namespace quib::test {

// One answer of the background dialog: optionally toggle the swatch, press
// a button that sets the batch choice, and end with a result.
struct BackgroundReply {
    BackgroundReply(BackgroundAnswer answer = BackgroundAnswer::Go, std::optional<BatchBackground> batch = {},
                    bool toggle = false)
        : answer(answer), batch(batch), toggle(toggle) {}

    BackgroundAnswer answer;
    std::optional<BatchBackground> batch;  // what the pressed button writes
    bool toggle;
};

class FakeHost : public ConversionQuestions, public ConversionView, public BatchDriver {
public:
    std::deque<BackgroundReply> backgroundReplies;
    std::deque<OverwriteAnswer> overwriteReplies;
    std::deque<std::optional<std::string>> saveReplies;
    std::deque<std::optional<std::vector<std::string>>> openReplies;
    std::deque<bool> yesCancelReplies;
    // Runs once inside the next background question, as an event does in a
    // modal loop.
    std::function<void()> whileAskingBackground;

    int backgroundQuestions = 0;
    std::vector<std::string> overwriteQuestions;
    int saveQuestions = 0;
    std::vector<std::string> yesCancelQuestions;
    std::vector<std::string> captions;
    std::vector<int> progress;
    bool progressShown = false;
    bool startScreenCleared = false;
    bool severalFiles = false;
    bool backgroundCancelAllShown = false;
    bool timerEnabled = false;
    bool closed = false;
    bool dialogIsOpen = false;
    std::vector<std::pair<std::string, ConversionResult>> finished;

    BackgroundAnswer askBackground(Background& background, BatchBackground& batch) override {
        ++backgroundQuestions;
        if (auto event = std::exchange(whileAskingBackground, nullptr)) event();
        const BackgroundReply reply = Next(backgroundReplies, "background");
        if (reply.toggle) background = background == Background::Black ? Background::White : Background::Black;
        if (reply.batch) batch = *reply.batch;
        return reply.answer;
    }
    OverwriteAnswer askOverwrite(const std::string& outputPath) override {
        overwriteQuestions.push_back(FileNamePart(outputPath));
        return Next(overwriteReplies, "overwrite");
    }
    std::optional<std::string> askSaveName() override {
        ++saveQuestions;
        return Next(saveReplies, "save");
    }
    std::optional<std::string> askOtherPlace(const std::string&, int) override { return askSaveName(); }
    std::optional<std::vector<std::string>> askOpenFiles() override { return Next(openReplies, "open"); }
    bool askYesCancel(const std::string& question) override {
        yesCancelQuestions.push_back(question);
        return Next(yesCancelReplies, "yes/cancel");
    }

    void arrangeDialogs(bool several) override { severalFiles = several; }
    void hideBackgroundCancelAll() override { backgroundCancelAllShown = false; }
    bool backgroundOffersBatchChoices() const override { return severalFiles; }
    void revealBackgroundCancelAll() override { backgroundCancelAllShown = true; }
    bool dialogOpen() const override { return dialogIsOpen; }

    void showPicture(const ScreenPicture&) override {}
    void setCaption(const std::string& caption) override { captions.push_back(caption); }
    void clearStartScreen() override { startScreenCleared = true; }
    void repaint() override {}
    void showProgress(int slot) override {
        progressShown = true;
        progress.push_back(slot);
    }
    void hideProgress() override { progressShown = false; }

    void conversionFinished(const std::string& path, const ConversionResult& result) override {
        finished.emplace_back(path, result);
    }

    void setQueueTimer(bool enabled) override { timerEnabled = enabled; }
    void endProgram() override { closed = true; }
    // With handBackLater, each prepared picture waits for handBack(), as a
    // worker thread's result waits for the event loop.
    void prepare(const std::string& path, const UnaskedBatch& batch, PreparationDone done) override {
        if (!handBackLater) return BatchDriver::prepare(path, batch, std::move(done));
        preparations.push_back([path, batch, done = std::move(done)] { done(ConvertUnasked(path, batch)); });
    }
    void handBack() {
        for (const auto& preparation : std::exchange(preparations, {})) preparation();
    }
    bool handBackLater = false;
    std::vector<std::function<void()>> preparations;

    std::string caption() const { return captions.empty() ? std::string() : captions.back(); }

private:
    template <typename T>
    static T Next(std::deque<T>& replies, const char* what) {
        if (replies.empty()) {
            ADD_FAILURE() << "unexpected " << what << " question";
            return T{};
        }
        T reply = std::move(replies.front());
        replies.pop_front();
        return reply;
    }
};

}  // namespace quib::test
