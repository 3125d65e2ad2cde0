#include "ui/WindowSettings.h"

#include <QSettings>

namespace quib {
namespace {

constexpr const char* kViewKey = "window/view";
constexpr const char* kZoomKey = "window/zoom";
constexpr const char* kQualityKey = "conversion/quality";
constexpr const char* kDitheringKey = "conversion/dithering";
constexpr const char* kFitKey = "conversion/fit";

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
    return conversion;
}

void SaveConversion(const ConversionChoice& conversion) {
    Settings().setValue(kQualityKey, conversion.quality);
    SaveName(kDitheringKey, NameOf(conversion.dithering));
}

Fit SavedFit() {
    return FitNamed(SavedName(kFitKey)).value_or(Fit::Crop);
}

void SaveFit(Fit fit) {
    SaveName(kFitKey, NameOf(fit));
}

}  // namespace quib
