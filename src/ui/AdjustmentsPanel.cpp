#include "ui/AdjustmentsPanel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "ui/QtText.h"
#include "zx/NamedPalettes.h"

namespace quib {
namespace {

constexpr BrightLevels kLevels[] = {BrightLevels::Both, BrightLevels::Normal, BrightLevels::Bright};

}  // namespace

AdjustmentsPanel::AdjustmentsPanel(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Adjustments"));
    form_ = new QFormLayout(this);
    brightness_ = addSlider(QStringLiteral("Brightness"), -100, 100);
    contrast_ = addSlider(QStringLiteral("Contrast"), -100, 100);
    saturation_ = addSlider(QStringLiteral("Saturation"), -100, 100);
    gamma_ = addSlider(QStringLiteral("Gamma"), 20, 500);
    gammaValue_ = new QLabel(this);
    form_->addRow(QString(), gammaValue_);

    palette_ = new QComboBox(this);
    for (const NamedPalette& named : NamedPalettes()) palette_->addItem(ToQString(named.name));
    form_->addRow(QStringLiteral("Palette"), palette_);
    levels_ = new QComboBox(this);
    for (const BrightLevels levels : kLevels) levels_->addItem(ToQString(NameOf(levels)));
    form_->addRow(QStringLiteral("Brightness levels"), levels_);
    connect(palette_, &QComboBox::currentIndexChanged, this, &AdjustmentsPanel::tellChoice);
    connect(levels_, &QComboBox::currentIndexChanged, this, &AdjustmentsPanel::tellChoice);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Reset | QDialogButtonBox::Close, this);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &AdjustmentsPanel::reset);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    form_->addRow(buttons);
    setMinimumWidth(360);
}

QSlider* AdjustmentsPanel::addSlider(const QString& label, int minimum, int maximum) {
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(minimum, maximum);
    form_->addRow(label, slider);
    connect(slider, &QSlider::valueChanged, this, &AdjustmentsPanel::tellChoice);
    return slider;
}

void AdjustmentsPanel::showChoice(const ConversionChoice& conversion) {
    conversion_ = conversion;
    showing_ = true;
    const PictureAdjustments& adjustments = conversion.adjustments;
    brightness_->setValue(adjustments.brightness);
    contrast_->setValue(adjustments.contrast);
    saturation_->setValue(adjustments.saturation);
    gamma_->setValue(static_cast<int>(std::lround(adjustments.gamma * 100)));
    gammaValue_->setText(QString::number(adjustments.gamma, 'f', 2));
    // A palette read from a file has no name: it is offered as the last
    // choice for as long as it is in force.
    const std::vector<NamedPalette>& palettes = NamedPalettes();
    const int fromFile = static_cast<int>(palettes.size());
    int shown = fromFile;
    for (int index = 0; index < fromFile; ++index)
        if (palettes[static_cast<std::size_t>(index)].palette == conversion.palette) shown = index;
    if (shown == fromFile && palette_->count() == fromFile) palette_->addItem(QStringLiteral("from file"));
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
    gammaValue_->setText(QString::number(conversion.adjustments.gamma, 'f', 2));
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
