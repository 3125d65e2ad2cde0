#include "ui/ProgramStart.h"

#include <QApplication>

#include "control/CommandLine.h"
#include "ui/MainWindow.h"

namespace quib {

int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments) {
    // The application name, not its display name: Qt would append a display
    // name to every window caption.
    QApplication::setApplicationName(QStringLiteral("QuibSCR"));
    MainWindow mainWindow(session, programArguments);
    mainWindow.show();
    const int status = app.exec();
    // Started with files, the window ends as a console batch would.
    return NamesFiles(programArguments) ? mainWindow.batch().commandLineExitStatus() : status;
}

}  // namespace quib
