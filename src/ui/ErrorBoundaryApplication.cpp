#include "ui/ErrorBoundaryApplication.h"

#include <QIcon>
#include <exception>

#include "ui/ErrorBox.h"

namespace quib {

ErrorBoundaryApplication::ErrorBoundaryApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The sizes drawn for the desktop, built into the program: a window
    // needs no installed theme to show it.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quibscr-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

bool ErrorBoundaryApplication::notify(QObject* receiver, QEvent* event) {
    // Qt cannot unwind through its event dispatch, so this is the last place
    // an error can be stopped.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace quib
