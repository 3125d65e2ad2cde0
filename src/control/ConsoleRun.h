#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "control/LongOptions.h"

namespace quib {

// What `quibscr --help` and a run without a display or files print.
const std::string& Usage();

// Runs a command-line batch without a window or timers, its pictures
// converted as the options say (the exact conversion when they say
// nothing), decoded and converted on options.threads threads (0: one per
// processor) and written in queue order. Returns the exit status: 0 when every queued file
// was written, 1 otherwise (nothing matched included), 2 when the arguments
// name no files.
int RunWithoutDisplay(const std::vector<std::string>& arguments, std::ostream& report,
                      const ProgramOptions& options = {});

}  // namespace quib
