#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

// The program's arguments split between Qt's own options (such as
// "-platform offscreen" or "-style fusion") and the program's, so that
// neither is taken for the other. Qt's options are recognised only by their
// exact names.
struct SplitArguments {
    std::vector<std::string> qt;       // with the program name first, for QApplication
    std::vector<std::string> program;  // without the program name
};

SplitArguments SplitQtArguments(int argc, char** argv);

// The value given to one of Qt's options ("platform", "display"), if any;
// the last one counts.
std::optional<std::string> QtOptionValue(const SplitArguments& arguments, std::string_view name);

}  // namespace quib
