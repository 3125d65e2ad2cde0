// The widget tests need one application object for the whole run; it is the
// program's own, so its error handling is under test too.

#include <gtest/gtest.h>

#include "ui/QuibApplication.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    quib::QuibApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
