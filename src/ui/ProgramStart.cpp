#include "ui/ProgramStart.h"

#include <QApplication>

#include "control/CommandLine.h"
#include "control/LongOptions.h"
#include "ui/MainWindow.h"
#include "ui/WindowChoices.h"

namespace quib {

int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments,
              const ProgramOptions& options) {
    // The application name, not its display name: Qt would append a display
    // name to every window caption.
    QApplication::setApplicationName(QStringLiteral("QuibSCR"));
    // Pictures named on the command line convert as it says, with or without
    // a display; the window's saved choices hold for a window started without
    // files, and for files the desktop opens with --window-choices. A choice
    // the command line names holds for this run; the saved one stays saved.
    ConversionRequest start;
    if (options.windowChoices || !NamesFiles(programArguments)) {
        const WindowChoices saved = SavedWindowChoices();
        start.conversion = saved.conversion;
        start.fit = saved.fit;
    }
    session.request = options.requestOver(start);
    MainWindow mainWindow(session, programArguments);
    mainWindow.show();
    const int status = app.exec();
    // Started with pictures, the window ends as a console batch would.
    return mainWindow.ranCommandLineBatch() ? mainWindow.batch().commandLineExitStatus() : status;
}

}  // namespace quib
