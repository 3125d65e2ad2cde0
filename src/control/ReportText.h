#pragma once

#include <string>
#include <string_view>

namespace quib {

// A file name as a report line shows it: as it is when it holds no control
// character; else quoted as coreutils' ls and mv quote such a name for a
// shell ('a'$'\n''b'), so that each report stays one line and the
// name can be pasted back into a shell.
std::string ReportedName(std::string_view name);

// Any other text of a report (a reason, which may name a file): each run of
// control characters written as a shell's $'...' writes it (a$'\n'b).
std::string ReportedText(std::string_view text);

}  // namespace quib
