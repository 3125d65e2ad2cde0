#include "ui/ManualText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPointer>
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

void OpenManual(QWidget* parent) {
    // xdg-open says by its exit status whether a viewer took the page (it
    // exits 3 where no handler of man: is set up); a viewer that stays open
    // keeps it running. The launch outlives the window: it lets itself go
    // when it ends.
    auto* launch = new QProcess;
    launch->setProgram(QStringLiteral("xdg-open"));
    launch->setArguments({QStringLiteral("man:quibscr(1)")});
    launch->setStandardInputFile(QProcess::nullDevice());
    launch->setStandardOutputFile(QProcess::nullDevice());
    launch->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<QWidget> window(parent);
    auto fallBack = [window] {
        if (window) ShowManualText(window);
    };
    QObject::connect(launch, &QProcess::finished, launch, [launch, fallBack](int exitCode, QProcess::ExitStatus status) {
        launch->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0) fallBack();
    });
    QObject::connect(launch, &QProcess::errorOccurred, launch, [launch, fallBack](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;  // a crash ends in finished()
        launch->deleteLater();
        fallBack();
    });
    launch->start();
}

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
