// Printing of finished PDF documents on the desktop: the system print dialog, opened with open()
// so the event loop keeps running, on a printer set up for the document's first page size and
// named after the job; once the user confirms, every page is rendered with Qt Pdf and drawn onto
// the printer, scaled to fit the printable area with its proportions kept.
#pragma once

#include "platform/printing.h"

class DialogPdfPrinting final : public Printing {
public:
    // Throws AppException when the bytes are not a readable PDF document; otherwise answers
    // done(true) once the pages went to the printer and done(false) when the user cancelled or
    // the printer could not be started.
    void printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done) override;
};
