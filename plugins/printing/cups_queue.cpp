// See cups_queue.h.
#include "cups_queue.h"

#include <cups/cups.h>

#include <algorithm>

#include "print_job.h"

namespace {

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The job's options, then those saved for the queue (or its instance) that the job leaves unset.
int gatherOptions(const PrintJob& job, const QByteArray& printer, const QByteArray& instance, cups_option_t** options)
{
    int count = 0;
    for (const auto& o : job.options) count = cupsAddOption(o.first.constData(), o.second.constData(), count, options);
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (dest) {
        for (int i = 0; i < dest->num_options; ++i) {
            if (!cupsGetOption(dest->options[i].name, count, *options))
                count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, options);
        }
        cupsFreeDests(1, dest);
    }
    return count;
}

// Streams the document into a job created on the queue; the empty text when the queue took it.
QString send(const QByteArray& printer, const QByteArray& title, const QByteArray& pdf, int count, cups_option_t* options)
{
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), count, options);
    if (id == 0) return lastError();
    QString error;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        error = lastError();
    } else {
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < pdf.size() && error.isEmpty(); at += kChunk) {
            const size_t length = size_t(std::min(kChunk, pdf.size() - at));
            if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, length) != HTTP_STATUS_CONTINUE)
                error = lastError();
        }
        // Finishing also closes a document cut short, so the connection is left clean either way.
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) != IPP_STATUS_OK && error.isEmpty())
            error = lastError();
    }
    if (!error.isEmpty()) cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), id, 0);
    return error;
}

} // namespace

QString CupsQueue::submit(const PrintJob& job)
{
    // "name/instance" is a queue with options saved under a name of their own: the job goes to the
    // queue, with the instance's saved options under the dialog's.
    const QByteArray printer = job.printer.section('/', 0, 0).toUtf8();
    const QByteArray instance = job.printer.section('/', 1).toUtf8();
    if (printer.isEmpty()) return QStringLiteral("No printer was chosen.");
    cups_option_t* options = nullptr;
    const int count = gatherOptions(job, printer, instance, &options);
    const QString error = send(printer, job.title.toUtf8(), job.pdf, count, options);
    cupsFreeOptions(count, options);
    return error;
}
