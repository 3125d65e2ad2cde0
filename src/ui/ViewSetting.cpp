#include "ui/ViewSetting.h"

#include <QSettings>

namespace quib {
namespace {

constexpr const char* kViewKey = "window/view";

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

}  // namespace quib
