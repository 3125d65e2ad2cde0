#pragma once

#include <string>
#include <vector>

#include "control/Session.h"
#include "ui/ErrorBoundaryApplication.h"

namespace quib {

// Runs the program with its window: the main window and its dialogs are
// created, the window is shown (reading programArguments as the command
// line) and events are handled until the window is closed. Returns the
// event loop's exit code.
int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments);

}  // namespace quib
