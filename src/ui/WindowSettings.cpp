#include "ui/WindowSettings.h"

#include <QSettings>

namespace quib {
namespace {

constexpr const char* kViewKey = "window/view";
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

QString NameOf(WindowView view) {
    switch (view) {
        case WindowView::Picture: return QStringLiteral("picture");
        case WindowView::Screen: return QStringLiteral("screen");
        case WindowView::LostDetail: return QStringLiteral("lost-detail");
    }
    return {};
}

}  // namespace

WindowView SavedView() {
    const QString name = Settings().value(kViewKey).toString();
    for (const WindowView view : {WindowView::Screen, WindowView::LostDetail})
        if (name == NameOf(view)) return view;
    return WindowView::Picture;
}

void SaveView(WindowView view) {
    Settings().setValue(kViewKey, NameOf(view));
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
