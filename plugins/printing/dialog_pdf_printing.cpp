// See dialog_pdf_printing.h.
#include "dialog_pdf_printing.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/utils/app_exception.h"

namespace {

// Pages are rendered at the printer's resolution up to this many dots per inch, and never
// larger than this many pixels, so a long roll receipt cannot exhaust memory.
constexpr double kMaxRenderDpi = 300;
constexpr double kMaxRenderPixels = 40'000'000;

struct Job {
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
    QPrinter printer{QPrinter::HighResolution};
};

bool renderPages(Job& job)
{
    QPainter painter;
    if (!painter.begin(&job.printer)) return false;
    const double resolution = job.printer.resolution();
    const QSizeF printable = job.printer.pageLayout().paintRectPixels(int(resolution)).size();
    const double dpi = std::min(resolution, kMaxRenderDpi);
    for (int page = 0; page < job.document.pageCount(); ++page) {
        if (page > 0 && !job.printer.newPage()) return false;
        const QSizeF points = job.document.pagePointSize(page);
        QSizeF pixels = points * dpi / 72.0;
        const double count = pixels.width() * pixels.height();
        if (count > kMaxRenderPixels) pixels *= std::sqrt(kMaxRenderPixels / count);
        const QImage image = job.document.render(page, pixels.toSize());
        // At its own size when it fits the printable area, else shrunk to fit it.
        QSizeF target = points * resolution / 72.0;
        if (target.width() > printable.width() || target.height() > printable.height())
            target.scale(printable, Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(0, 0), target), image);
    }
    return painter.end();
}

} // namespace

void DialogPdfPrinting::printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done)
{
    auto job = std::make_shared<Job>();
    job->bytes = pdf;
    job->buffer.setData(job->bytes);
    job->buffer.open(QIODevice::ReadOnly);
    job->document.load(&job->buffer);
    if (job->document.status() != QPdfDocument::Status::Ready || job->document.pageCount() == 0) {
        throw AppException(QStringLiteral("The document cannot be printed: it is not a readable PDF file."));
    }
    job->printer.setDocName(jobName);
    const QSizeF first = job->document.pagePointSize(0);
    job->printer.setPageLayout(QPageLayout(QPageSize(first, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                                           first.width() > first.height() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                                           QMarginsF()));

    auto* dialog = new QPrintDialog(&job->printer, QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(jobName);
    QObject::connect(dialog, &QPrintDialog::finished, dialog, [job, done](int result) {
        if (result != QDialog::Accepted) {
            done(PlatformOutcome::cancelled());
            return;
        }
        const bool printed = renderPages(*job);
        if (!printed) qWarning() << "Printing" << job->printer.docName() << "failed on" << job->printer.printerName();
        done(printed ? PlatformOutcome::done()
                     : PlatformOutcome::failed(QStringLiteral("The printer did not accept the document.")));
    });
    dialog->open();
}
