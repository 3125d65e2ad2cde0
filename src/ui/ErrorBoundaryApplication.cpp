#include "ui/ErrorBoundaryApplication.h"

#include <exception>

#include "ui/ErrorBox.h"

namespace quib {

ErrorBoundaryApplication::ErrorBoundaryApplication(int& argc, char** argv) : QApplication(argc, argv) {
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
