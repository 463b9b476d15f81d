/*
 * Each function takes one platform facility from the scope's services, throws AppException when
 * the platform lacks it, and otherwise hands it the document, file or text with `done` as the
 * answer. shareTemporary first writes the bytes to a PdfTempFile that lives only until the share
 * sheet answers. reportTo builds the usual answer, which reaches a controller only while it still
 * exists.
 */
#include "report_hand_over.h"

#include <QPointer>

#include <memory>

#include "core/app_scope.h"
#include "core/screen_controller.h"
#include "generated/app_localizations_own.h"
#include "platform/platform_services.h"
#include "services/pdf_temp_file.h"

namespace ReportHandOver {

QString failedText(const AppLocalizations& l10n, const QString& reason)
{
    // The reason is joined straight on, with no separator added here.
    return AppLocalizationsOwn(l10n).exportFailed() + reason;
}

void print(AppScope& scope, const QByteArray& pdf, const QString& documentName,
           std::function<void(const PlatformOutcome&)> done)
{
    Printing* printing = scope.services().printing;
    if (!printing) throw AppException(QStringLiteral("printing is not available"));
    // The job's name goes through safeFileName because "Print to File" offers it as the file to
    // write.
    printing->printPdf(pdf, PdfTempFile::safeFileName(documentName), [done = std::move(done)](PlatformOutcome outcome) { done(outcome); });
}

void shareTemporary(AppScope& scope, const QByteArray& bytes, const QString& fileName,
                    std::function<void(const PlatformOutcome&)> done)
{
    Share* share = scope.services().share;
    if (!share) throw AppException(QStringLiteral("sharing is not available"));
    shareTemporary(*share, bytes, fileName, std::move(done));
}

void shareTemporary(Share& share, const QByteArray& bytes, const QString& fileName,
                    std::function<void(const PlatformOutcome&)> done)
{
    // Held by the answer: the file lives until the share sheet has answered, even when the screen
    // that shared it has been closed meanwhile.
    std::shared_ptr<PdfTempFile> file = PdfTempFile::write(bytes, fileName);
    // Once this function returns, the callback holds the only copy of `file`, so the file and its
    // scratch folder live exactly as long as the share sheet takes to answer.
    share.shareFiles({file->path()}, QString(), [file, done = std::move(done)](PlatformOutcome outcome) mutable {
        // The file goes before `done` runs, so it is removed whatever `done` then does.
        file.reset();
        done(outcome);
    });
}

void shareFile(AppScope& scope, const QString& path, const QString& text,
               std::function<void(const PlatformOutcome&)> done)
{
    Share* share = scope.services().share;
    if (!share) throw AppException(QStringLiteral("sharing is not available"));
    share->shareFiles({path}, text, [done = std::move(done)](PlatformOutcome outcome) { done(outcome); });
}

void shareText(AppScope& scope, const QString& text, std::function<void(const PlatformOutcome&)> done)
{
    Share* share = scope.services().share;
    if (!share) throw AppException(QStringLiteral("sharing is not available"));
    share->shareText(text, [done = std::move(done)](PlatformOutcome outcome) { done(outcome); });
}

std::function<void(const PlatformOutcome&)> reportTo(ScreenController* controller, const char* what, const QString& prefix)
{
    return [self = QPointer<ScreenController>(controller), what, prefix](const PlatformOutcome& outcome) {
        // QPointer becomes null once the controller is destroyed, so a late answer is dropped; a
        // done or cancelled outcome reports nothing.
        if (self && outcome.isFailed()) self->report(what, AppError(outcome.error), prefix);
    };
}

} // namespace ReportHandOver
