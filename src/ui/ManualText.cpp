#include "ui/ManualText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVBoxLayout>

#include "ui/QtText.h"

namespace quib {
namespace {

constexpr int kColumns = 80;

// What a program prints when it runs well; empty when it cannot be run.
QString OutputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("MANWIDTH"), QString::number(kColumns));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

}  // namespace

void ShowManualText(QWidget* parent) {
    QString text = OutputOf(QStringLiteral("man"), {QStringLiteral("quibscr")});
    if (text.isEmpty()) text = OutputOf(QCoreApplication::applicationFilePath(), {QStringLiteral("--help")});

    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(ProgramTitle() + QStringLiteral(" manual"));
    auto* page = new QPlainTextEdit(text, dialog);
    page->setReadOnly(true);
    page->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(page->font());
    page->setMinimumSize(metrics.horizontalAdvance(QString(kColumns + 4, QLatin1Char('m'))),
                         30 * metrics.lineSpacing());
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(page);
    dialog->show();
}

}  // namespace quib
