#pragma once

#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "ui/BackgroundDialog.h"
#include "ui/ClickLabel.h"
#include "ui/OverwriteDialog.h"
#include "ui/PictureView.h"

namespace quib::test {

// The main window's parts, found by the names of their roles.
template <typename Part>
Part* PartOf(QWidget& window, const char* name = nullptr) {
    return name ? window.findChild<Part*>(QLatin1String(name)) : window.findChild<Part*>();
}

inline PictureView* Preview(QWidget& window) {
    return PartOf<PictureView>(window, "preview");
}
inline ClickLabel* HomePageLink(QWidget& window) {
    return PartOf<ClickLabel>(window, "homePageLink");
}
inline QProgressBar* ProgressBar(QWidget& window) {
    return PartOf<QProgressBar>(window, "progressBar");
}
inline QTimer* FlashTimer(QWidget& window) {
    return PartOf<QTimer>(window, "flashTimer");
}
// One beat of the flash, as the flash timer gives it.
inline void FlashTick(QWidget& window) {
    QMetaObject::invokeMethod(FlashTimer(window), "timeout", Qt::DirectConnection);
}
inline QTimer* QueueTimer(QWidget& window) {
    return PartOf<QTimer>(window, "queueTimer");
}
inline OverwriteDialog* OverwriteDialogOf(QWidget& window) {
    return PartOf<OverwriteDialog>(window);
}
inline BackgroundDialog* BackgroundDialogOf(QWidget& window) {
    return PartOf<BackgroundDialog>(window);
}

}  // namespace quib::test
