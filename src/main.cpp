// quibscr: the window, or a console batch where there is no display.

#include <algorithm>
#include <iostream>
#include <vector>

#include "control/ConsoleRun.h"
#include "control/Session.h"
#include "ui/QtArguments.h"
#include "ui/QuibSCR.h"

int main(int argc, char** argv) {
    const quib::SplitArguments arguments = quib::SplitQtArguments(argc, argv);
    if (std::find(arguments.program.begin(), arguments.program.end(), "--help") != arguments.program.end()) {
        std::cout << quib::kUsage;
        return 0;
    }
    if (!quib::DisplayAvailable(arguments)) return quib::RunWithoutDisplay(arguments.program, std::cerr);

    // QApplication keeps pointers into argv for the whole run.
    std::vector<std::string> qtArguments = arguments.qt;
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments) qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    quib::QuibApplication application(qtArgc, qtArgv.data());
    quib::Session session;
    return quib::RunWindow(application, session, arguments.program);
}
