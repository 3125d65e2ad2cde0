/*
 * Drives the background dialog through its ask call. ModalAnswer acts on the modal window as it
 * opens, clicking buttons, pressing keys or closing it. Each test then checks the returned code,
 * the picture's Background and the batch choice passed by reference. The last test goes through
 * the main window's question host instead of a bare dialog.
 */
#include "WindowParts.h"
#include "ui/BackgroundDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "control/Session.h"
#include "ui/MainWindow.h"
#include "ui/MnemonicLabel.h"
#include "ui/ModalAnswer.h"
#include "ui/SwatchShape.h"

namespace quib {
namespace {

using test::ClickButton;
using test::ModalAnswer;

// The swatch fill expected for each background: black for Black, white otherwise.
QColor SwatchFor(Background background) {
    return background == Background::Black ? Qt::black : Qt::white;
}

Background Other(Background background) {
    return background == Background::Black ? Background::White : Background::Black;
}

// One button's expected effect: the label ClickButton looks for, the batch choice it leaves
// behind, and the value ask returns.
struct AnswerCase {
    const char* button;
    BatchBackground batch;
    int result;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
    return out << c.button;
}

class BackgroundDialogAnswers : public testing::TestWithParam<AnswerCase> {};

// Each button sets the batch choice and ends the dialog; the picture's own
// background is left as the swatch shows it.
TEST_P(BackgroundDialogAnswers, ButtonSetsBatchChoiceAndResult) {
    BackgroundDialog dialog(nullptr);
    dialog.arrange(true);
    dialog.cancelAllButton->show();
    // Starting from AllWhite as well as Ask shows that each button sets the choice itself. OK
    // brings the batch back to Ask from either.
    for (const BatchBackground before : {BatchBackground::AllWhite, BatchBackground::Ask}) {
        Background black = Background::White;
        BatchBackground batch = before;
        // The lambda runs once the dialog is showing, so GetParam() names the button to press in
        // that showing.
        ModalAnswer answer([&](QWidget* window) { ClickButton(window, GetParam().button); });
        EXPECT_EQ(dialog.ask(black, batch), GetParam().result);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(batch, GetParam().batch);
        // No button flips the picture's own background; it stays at the White it started with.
        EXPECT_EQ(black, Background::White);
    }
}

// The labels must match the button texts as they stand, leading spaces included. Only Cancel All
// ends with 3; every other button ends with 1.
INSTANTIATE_TEST_SUITE_P(Buttons, BackgroundDialogAnswers,
                         testing::Values(AnswerCase{"OK", BatchBackground::Ask, 1},
                                         AnswerCase{"  All Black", BatchBackground::AllBlack, 1},
                                         AnswerCase{"  All White", BatchBackground::AllWhite, 1},
                                         AnswerCase{"All Auto", BatchBackground::AllAuto, 1},
                                         AnswerCase{"Cancel All", BatchBackground::Ask, 3}));

// Shown outside a question, the dialog has no settings to work on: its
// swatch and buttons change nothing and nothing breaks.
TEST(BackgroundDialog, ShownWithoutAQuestion) {
    BackgroundDialog dialog(nullptr);
    dialog.show();
    // Toggling the swatch by signal, key and button with no question running must not crash. The
    // All White click still closes the dialog with result 1.
    dialog.swatchLabel->clicked();
    QTest::keyClick(&dialog, Qt::Key_C);
    dialog.allWhiteButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
}

// The close box ends the dialog with 2 and leaves both the batch choice and the background as they
// were.
TEST(BackgroundDialog, CloseBoxAnswersTwoAndLeavesBatchChoice) {
    BackgroundDialog dialog(nullptr);
    Background black = Background::Black;
    BatchBackground batch = BatchBackground::AllAuto;
    ModalAnswer answer([](QWidget* window) { window->close(); });
    EXPECT_EQ(dialog.ask(black, batch), 2);
    EXPECT_EQ(batch, BatchBackground::AllAuto);
    EXPECT_EQ(black, Background::Black);
}

TEST(BackgroundDialog, EscEndsNothing) {
    BackgroundDialog dialog(nullptr);
    Background black = Background::Black;
    BatchBackground batch = BatchBackground::Ask;
    // Esc is pressed once on the dialog and once on the focused OK button, and the dialog must
    // still be up. Only the OK click ends it with 1.
    ModalAnswer answer([&](QWidget* window) {
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(dialog.okButton, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        ClickButton(window, "OK");
    });
    EXPECT_EQ(dialog.ask(black, batch), 1);
}

// Black, White, Black: the swatch is checked on each showing, so a fill left over from the last
// showing would fail on the second or third.
TEST(BackgroundDialog, SwatchShowsTheValueOnEveryShowing) {
    BackgroundDialog dialog(nullptr);
    for (const Background black : {Background::Black, Background::White, Background::Black}) {
        Background value = black;
        BatchBackground batch = BatchBackground::Ask;
        ModalAnswer answer([&](QWidget* window) {
            EXPECT_EQ(dialog.swatch->fill(), SwatchFor(black));
            ClickButton(window, "OK");
        });
        dialog.ask(value, batch);
    }
}

// Every way to flip the background: it flips, the swatch follows, and the
// dialog stays open with the batch choice untouched.
TEST(BackgroundDialog, TogglesByMouseLabelAndKey) {
    BackgroundDialog dialog(nullptr);
    Background black = Background::Black;
    BatchBackground batch = BatchBackground::Ask;
    std::vector<std::pair<std::string, std::function<void()>>> toggles;
    // 3 mouse buttons by 2 modifier sets give 6 swatch clicks, at point {60, 2} inside the swatch.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)})
            toggles.emplace_back("swatch " + std::to_string(button) + "/" + std::to_string(modifiers.toInt()),
                                 [&, button, modifiers] {
                                     QTest::mouseClick(dialog.swatch, button, modifiers, {60, 2});
                                 });
    toggles.emplace_back("label", [&] { QTest::mouseClick(dialog.swatchLabel, Qt::LeftButton); });
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)})
        toggles.emplace_back("key C/" + std::to_string(modifiers.toInt()),
                             [&, modifiers] { QTest::keyClick(&dialog, Qt::Key_C, modifiers); });
    // 6 swatch clicks, 1 label click, 4 C presses and 1 C on a focused button make 12 toggles, so
    // the background ends where it started.
    toggles.emplace_back("key C on a focused button", [&] { QTest::keyClick(dialog.okButton, Qt::Key_C); });

    ModalAnswer answer([&](QWidget* window) {
        for (const auto& [name, toggle] : toggles) {
            const Background before = black;
            toggle();
            EXPECT_EQ(black, Other(before)) << name;
            EXPECT_EQ(dialog.swatch->fill(), SwatchFor(black)) << name;
            EXPECT_TRUE(window->isVisible()) << name;
        }
        // D is not the mnemonic and the batch label is not the swatch label, so neither flips the
        // colour.
        QTest::keyClick(&dialog, Qt::Key_D);
        QTest::mouseClick(dialog.forAllLabel, Qt::LeftButton);
        EXPECT_EQ(dialog.swatch->fill(), SwatchFor(black));
        ClickButton(window, "OK");
    });
    const Background start = black;
    EXPECT_EQ(dialog.ask(black, batch), 1);
    // Each toggle flips once, so an even number of toggles brings the value back to the start.
    EXPECT_EQ(black, toggles.size() % 2 == 0 ? start : Other(start));
    EXPECT_EQ(batch, BatchBackground::Ask);
}

TEST(BackgroundDialog, LabelUnderlinesTheLetterWithoutShowingTheAmpersand) {
    BackgroundDialog dialog(nullptr);
    EXPECT_EQ(dialog.swatchLabel->text(), "&Click to change:");
    // The reference label draws the same words without the ampersand, in the same font, width and
    // wrapping.
    QLabel reference("Click to change:", nullptr);
    reference.setFont(dialog.swatchLabel->font());
    reference.setWordWrap(true);
    reference.resize(dialog.swatchLabel->size());
    // With the "&" drawn as text every letter would shift; only the
    // underline under the C may differ from the plain text.
    const QImage drawn = dialog.swatchLabel->grab().toImage();
    const QImage expected = reference.grab().toImage();
    ASSERT_EQ(drawn.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == expected.pixel(x, y)) continue;
            ++differing;
            // The C underline sits at the start of the label, so every differing pixel must lie in
            // the first 12 columns. At least one must differ, or no underline was drawn.
            EXPECT_LT(x, 12) << x << "," << y;
        }
    }
    EXPECT_GT(differing, 0);
}

TEST(BackgroundDialog, GlyphsSitOnTheBatchColorButtons) {
    BackgroundDialog dialog(nullptr);
    // The two batch colour buttons carry 8x8 glyph icons; OK carries none.
    for (const QPushButton* button : {dialog.allBlackButton, dialog.allWhiteButton}) {
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(8, 8));
    }
    EXPECT_TRUE(dialog.okButton->icon().isNull());
}

// The host reveals "Cancel All" only after a close-box answer in a batch;
// a new batch hides it again, the dialog's own state between showings.
TEST(BackgroundDialog, CancelAllThroughTheHost) {
    Session session;
    MainWindow form(session);
    // The host hides Cancel All for a new batch and reveals it on request. Arranging for a single
    // picture turns the batch choices off.
    form.questions().arrangeDialogs(true);
    form.questions().hideBackgroundCancelAll();
    EXPECT_TRUE(test::BackgroundDialogOf(form)->cancelAllButton->isHidden());
    EXPECT_TRUE(form.questions().backgroundOffersBatchChoices());
    form.questions().revealBackgroundCancelAll();
    EXPECT_FALSE(test::BackgroundDialogOf(form)->cancelAllButton->isHidden());
    form.questions().arrangeDialogs(false);
    EXPECT_FALSE(form.questions().backgroundOffersBatchChoices());
}

}  // namespace
}  // namespace quib
