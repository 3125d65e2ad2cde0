/*
 * Checks that window choices saved through SaveWindowChoices come back unchanged from
 * SavedWindowChoices, and that stored values the window does not offer are read back as that
 * choice's default or held to a slider's end. The second test writes its odd values straight into
 * the QuibSCR settings, so SavedWindowChoices is expected to read from there. The fixture clears
 * those settings after each test, so no test reads another's values.
 */
#include "ui/WindowChoices.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "zx/NamedPalettes.h"

namespace quib {
namespace {

class WindowChoicesStore : public testing::Test {
protected:
    // Runs after every test in this fixture, including one that fails part way, so the values
    // written by either test never reach the next one.
    ~WindowChoicesStore() override { QSettings(QStringLiteral("QuibSCR"), QStringLiteral("QuibSCR")).clear(); }
};

TEST_F(WindowChoicesStore, ChoicesComeBackAsSaved) {
    const WindowChoices chosen{
        .view = WindowView::SideBySide,
        .zoom = 3,
        .conversion = {.quality = true,
                       .dithering = Dithering::None,
                       .brightLevels = BrightLevels::Normal,
                       .adjustments = {.brightness = -20, .contrast = 35, .saturation = 100, .gamma = 1.8},
                       .palette = NamedPalettes().back().palette},
        .fit = Fit::Fill,
    };
    // The round trip goes through stored settings only: `chosen` is never handed to
    // SavedWindowChoices.
    SaveWindowChoices(chosen);
    const WindowChoices saved = SavedWindowChoices();
    EXPECT_EQ(saved.view, chosen.view);
    EXPECT_EQ(saved.zoom, chosen.zoom);
    // The whole conversion is compared with its own ==, so quality, dithering, bright levels,
    // adjustments and palette all have to survive the round trip.
    EXPECT_TRUE(saved.conversion == chosen.conversion);
    EXPECT_EQ(saved.fit, chosen.fit);
}

// A settings file edited by hand or left by another version: each value
// that is not one the window offers gives that choice's default.
TEST_F(WindowChoicesStore, ValuesOutOfRangeGiveTheDefaults) {
    QSettings settings(QStringLiteral("QuibSCR"), QStringLiteral("QuibSCR"));
    settings.setValue("window/view", "sideways");
    settings.setValue("window/zoom", 9);
    settings.setValue("conversion/dithering", "random");
    settings.setValue("conversion/fit", "stretch");
    settings.setValue("conversion/palette", "sepia");
    settings.setValue("adjustments/brightness", 250);
    settings.setValue("adjustments/gamma", 0.01);
    // Writes the values out before SavedWindowChoices reads them through its own settings object.
    settings.sync();
    const WindowChoices saved = SavedWindowChoices();
    const WindowChoices defaults;
    EXPECT_EQ(saved.view, defaults.view);
    EXPECT_EQ(saved.zoom, defaults.zoom);
    EXPECT_EQ(saved.conversion.dithering, defaults.conversion.dithering);
    EXPECT_TRUE(saved.conversion.palette == defaults.conversion.palette);
    EXPECT_EQ(saved.fit, defaults.fit);
    EXPECT_EQ(saved.conversion.adjustments.brightness, 100);  // held to the slider's end
    // A gamma of 0.01 reads back as 0.2, so a gamma below the range is held to its low end rather
    // than reset to the default.
    EXPECT_EQ(saved.conversion.adjustments.gamma, 0.2);
}

}  // namespace
}  // namespace quib
