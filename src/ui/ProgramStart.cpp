#include "ui/ProgramStart.h"

#include <QApplication>

#include "control/CommandLine.h"
#include "control/LongOptions.h"
#include "ui/MainWindow.h"
#include "ui/WindowSettings.h"

namespace quib {

int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments) {
    // The application name, not its display name: Qt would append a display
    // name to every window caption.
    QApplication::setApplicationName(QStringLiteral("QuibSCR"));
    // A conversion the command line names holds for this run; the one the
    // user chose in the window stays saved for the next.
    ProgramOptions options;
    std::string unread;
    ReadLongOptions(programArguments, options, unread);
    session.conversion = options.conversion.value_or(SavedConversion());
    session.fit = options.fit.value_or(SavedFit());
    session.outputKind = options.outputKind.value_or(OutputKind::Screen);
    MainWindow mainWindow(session, programArguments);
    mainWindow.show();
    const int status = app.exec();
    // Started with files, the window ends as a console batch would.
    return NamesFiles(programArguments) ? mainWindow.batch().commandLineExitStatus() : status;
}

}  // namespace quib
