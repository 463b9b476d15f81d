#include "pdf_preview_controller.h"

#include <QPointer>

#include <memory>

#include "platform/platform_services.h"
#include "services/pdf_temp_file.h"

PdfPreviewController::PdfPreviewController(AppScope& scope, const QByteArray& pdfBytes, const QString& title,
                                           QObject* parent)
    : ScreenController(scope, parent),
      _pdfBytes(pdfBytes),
      _title(title),
      _pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())
{
}

bool PdfPreviewController::canPrint() const
{
    return scope().platform && scope().platform->printing;
}

bool PdfPreviewController::canShare() const
{
    return scope().platform && scope().platform->share;
}

void PdfPreviewController::share(const QString& fileName)
{
    if (!canShare()) return;
    run("Share document", [&] {
        // Held by the answer: the file lives until the share facility has answered, even when the
        // screen has been closed meanwhile.
        std::shared_ptr<PdfTempFile> file = PdfTempFile::write(_pdfBytes, fileName);
        QPointer<PdfPreviewController> self(this);
        scope().services().share->shareFiles({file->path()}, QString(), [file, self](PlatformOutcome outcome) mutable {
            file.reset();
            if (self) self->_answered("Share document", outcome);
        });
    });
}

void PdfPreviewController::print()
{
    if (!canPrint()) return;
    run("Print document", [&] {
        QPointer<PdfPreviewController> self(this);
        scope().services().printing->printPdf(_pdfBytes, QLatin1String(kPrintJobName), [self](PlatformOutcome outcome) {
            if (self) self->_answered("Print document", outcome);
        });
    });
}

void PdfPreviewController::switchOrientation()
{
    _pageLayout.setOrientation(isLandscape() ? QPageLayout::Portrait : QPageLayout::Landscape);
    emit changed();
}

void PdfPreviewController::_answered(const char* what, const PlatformOutcome& outcome)
{
    if (outcome.isFailed()) report(what, AppError(outcome.error));
}
