#include "ui/QuibF2.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "control/Session.h"
#include "ui/MnemonicLabel.h"
#include "ui/ModalAnswer.h"
#include "ui/QuibU.h"
#include "ui/SwatchShape.h"

namespace quib {
namespace {

using test::ClickButton;
using test::ModalAnswer;

QColor SwatchFor(bool black) { return black ? Qt::black : Qt::white; }

struct AnswerCase {
    const char* button;
    BatchBackground batch;
    int result;
};

std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.button; }

class BackgroundDialogAnswers : public testing::TestWithParam<AnswerCase> {};

// Each button sets the batch choice and ends the dialog; the picture's own
// background is left as the swatch shows it.
TEST_P(BackgroundDialogAnswers, ButtonSetsBatchChoiceAndResult) {
    TFormQF2 dialog(nullptr);
    dialog.arrange(true);
    dialog.BitBtn5->show();
    for (const BatchBackground before : {BatchBackground::AllWhite, BatchBackground::Ask}) {
        bool black = false;
        BatchBackground batch = before;
        ModalAnswer answer([&](QWidget* window) { ClickButton(window, GetParam().button); });
        EXPECT_EQ(dialog.Ask(black, batch), GetParam().result);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(batch, GetParam().batch);
        EXPECT_FALSE(black);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, BackgroundDialogAnswers,
                         testing::Values(AnswerCase{"OK", BatchBackground::Ask, 1},
                                         AnswerCase{"  All Black", BatchBackground::AllBlack, 1},
                                         AnswerCase{"  All White", BatchBackground::AllWhite, 1},
                                         AnswerCase{"All Auto", BatchBackground::AllAuto, 1},
                                         AnswerCase{"Cancel All", BatchBackground::Ask, 3}));

TEST(BackgroundDialog, CloseBoxAnswersTwoAndLeavesBatchChoice) {
    TFormQF2 dialog(nullptr);
    bool black = true;
    BatchBackground batch = BatchBackground::AllAuto;
    ModalAnswer answer([](QWidget* window) { window->close(); });
    EXPECT_EQ(dialog.Ask(black, batch), 2);
    EXPECT_EQ(batch, BatchBackground::AllAuto);
    EXPECT_TRUE(black);
}

TEST(BackgroundDialog, EscEndsNothing) {
    TFormQF2 dialog(nullptr);
    bool black = true;
    BatchBackground batch = BatchBackground::Ask;
    ModalAnswer answer([&](QWidget* window) {
        QTest::keyClick(window, Qt::Key_Escape);
        QTest::keyClick(dialog.BitBtn1, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        ClickButton(window, "OK");
    });
    EXPECT_EQ(dialog.Ask(black, batch), 1);
}

TEST(BackgroundDialog, SwatchShowsTheValueOnEveryShowing) {
    TFormQF2 dialog(nullptr);
    for (const bool black : {true, false, true}) {
        bool value = black;
        BatchBackground batch = BatchBackground::Ask;
        ModalAnswer answer([&](QWidget* window) {
            EXPECT_EQ(dialog.Shape1->fill(), SwatchFor(black));
            ClickButton(window, "OK");
        });
        dialog.Ask(value, batch);
    }
}

// Every way to flip the background: it flips, the swatch follows, and the
// dialog stays open with the batch choice untouched.
TEST(BackgroundDialog, TogglesByMouseLabelAndKey) {
    TFormQF2 dialog(nullptr);
    bool black = true;
    BatchBackground batch = BatchBackground::Ask;
    std::vector<std::pair<std::string, std::function<void()>>> toggles;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)})
            toggles.emplace_back("swatch " + std::to_string(button) + "/" + std::to_string(modifiers.toInt()),
                                 [&, button, modifiers] { QTest::mouseClick(dialog.Shape1, button, modifiers, {60, 2}); });
    toggles.emplace_back("label", [&] { QTest::mouseClick(dialog.Label1, Qt::LeftButton); });
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)})
        toggles.emplace_back("key C/" + std::to_string(modifiers.toInt()),
                             [&, modifiers] { QTest::keyClick(&dialog, Qt::Key_C, modifiers); });
    toggles.emplace_back("key C on a focused button", [&] { QTest::keyClick(dialog.BitBtn1, Qt::Key_C); });

    ModalAnswer answer([&](QWidget* window) {
        for (const auto& [name, toggle] : toggles) {
            const bool before = black;
            toggle();
            EXPECT_EQ(black, !before) << name;
            EXPECT_EQ(dialog.Shape1->fill(), SwatchFor(black)) << name;
            EXPECT_TRUE(window->isVisible()) << name;
        }
        QTest::keyClick(&dialog, Qt::Key_D);
        QTest::mouseClick(dialog.Label2, Qt::LeftButton);
        EXPECT_EQ(dialog.Shape1->fill(), SwatchFor(black));
        ClickButton(window, "OK");
    });
    const bool start = black;
    EXPECT_EQ(dialog.Ask(black, batch), 1);
    EXPECT_EQ(black, toggles.size() % 2 == 0 ? start : !start);
    EXPECT_EQ(batch, BatchBackground::Ask);
}

TEST(BackgroundDialog, LabelUnderlinesTheLetterWithoutShowingTheAmpersand) {
    TFormQF2 dialog(nullptr);
    EXPECT_EQ(dialog.Label1->text(), "&Click to change:");
    QLabel reference("Click to change:", nullptr);
    reference.setFont(dialog.Label1->font());
    reference.setWordWrap(true);
    reference.resize(dialog.Label1->size());
    // With the "&" drawn as text every letter would shift; only the
    // underline under the C may differ from the plain text.
    const QImage drawn = dialog.Label1->grab().toImage();
    const QImage expected = reference.grab().toImage();
    ASSERT_EQ(drawn.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) == expected.pixel(x, y)) continue;
            ++differing;
            EXPECT_LT(x, 12) << x << "," << y;
        }
    }
    EXPECT_GT(differing, 0);
}

TEST(BackgroundDialog, HeightAndButtonsForOneFileAndForSeveral) {
    TFormQF2 dialog(nullptr);
    const QPushButton* batchButtons[] = {dialog.BitBtn2, dialog.BitBtn3, dialog.BitBtn4};

    dialog.arrange(false);
    EXPECT_EQ(dialog.height(), TFormQF2::kOneFileHeight);
    EXPECT_FALSE(dialog.offersBatchChoices());
    EXPECT_LE(dialog.BitBtn1->geometry().bottom(), dialog.height() - 1);
    EXPECT_LE(dialog.Shape1->geometry().bottom(), dialog.height() - 1);
    EXPECT_GE(dialog.Bevel1->y(), dialog.height());
    for (const QPushButton* button : batchButtons) EXPECT_TRUE(button->isHidden());

    dialog.arrange(true);
    EXPECT_EQ(dialog.height(), TFormQF2::kSeveralFilesHeight);
    EXPECT_EQ(dialog.width(), 289);
    EXPECT_TRUE(dialog.offersBatchChoices());
    for (const QPushButton* button : batchButtons) {
        EXPECT_FALSE(button->isHidden());
        EXPECT_LE(button->geometry().bottom(), dialog.height() - 1);
    }
}

TEST(BackgroundDialog, GlyphsSitOnTheBatchColourButtons) {
    TFormQF2 dialog(nullptr);
    for (const QPushButton* button : {dialog.BitBtn2, dialog.BitBtn3}) {
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(8, 8));
    }
    EXPECT_TRUE(dialog.BitBtn1->icon().isNull());
}

TEST(BackgroundDialog, TabOrder) {
    TFormQF2 dialog(nullptr);
    QWidget* expected[] = {dialog.BitBtn1, dialog.BitBtn5, dialog.BitBtn2, dialog.BitBtn3, dialog.BitBtn4};
    QWidget* widget = dialog.BitBtn1;
    for (QWidget* next : expected) {
        EXPECT_EQ(widget, next);
        do widget = widget->nextInFocusChain();
        while (!qobject_cast<QPushButton*>(widget));
    }
}

// The host reveals "Cancel All" only after a close-box answer in a batch;
// a new batch hides it again, the dialog's own state between showings.
TEST(BackgroundDialog, CancelAllThroughTheHost) {
    Session session;
    TForm1 form(session);
    form.arrangeDialogs(true);
    form.hideBackgroundCancelAll();
    EXPECT_TRUE(form.FormQF2->BitBtn5->isHidden());
    EXPECT_TRUE(form.backgroundOffersBatchChoices());
    form.revealBackgroundCancelAll();
    EXPECT_FALSE(form.FormQF2->BitBtn5->isHidden());
    form.arrangeDialogs(false);
    EXPECT_FALSE(form.backgroundOffersBatchChoices());
}

}  // namespace
}  // namespace quib
