#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

namespace quib::test {

// Stands in for the desktop's handler of one kind of address while it
// lives, and records the addresses the program asked the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QString& scheme);
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString scheme_;
};

}  // namespace quib::test
