// See party_ledger_export.h.
#include "party_ledger_export.h"

#include <QCoreApplication>
#include <QPointer>

#include <optional>

#include "core/app_scope.h"
#include "core/async/guarded.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "models/business_profile.h"
#include "models/party.h"
#include "services/document_hand_over.h"
#include "services/excel_service.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"
#include "services/report_hand_over.h"
#include "services/report_service.h"

namespace {

using Format = PartyLedgerExport::Format;

// What the statement is made of, read in one snapshot (1).
struct Figures {
    QList<QVariantMap> rows;
    std::optional<BusinessProfile> profile;
};

// The built statement: the PDF's bytes, or where the workbook was saved.
struct Built {
    QByteArray pdf;
    QString workbookPath;
};

} // namespace

void PartyLedgerExport::start(AppScope& scope, const Party& party, Format format, const Names& names, QObject* guard,
                              Answered answered)
{
    const QPointer<QObject> caller(guard);
    const auto tell = [caller, answered = std::move(answered)](const std::optional<AppError>& failure) {
        if (caller) answered(failure);
    };
    QFuture<Figures> figures = scope.storeReader().read<Figures>([party](DatabaseHelper& store) {
        Figures f;
        f.rows = ReportService(store).getPartyStatement(party);
        if (const std::optional<QVariantMap> row = store.getBusinessProfile()) f.profile = BusinessProfile::fromMap(*row);
        return f;
    });
    const QString partyName = party.name;
    QFuture<Built> built = DocumentHandOver::build(figures, [format, partyName, names, installation = scope.installation()](const Figures& f) {
        Built b;
        if (format == Format::Pdf)
            b.pdf = PdfService::generatePartyLedger(f.profile, f.rows, partyName, installation).result();
        else
            b.workbookPath = PdfTempFile::replace(ExcelService::generatePartyLedger(partyName, f.rows), names.workbook); // (3)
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
