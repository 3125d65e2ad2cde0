// Entry of the window module that quibscr loads when a display is available.

#include <string>
#include <vector>

#include "control/Session.h"
#include "platform/ProgramModule.h"
#include "ui/ProgramStart.h"
#include "ui/WindowModule.h"

extern "C" QUIB_MODULE_EXPORT int QuibscrRunWindow(int qtArgc, char** qtArgv, int programArgc, char** programArgv,
                                                   const quib::ProgramOptions* options) {
    // QApplication keeps qtArgc and qtArgv for the whole run: they are the caller's.
    static int applicationArgc = qtArgc;
    quib::ErrorBoundaryApplication application(applicationArgc, qtArgv);
    quib::Session session;
    return quib::RunWindow(application, session, std::vector<std::string>(programArgv, programArgv + programArgc),
                           *options);
}
