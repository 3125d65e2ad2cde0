#include "ui/WindowSettings.h"

#include <QSettings>
#include <algorithm>

#include "zx/NamedPalettes.h"

namespace quib {
namespace {

constexpr const char* kViewKey = "window/view";
constexpr const char* kZoomKey = "window/zoom";
constexpr const char* kQualityKey = "conversion/quality";
constexpr const char* kDitheringKey = "conversion/dithering";
constexpr const char* kFitKey = "conversion/fit";
constexpr const char* kLevelsKey = "conversion/bright-levels";
constexpr const char* kPaletteKey = "conversion/palette";
constexpr const char* kBrightnessKey = "adjustments/brightness";
constexpr const char* kContrastKey = "adjustments/contrast";
constexpr const char* kSaturationKey = "adjustments/saturation";
constexpr const char* kGammaKey = "adjustments/gamma";

QSettings Settings() {
    return QSettings(QStringLiteral("QuibSCR"), QStringLiteral("QuibSCR"));
}

std::string SavedName(const char* key) {
    return Settings().value(key).toString().toStdString();
}

void SaveName(const char* key, std::string_view name) {
    Settings().setValue(key, QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

}  // namespace

WindowView SavedView() {
    return ValueNamedIn(kWindowViewNames, SavedName(kViewKey)).value_or(WindowView::Picture);
}

void SaveView(WindowView view) {
    SaveName(kViewKey, NameIn(kWindowViewNames, view));
}

int SavedZoom() {
    const int zoom = Settings().value(kZoomKey, 2).toInt();
    return zoom >= 1 && zoom <= kMaxZoom ? zoom : 2;
}

void SaveZoom(int zoom) {
    Settings().setValue(kZoomKey, zoom);
}

ConversionChoice SavedConversion() {
    ConversionChoice conversion;
    conversion.quality = Settings().value(kQualityKey, false).toBool();
    conversion.dithering = DitheringNamed(SavedName(kDitheringKey)).value_or(conversion.dithering);
    conversion.brightLevels = BrightLevelsNamed(SavedName(kLevelsKey)).value_or(conversion.brightLevels);
    conversion.palette = PaletteNamed(SavedName(kPaletteKey)).value_or(conversion.palette);
    PictureAdjustments& adjustments = conversion.adjustments;
    adjustments.brightness = std::clamp(Settings().value(kBrightnessKey, 0).toInt(), -100, 100);
    adjustments.contrast = std::clamp(Settings().value(kContrastKey, 0).toInt(), -100, 100);
    adjustments.saturation = std::clamp(Settings().value(kSaturationKey, 0).toInt(), -100, 100);
    adjustments.gamma = std::clamp(Settings().value(kGammaKey, 1.0).toDouble(), 0.2, 5.0);
    return conversion;
}

void SaveConversion(const ConversionChoice& conversion) {
    Settings().setValue(kQualityKey, conversion.quality);
    SaveName(kDitheringKey, NameOf(conversion.dithering));
    SaveName(kLevelsKey, NameOf(conversion.brightLevels));
    // A palette read from a file is for that run alone.
    for (const NamedPalette& named : NamedPalettes())
        if (named.palette == conversion.palette) SaveName(kPaletteKey, named.name);
    Settings().setValue(kBrightnessKey, conversion.adjustments.brightness);
    Settings().setValue(kContrastKey, conversion.adjustments.contrast);
    Settings().setValue(kSaturationKey, conversion.adjustments.saturation);
    Settings().setValue(kGammaKey, conversion.adjustments.gamma);
}

Fit SavedFit() {
    return FitNamed(SavedName(kFitKey)).value_or(Fit::Crop);
}

void SaveFit(Fit fit) {
    SaveName(kFitKey, NameOf(fit));
}

}  // namespace quib
