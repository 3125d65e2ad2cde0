#include "ui/ProgramStart.h"

#include <QApplication>

#include "ui/MainWindow.h"

namespace quib {

int RunWindow(QApplication& app, Session& session, const std::vector<std::string>& programArguments) {
    // The application name, not its display name: Qt would append a display
    // name to every window caption.
    QApplication::setApplicationName(QStringLiteral("QuibSCR"));
    MainWindow form1(session, programArguments);
    form1.show();
    return app.exec();
}

}  // namespace quib
