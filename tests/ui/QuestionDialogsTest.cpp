// What the two question dialogs share: a short form for a lone file, a
// taller one for a batch, 289 wide, and buttons tabbed in reading order.

#include <gtest/gtest.h>

#include <QFrame>
#include <QPushButton>
#include <vector>

#include "WindowParts.h"
#include "control/Session.h"
#include "ui/BackgroundDialog.h"
#include "ui/MainWindow.h"
#include "ui/OverwriteDialog.h"
#include "ui/SwatchShape.h"

namespace quib {
namespace {

struct DialogLayout {
    QDialog* dialog;
    int oneFileHeight;
    int severalFilesHeight;
    std::vector<QWidget*> alwaysInView;
    std::vector<QWidget*> inViewForSeveral;  // out of view for a lone file
    std::vector<QWidget*> tabOrder;          // the buttons, from the first
};

struct DialogCase {
    const char* name;
    DialogLayout (*layout)(MainWindow&);
};

std::ostream& operator<<(std::ostream& out, const DialogCase& c) {
    return out << c.name;
}

DialogLayout Background(MainWindow& form) {
    BackgroundDialog& d = *test::BackgroundDialogOf(form);
    return {&d,
            BackgroundDialog::kOneFileHeight,
            BackgroundDialog::kSeveralFilesHeight,
            {d.okButton, d.swatch},
            {d.separator, d.allBlackButton, d.allWhiteButton, d.allAutoButton},
            {d.okButton, d.cancelAllButton, d.allBlackButton, d.allWhiteButton, d.allAutoButton}};
}

DialogLayout Overwrite(MainWindow& form) {
    OverwriteDialog& d = *test::OverwriteDialogOf(form);
    return {&d,
            OverwriteDialog::kOneFileHeight,
            OverwriteDialog::kSeveralFilesHeight,
            {d.overwriteButton, d.setNewButton, d.cancelButton},
            {d.overwriteAllButton, d.cancelAllButton},
            {d.overwriteButton, d.setNewButton, d.cancelButton, d.overwriteAllButton, d.cancelAllButton}};
}

bool InView(const QWidget* widget, const QDialog& dialog) {
    return !widget->isHidden() && widget->geometry().bottom() <= dialog.height() - 1;
}

class QuestionDialogs : public testing::TestWithParam<DialogCase> {
protected:
    Session session;
    MainWindow form{session};
    DialogLayout layout = GetParam().layout(form);
};

TEST_P(QuestionDialogs, ShowTheBatchChoicesOnlyForSeveralFiles) {
    form.questions().arrangeDialogs(false);
    EXPECT_EQ(layout.dialog->height(), layout.oneFileHeight);
    for (const QWidget* widget : layout.alwaysInView) EXPECT_TRUE(InView(widget, *layout.dialog));
    for (const QWidget* widget : layout.inViewForSeveral) EXPECT_FALSE(InView(widget, *layout.dialog));

    form.questions().arrangeDialogs(true);
    EXPECT_EQ(layout.dialog->height(), layout.severalFilesHeight);
    EXPECT_EQ(layout.dialog->width(), 289);
    for (const auto* widgets : {&layout.alwaysInView, &layout.inViewForSeveral})
        for (const QWidget* widget : *widgets) EXPECT_TRUE(InView(widget, *layout.dialog));
}

TEST_P(QuestionDialogs, TabOrderRunsRowByRow) {
    QWidget* widget = layout.tabOrder.front();
    for (QWidget* next : layout.tabOrder) {
        EXPECT_EQ(widget, next);
        do widget = widget->nextInFocusChain();
        while (!qobject_cast<QPushButton*>(widget));
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, QuestionDialogs,
                         testing::Values(DialogCase{"Background", Background}, DialogCase{"Overwrite", Overwrite}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quib
