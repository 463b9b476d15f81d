// A printer that keeps every job it is given, so tests can look at the bytes and the job name and
// answer the job themselves. With `failWith` set it throws instead, as a failing printer would.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include "platform/printing.h"

class FakePrinting : public Printing {
public:
    struct Job {
        QByteArray pdf;
        QString jobName;
        std::function<void(PlatformOutcome)> done;
    };

    void printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done) override;

    QList<Job> jobs;
    QString failWith;
};
