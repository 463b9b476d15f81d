// Printing of finished PDF documents.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "service_keys.h"

class Printing {
public:
    static constexpr const char* kServiceKey = platform_keys::kPrinting;
    virtual ~Printing() = default;
    // done(true) once the job was handed to a printer, done(false) when the user cancelled.
    virtual void printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(bool printed)> done) = 0;
};
