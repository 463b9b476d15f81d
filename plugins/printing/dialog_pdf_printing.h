// Printing of finished PDF documents on the desktop: the system print dialog, opened with open()
// so the event loop keeps running, on a printer set up for the document's first page size and
// named after the job. The document goes on as itself, never as pictures of its pages, so its
// text stays text:
// - printed to a file, the file is the document's own bytes, written whole beside the chosen name
//   and put in its place only once complete (an earlier file there is kept on any failure);
// - printed on a printer, the queue is handed the PDF with the dialog's choices (PrintJob), and
//   the print service turns it into what the printer speaks.
// Either hand-over runs off the UI thread; the answer comes back on the event loop.
#pragma once

#include <functional>

#include "platform/printing.h"

struct PrintJob;

class DialogPdfPrinting final : public Printing {
public:
    // How a job reaches a printer's queue: the empty text once queued, else the reason it was not.
    // Called off the UI thread.
    using Submit = std::function<QString(const PrintJob&)>;

    // Jobs for printers go to the system's print queue.
    DialogPdfPrinting();
    explicit DialogPdfPrinting(Submit submit);

    // Throws AppException when the bytes are not a readable PDF document; otherwise answers
    // Done once the document was written or queued, Cancelled when the user closed the dialog, and
    // Failed with the reason when the file could not be written or the queue refused the job.
    void printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done) override;

private:
    Submit _submit;
};
