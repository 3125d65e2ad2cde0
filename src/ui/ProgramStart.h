#pragma once

#include <string>
#include <vector>

#include "control/LongOptions.h"
#include "control/Session.h"
#include "ui/ErrorBoundaryApplication.h"

namespace quib {

// Runs the program with its window: the main window and its dialogs are
// created, the window is shown (reading programArguments as the command
// line; the conversion `options` name hold for this run over the choices
// saved from the last) and events are handled until the window is closed. Returns the
// event loop's exit code, or, when the command line named files, the
// command-line batch's exit status.
int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments,
              const ProgramOptions& options);

}  // namespace quib
