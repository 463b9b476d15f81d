// See print_job.h.
#include "print_job.h"

#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

namespace {

// The print dialog keeps the options it sets for the queue as one list of names and values, in
// this property of the printer's engine (Qt's CUPS support, which defines it, and the dialog agree
// on it; it is absent on an engine that prints to a file).
const auto kQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void put(QList<QPair<QByteArray, QByteArray>>& options, const QByteArray& name, const QByteArray& value)
{
    for (auto& option : options) {
        if (option.first == name) {
            option.second = value;
            return;
        }
    }
    options.append({name, value});
}

QByteArray sides(const QPrinter& printer)
{
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: return "one-sided";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexAuto:
        return printer.pageLayout().orientation() == QPageLayout::Landscape ? "two-sided-short-edge"
                                                                           : "two-sided-long-edge";
    }
    return "one-sided";
}

} // namespace

PrintJob PrintJob::forPrinter(QPrinter& printer, const QByteArray& pdf)
{
    PrintJob job;
    job.printer = printer.printerName();
    job.title = printer.docName();
    job.pdf = pdf;
    // The paper the dialog settled on; the document's pages keep their own size and orientation,
    // which the queue fits onto it (so no orientation is asked for: a landscape page is already
    // drawn landscape).
    put(job.options, "media", printer.pageLayout().pageSize().key().toUtf8());
    if (printer.copyCount() > 1) {
        put(job.options, "copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies()) put(job.options, "Collate", "True");
    }
    put(job.options, "sides", sides(printer));
    if (printer.colorMode() == QPrinter::GrayScale) put(job.options, "print-color-mode", "monochrome");
    if (printer.pageOrder() == QPrinter::LastPageFirst) put(job.options, "outputorder", "reverse");
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty())
        put(job.options, "page-ranges", printer.pageRanges().toString().toUtf8());
    const QStringList recorded = printer.printEngine()->property(kQueueOptions).toStringList();
    for (qsizetype i = 0; i + 1 < recorded.size(); i += 2) put(job.options, recorded[i].toUtf8(), recorded[i + 1].toUtf8());
    return job;
}

QByteArray PrintJob::option(const QByteArray& name) const
{
    for (const auto& o : options) {
        if (o.first == name) return o.second;
    }
    return {};
}
