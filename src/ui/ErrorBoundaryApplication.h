#pragma once

#include <QApplication>

namespace quib {

// The application object. An error that escapes an event handler is shown
// in an error box, and the program goes on. Every window of the program
// carries its icon.
class ErrorBoundaryApplication : public QApplication {
    Q_OBJECT
public:
    ErrorBoundaryApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quib
