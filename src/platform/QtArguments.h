#pragma once

#include <string>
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

// True when a window can be shown: a display to connect to, or a Qt
// platform chosen explicitly.
bool DisplayAvailable(const SplitArguments& arguments);

}  // namespace quib
