// Printing of finished PDF documents.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform_outcome.h"
#include "service_keys.h"

class Printing {
public:
    static constexpr const char* kServiceKey = platform_keys::kPrinting;
    virtual ~Printing() = default;
    // done: Done once the job was handed to a printer, Cancelled when the user closed the dialog,
    // Failed when the document could not be printed. A document that is not a PDF throws.
    virtual void printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done) = 0;
};
