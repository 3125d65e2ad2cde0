#include "ui/AdjustmentsPanel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

#include "ui/QtText.h"
#include "ui/WindowChoices.h"
#include "ui/WindowPlacement.h"
#include "zx/NamedPalettes.h"

namespace quib {
namespace {

constexpr BrightLevels kLevels[] = {BrightLevels::Both, BrightLevels::Normal, BrightLevels::Bright};

}  // namespace

AdjustmentsPanel::AdjustmentsPanel(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Adjustments"));
    form_ = new QFormLayout(this);
    brightness_ = addSlider(QStringLiteral("&Brightness"), -100, 100);
    contrast_ = addSlider(QStringLiteral("C&ontrast"), -100, 100);
    saturation_ = addSlider(QStringLiteral("&Saturation"), -100, 100);
    gamma_ = addSlider(QStringLiteral("&Gamma"), 20, 500, 100);

    palette_ = new QComboBox(this);
    for (const NamedPalette& named : NamedPalettes()) palette_->addItem(PaletteTitle(named.name));
    form_->addRow(QStringLiteral("&Palette"), palette_);
    levels_ = new QComboBox(this);
    for (const BrightLevels levels : kLevels) levels_->addItem(ToQString(NameOf(levels)));
    form_->addRow(QStringLiteral("Brightness &levels"), levels_);
    connect(palette_, &QComboBox::currentIndexChanged, this, &AdjustmentsPanel::tellChoice);
    connect(levels_, &QComboBox::currentIndexChanged, this, &AdjustmentsPanel::tellChoice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Reset)->setText(QStringLiteral("&Reset"));
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &AdjustmentsPanel::reset);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    form_->addRow(buttons);
    setMinimumWidth(320);
}

QSlider* AdjustmentsPanel::addSlider(const QString& label, int minimum, int maximum, int scale) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(minimum, maximum);
    auto* value = new QDoubleSpinBox(this);
    value->setDecimals(scale == 1 ? 0 : static_cast<int>(std::lround(std::log10(scale))));
    value->setRange(static_cast<double>(minimum) / scale, static_cast<double>(maximum) / scale);
    value->setSingleStep(scale == 1 ? 1.0 : 0.05);
    value->setAlignment(Qt::AlignRight);
    value->setKeyboardTracking(false);  // a value half typed is not a choice
    auto* row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(value);
    form_->addRow(label, row);
    // The label's mnemonic goes to the slider.
    if (auto* caption = qobject_cast<QLabel*>(form_->labelForField(row))) caption->setBuddy(slider);
    connect(slider, &QSlider::valueChanged, value, [value, scale](int position) {
        const QSignalBlocker quiet(value);
        value->setValue(static_cast<double>(position) / scale);
    });
    connect(value, &QDoubleSpinBox::valueChanged, slider,
            [slider, scale](double typed) { slider->setValue(static_cast<int>(std::lround(typed * scale))); });
    connect(slider, &QSlider::valueChanged, this, &AdjustmentsPanel::tellChoice);
    value->setValue(static_cast<double>(slider->value()) / scale);
    return slider;
}

void AdjustmentsPanel::present() {
    if (!isVisible()) {
        adjustSize();
        const std::optional<QPoint> saved = SavedPanelPosition();
        const QRect screen = parentWidget()->screen()->availableGeometry();
        if (saved && screen.contains(QRect(*saved, size())))
            move(*saved);
        else
            PlaceBeside(*this, *parentWidget());
    }
    show();
    raise();
    activateWindow();
    brightness_->setFocus();
}

void AdjustmentsPanel::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (isVisible()) SavePanelPosition(pos());
}

void AdjustmentsPanel::showChoice(const ConversionChoice& conversion) {
    conversion_ = conversion;
    showing_ = true;
    const PictureAdjustments& adjustments = conversion.adjustments;
    brightness_->setValue(adjustments.brightness);
    contrast_->setValue(adjustments.contrast);
    saturation_->setValue(adjustments.saturation);
    gamma_->setValue(static_cast<int>(std::lround(adjustments.gamma * 100)));
    // A palette read from a file has no name: it is offered as the last
    // choice for as long as it is in force.
    const std::vector<NamedPalette>& palettes = NamedPalettes();
    const int fromFile = static_cast<int>(palettes.size());
    int shown = fromFile;
    for (int index = 0; index < fromFile; ++index)
        if (palettes[static_cast<std::size_t>(index)].palette == conversion.palette) shown = index;
    if (shown == fromFile && palette_->count() == fromFile) palette_->addItem(QStringLiteral("From a file"));
    if (shown < fromFile && palette_->count() > fromFile) palette_->removeItem(fromFile);
    palette_->setCurrentIndex(shown);
    for (std::size_t index = 0; index < std::size(kLevels); ++index)
        if (kLevels[index] == conversion.brightLevels) levels_->setCurrentIndex(static_cast<int>(index));
    showing_ = false;
}

void AdjustmentsPanel::tellChoice() {
    if (showing_) return;
    ConversionChoice conversion = conversion_;
    conversion.adjustments = {brightness_->value(), contrast_->value(), saturation_->value(), gamma_->value() / 100.0};
    const auto paletteIndex = static_cast<std::size_t>(palette_->currentIndex());
    if (paletteIndex < NamedPalettes().size()) conversion.palette = NamedPalettes()[paletteIndex].palette;
    conversion.brightLevels = kLevels[levels_->currentIndex()];
    conversion_ = conversion;
    emit conversionChosen(conversion);
}

void AdjustmentsPanel::reset() {
    ConversionChoice conversion = conversion_;
    conversion.adjustments = {};
    showChoice(conversion);
    tellChoice();
}

}  // namespace quib
