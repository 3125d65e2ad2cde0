// The widget tests need one application object for the whole run; it is the
// program's own, so its error handling is under test too.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ui/ErrorBoundaryApplication.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    quib::ErrorBoundaryApplication application(argc, argv);
    // Settings the windows remember go to a folder of this run, never the user's.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
