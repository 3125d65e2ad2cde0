#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/Session.h"

namespace quib {

// Answers of the background dialog; Closed when it was shut by its close
// box without a button.
enum class BackgroundAnswer { Go, Closed, CancelAll };

// Answers of the overwrite dialog; its close box answers Cancel.
enum class OverwriteAnswer { Overwrite, Cancel, CancelAll, OverwriteAll, SetNew };

// The questions a conversion and a batch ask a person, and how the dialogs
// that ask them are arranged. The window asks them in its dialogs; a run
// without a display answers them itself.
class ConversionQuestions {
public:
    virtual ~ConversionQuestions() = default;

    // Shows the background dialog for the current picture. It may toggle
    // `background` and set batchBackground before it returns.
    virtual BackgroundAnswer askBackground(Background& background, BatchBackground& batchBackground) = 0;
    // Shows the overwrite dialog about the file at outputPath; the dialog
    // names the file, not its folder.
    virtual OverwriteAnswer askOverwrite(const std::string& outputPath) = 0;
    // Runs the save dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> askSaveName() = 0;
    // The output at outputPath cannot be written (`error`, an errno value,
    // says why): tells so, then lets the user choose another place for it.
    // The chosen path, or nothing when the user gives up.
    virtual std::optional<std::string> askOtherPlace(const std::string& outputPath, int error) = 0;
    // Runs the open dialog; the chosen paths, or nothing when cancelled.
    virtual std::optional<std::vector<std::string>> askOpenFiles() = 0;
    // A Yes/Cancel question ("Stop?"); true for Yes.
    virtual bool askYesCancel(const std::string& question) = 0;

    // Dialog arrangement for a batch of one file or of several.
    virtual void arrangeDialogs(bool severalFiles) = 0;
    virtual void hideBackgroundCancelAll() = 0;
    // "Cancel All" of the background dialog appears only where "All Auto"
    // is shown, i.e. in a batch of several files.
    virtual bool backgroundOffersBatchChoices() const = 0;
    virtual void revealBackgroundCancelAll() = 0;
    // True while one of the dialogs or the open or save dialog is open.
    virtual bool dialogOpen() const = 0;
};

}  // namespace quib
