#include "ui/WindowChoices.h"

#include <QSettings>
#include <algorithm>

#include "ui/QtText.h"
#include "zx/NamedPalettes.h"

namespace quib {
namespace {

// The settings' keys, each written once here.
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
constexpr const char* kPanelPositionKey = "adjustments/panel-position";

QSettings Settings() {
    return QSettings(QStringLiteral("QuibSCR"), QStringLiteral("QuibSCR"));
}

std::string NameAt(const QSettings& settings, const char* key) {
    return settings.value(key).toString().toStdString();
}

void SetName(QSettings& settings, const char* key, std::string_view name) {
    settings.setValue(key, ToQString(name));
}

int PercentAt(const QSettings& settings, const char* key) {
    return std::clamp(settings.value(key, 0).toInt(), -100, 100);
}

}  // namespace

WindowChoices SavedWindowChoices() {
    const QSettings settings = Settings();
    WindowChoices choices;
    choices.view = ValueNamedIn(kWindowViewNames, NameAt(settings, kViewKey)).value_or(choices.view);
    const int zoom = settings.value(kZoomKey, choices.zoom).toInt();
    if (zoom >= 1 && zoom <= kMaxZoom) choices.zoom = zoom;

    ConversionChoice& conversion = choices.conversion;
    conversion.quality = settings.value(kQualityKey, false).toBool();
    conversion.dithering = DitheringNamed(NameAt(settings, kDitheringKey)).value_or(conversion.dithering);
    conversion.brightLevels = BrightLevelsNamed(NameAt(settings, kLevelsKey)).value_or(conversion.brightLevels);
    conversion.palette = PaletteNamed(NameAt(settings, kPaletteKey)).value_or(conversion.palette);
    PictureAdjustments& adjustments = conversion.adjustments;
    adjustments.brightness = PercentAt(settings, kBrightnessKey);
    adjustments.contrast = PercentAt(settings, kContrastKey);
    adjustments.saturation = PercentAt(settings, kSaturationKey);
    adjustments.gamma = std::clamp(settings.value(kGammaKey, 1.0).toDouble(), 0.2, 5.0);

    choices.fit = FitNamed(NameAt(settings, kFitKey)).value_or(choices.fit);
    return choices;
}

void SaveWindowChoices(const WindowChoices& choices) {
    QSettings settings = Settings();
    SetName(settings, kViewKey, NameIn(kWindowViewNames, choices.view));
    settings.setValue(kZoomKey, choices.zoom);

    const ConversionChoice& conversion = choices.conversion;
    settings.setValue(kQualityKey, conversion.quality);
    SetName(settings, kDitheringKey, NameOf(conversion.dithering));
    SetName(settings, kLevelsKey, NameOf(conversion.brightLevels));
    // A palette read from a file is for that run alone.
    for (const NamedPalette& named : NamedPalettes())
        if (named.palette == conversion.palette) SetName(settings, kPaletteKey, named.name);
    settings.setValue(kBrightnessKey, conversion.adjustments.brightness);
    settings.setValue(kContrastKey, conversion.adjustments.contrast);
    settings.setValue(kSaturationKey, conversion.adjustments.saturation);
    settings.setValue(kGammaKey, conversion.adjustments.gamma);

    SetName(settings, kFitKey, NameOf(choices.fit));
}

std::optional<QPoint> SavedPanelPosition() {
    const QVariant position = Settings().value(kPanelPositionKey);
    if (!position.canConvert<QPoint>()) return std::nullopt;
    return position.toPoint();
}

void SavePanelPosition(QPoint position) {
    Settings().setValue(kPanelPositionKey, position);
}

}  // namespace quib
