#include "ui/ErrorBox.h"

#include <QFontMetrics>
#include <QMessageBox>

namespace quib {
namespace {

// Wide enough for most paths, narrow enough for the box to stay a box.
constexpr int kPathWidth = 420;

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, QStringLiteral("QuibSCR"), message);
}

void ShowErrorBox(QWidget* parent, const QString& headline, const QString& detail, const QString& path) {
    if (headline.isEmpty()) return ShowErrorBox(parent, detail);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("QuibSCR"), headline, QMessageBox::Ok, parent);
    // The detail names the path itself at its end: the path's own line does.
    QString cause = detail;
    const QString namedPath = QStringLiteral(" (") + path + QLatin1Char(')');
    if (cause.endsWith(namedPath)) cause.chop(namedPath.size());
    box.setInformativeText(QFontMetrics(box.font()).elidedText(path, Qt::ElideMiddle, kPathWidth));
    box.setDetailedText(cause);
    box.exec();
}

}  // namespace quib
