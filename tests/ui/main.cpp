// The widget tests need one application object for the whole run; it is the
// program's own, so its error handling is under test too.

#include <gtest/gtest.h>

#include "ui/ErrorBoundaryApplication.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    quib::ErrorBoundaryApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
