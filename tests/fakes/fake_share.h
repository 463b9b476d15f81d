// A share sheet that keeps what it is handed: for files, their names and their contents as they
// were at the moment of the call (the caller may remove them once the share is answered), and
// the answer callback, which the test calls. With `failWith` set it throws instead.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/share.h"

class FakeShare : public Share {
public:
    struct Files {
        QStringList paths;
        QStringList fileNames;
        QList<QByteArray> contents;
        QString text;
        std::function<void(PlatformOutcome)> done;
    };
    struct Text {
        QString text;
        std::function<void(PlatformOutcome)> done;
    };

    void shareFiles(const QStringList& paths, const QString& text, std::function<void(PlatformOutcome)> done) override;
    void shareText(const QString& text, std::function<void(PlatformOutcome)> done) override;

    QList<Files> files;
    QList<Text> texts;
    QString failWith;
};
