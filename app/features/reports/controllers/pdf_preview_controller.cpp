/*
 * Keeps a finished PDF, its title and a page layout for the preview screen. Printing and sharing
 * are offered only when the platform provides them. Each action runs under run() with a label, and
 * ReportHandOver reports the outcome under the same label. The orientation switch only flips the
 * stored layout and notifies the view.
 */
#include "pdf_preview_controller.h"

#include "platform/platform_services.h"
#include "services/report_hand_over.h"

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
    // False when no platform services are present, not only when printing is absent.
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
        ReportHandOver::shareTemporary(scope(), _pdfBytes, fileName, ReportHandOver::reportTo(this, "Share document"));
    });
}

void PdfPreviewController::print()
{
    if (!canPrint()) return;
    run("Print document", [&] {
        ReportHandOver::print(scope(), _pdfBytes, _title, ReportHandOver::reportTo(this, "Print document"));
    });
}

void PdfPreviewController::switchOrientation()
{
    // The layout toggles on every call: portrait becomes landscape and landscape becomes portrait.
    _pageLayout.setOrientation(isLandscape() ? QPageLayout::Portrait : QPageLayout::Landscape);
    emit changed();
}
