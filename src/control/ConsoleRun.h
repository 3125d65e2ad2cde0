#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quib {

// What `quibscr --help` and a run without a display or files print.
extern const char* const kUsage;

// Runs a command-line batch without a window or timers. Returns the exit
// status: 0 when every queued file was written, 1 otherwise (nothing
// matched included), 2 when the arguments name no files.
int RunWithoutDisplay(const std::vector<std::string>& arguments, std::ostream& report);

}  // namespace quib
