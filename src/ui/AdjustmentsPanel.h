#pragma once

#include <QDialog>

#include "zx/ScreenConversion.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QSlider;

namespace quib {

// A panel that stays open beside the window: the picture adjustments, the
// display palette and the brightness levels of the conversion. Every change
// is told at once, so the window shows what the next conversion writes.
class AdjustmentsPanel : public QDialog {
    Q_OBJECT
public:
    explicit AdjustmentsPanel(QWidget* parent);

    // Shows these choices without telling them back.
    void showChoice(const ConversionChoice& conversion);

signals:
    void conversionChosen(const ConversionChoice& conversion);

private:
    QSlider* addSlider(const QString& label, int minimum, int maximum);
    void tellChoice();
    void reset();

    ConversionChoice conversion_;
    bool showing_ = false;  // the controls are being set, not moved
    QSlider* brightness_;
    QSlider* contrast_;
    QSlider* saturation_;
    QSlider* gamma_;  // hundredths
    QLabel* gammaValue_;
    QComboBox* palette_;
    QComboBox* levels_;
    QFormLayout* form_;
};

}  // namespace quib
