// See dialog_pdf_printing.h.
#include "dialog_pdf_printing.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>

#include "core/utils/app_exception.h"
#include "cups_queue.h"
#include "print_job.h"

namespace {

struct Job {
    QByteArray bytes;
    QPrinter printer;
};

// The first page's size in points, or an empty size when the bytes are not a readable PDF.
QSizeF firstPageSize(const QByteArray& pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0) return {};
    return document.pagePointSize(0);
}

// Writes the document whole to a file beside `path` and puts it in place of whatever stood there
// only once every byte is written and the file is closed; the empty text then, else the reason
// (and nothing of the new file is left behind).
QString writeWhole(const QString& path, const QByteArray& pdf)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(pdf) != pdf.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

// What the dialog's choice comes to: the file written or the job queued; the empty text when it
// was, else the reason.
std::function<QString()> handOver(QPrinter& printer, const QByteArray& pdf, const DialogPdfPrinting::Submit& submit)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer.outputFileName();
        return [path, pdf]() -> QString {
            if (path.isEmpty()) return QStringLiteral("No file was chosen.");
            const QString reason = writeWhole(path, pdf);
            if (reason.isEmpty()) return {};
            return QStringLiteral("The document could not be saved as %1: %2").arg(QDir::toNativeSeparators(path), reason);
        };
    }
    return [job = PrintJob::forPrinter(printer, pdf), submit]() -> QString {
        const QString reason = submit(job);
        if (reason.isEmpty()) return {};
        return QStringLiteral("The printer %1 did not accept the document: %2").arg(job.printer, reason);
    };
}

} // namespace

DialogPdfPrinting::DialogPdfPrinting() : DialogPdfPrinting(&CupsQueue::submit) {}

DialogPdfPrinting::DialogPdfPrinting(Submit submit) : _submit(std::move(submit)) {}

void DialogPdfPrinting::printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done)
{
    const QSizeF first = firstPageSize(pdf);
    if (first.isEmpty()) {
        throw AppException(QStringLiteral("The document cannot be printed: it is not a readable PDF file."));
    }
    auto job = std::make_shared<Job>();
    job->bytes = pdf;
    job->printer.setDocName(jobName);
    job->printer.setPageLayout(QPageLayout(QPageSize(first, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                                           first.width() > first.height() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait,
                                           QMarginsF()));

    auto* dialog = new QPrintDialog(&job->printer, QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(jobName);
    QObject::connect(dialog, &QPrintDialog::finished, dialog, [job, done, submit = _submit](int result) {
        if (result != QDialog::Accepted) {
            done(PlatformOutcome::cancelled());
            return;
        }
        std::function<QString()> work = handOver(job->printer, job->bytes, submit);
        QThreadPool::globalInstance()->start([work = std::move(work), done] {
            const QString reason = work();
            QMetaObject::invokeMethod(qApp, [reason, done] {
                if (!reason.isEmpty()) qWarning().noquote() << "Printing failed:" << reason;
                done(reason.isEmpty() ? PlatformOutcome::done() : PlatformOutcome::failed(reason));
            }, Qt::QueuedConnection);
        });
    });
    dialog->open();
}
