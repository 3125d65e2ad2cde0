#pragma once

#include "ui/ClickLabel.h"

namespace quib {

// A clickable, word-wrapped label that underlines the letter after "&" as a
// hint, without making Alt and that letter a shortcut: the dialog it sits
// in wants those keys for itself.
class MnemonicLabel : public ClickLabel {
    Q_OBJECT
public:
    MnemonicLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quib
