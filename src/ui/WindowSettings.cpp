#include "ui/WindowSettings.h"

#include <QSettings>

namespace quib {
namespace {

constexpr const char* kViewKey = "window/view";
constexpr const char* kQualityKey = "conversion/quality";
constexpr const char* kDitheringKey = "conversion/dithering";

QSettings Settings() { return QSettings(QStringLiteral("QuibSCR"), QStringLiteral("QuibSCR")); }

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

void SaveView(WindowView view) { Settings().setValue(kViewKey, NameOf(view)); }

ConversionChoice SavedConversion() {
    const QSettings settings = Settings();
    ConversionChoice conversion;
    conversion.quality = settings.value(kQualityKey, false).toBool();
    const QByteArray dithering = settings.value(kDitheringKey).toString().toUtf8();
    conversion.dithering = DitheringNamed(std::string_view(dithering.constData(), dithering.size()))
                               .value_or(conversion.dithering);
    return conversion;
}

void SaveConversion(const ConversionChoice& conversion) {
    QSettings settings = Settings();
    settings.setValue(kQualityKey, conversion.quality);
    const std::string_view dithering = NameOf(conversion.dithering);
    settings.setValue(kDitheringKey, QString::fromUtf8(dithering.data(), static_cast<qsizetype>(dithering.size())));
}

}  // namespace quib
