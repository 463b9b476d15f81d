// See party_ledger_export.h.
#include "party_ledger_export.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>

#include "core/app_scope.h"
#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "models/business_profile.h"
#include "models/party.h"
#include "services/document_hand_over.h"
#include "services/excel_service.h"
#include "services/ledger_rows.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"
#include "services/report_hand_over.h"
#include "services/report_service.h"

namespace {

using Format = PartyLedgerExport::Format;

// The built statement: the PDF's bytes, or where the workbook was saved.
struct Built {
    QByteArray pdf;
    QString workbookPath;
};

// Where and as whom the store is read (1), taken from the writing helper on the UI thread.
struct ReadAs {
    QString path;
    const Clock* clock = nullptr;
    std::optional<QString> business;
    std::optional<QString> userId;
    std::optional<QString> role;
};

ReadAs readAs(DatabaseHelper& writer)
{
    writer.database(); // the file is made and upgraded by the writer before any reader opens it
    const AccountContext* account = writer.accountContext();
    return {writer.databasePath(), writer.clock(), writer.getActiveBusinessId(),
            account ? account->currentUserId() : std::nullopt, account ? account->userRole() : std::nullopt};
}

// The share done, told on the UI thread to a caller still there, each whole percent once (5).
ExportProgressHeard relay(const QPointer<QObject>& caller, const PartyLedgerExport::Progress& progress)
{
    if (!progress) return {};
    auto told = std::make_shared<std::atomic<int>>(-1);
    return [caller, progress, told](const ExportProgress& now) {
        const int percent = int(now.done * 100);
        if (told->exchange(percent) == percent) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [caller, progress, now] {
                if (caller) progress(now);
            },
            Qt::QueuedConnection);
    };
}

} // namespace

void PartyLedgerExport::start(AppScope& scope, const Party& party, Format format, const Names& names, QObject* guard,
                              Answered answered, Progress progress)
{
    const QPointer<QObject> caller(guard);
    const auto tell = [caller, answered = std::move(answered)](const std::optional<AppError>& failure) {
        if (caller) answered(failure);
    };
    const ReadAs as = readAs(scope.db());
    const auto heard = relay(caller, progress);
    QFuture<Built> built = DocumentHandOver::build([format, party, names, as, heard, installation = scope.installation()] {
        // (1) A reading connection of this export's own, one snapshot, a batch at a time.
        const std::unique_ptr<DatabaseHelper> reader = DatabaseHelper::openReader(as.path, as.clock);
        reader->pinForReading(as.business, as.userId, as.role);
        const std::unique_ptr<LedgerRows> rows = LedgerRows::fromStore(*reader, party);
        std::optional<BusinessProfile> profile;
        if (const std::optional<QVariantMap> row = reader->getBusinessProfile()) profile = BusinessProfile::fromMap(*row);
        Built b;
        if (format == Format::Pdf)
            b.pdf = PdfService::writePartyLedger(profile, *rows, party.name, installation, heard);
        else
            b.workbookPath = PdfTempFile::replace(ExcelService::writePartyLedger(party.name, *rows, heard), names.workbook); // (3)
        return b;
    });

    // Guarded by the application, not by the caller: the export runs to its end (2).
    const auto handOver = [&scope, format, names, tell](const Built& b) {
        const auto done = [tell](const PlatformOutcome& outcome) {
            tell(outcome.isFailed() ? std::optional<AppError>(AppError(outcome.error)) : std::nullopt); // (4)
        };
        try {
            if (format == Format::Pdf)
                ReportHandOver::print(scope, b.pdf, names.document, done);
            else
                ReportHandOver::shareFile(scope, b.workbookPath, names.shareText, done);
        } catch (...) {
            tell(AppError::current());
        }
    };
    onSettled(built, QCoreApplication::instance(), handOver, [tell](const AppError& error) {
        tell(error.isCancellation() ? std::nullopt : std::optional<AppError>(error));
    });
}
