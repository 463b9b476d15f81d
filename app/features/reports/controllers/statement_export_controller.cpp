/*
 * Exports the reports hub's documents. exportStatement reads one statement's figures and the
 * business profile in a single store-reader call. It hands that future to _documents with two
 * steps: buildStatement turns the figures into bytes, then a UI-side step sends a PDF to printing
 * or a workbook to a temporary share. exportPartyLedger leaves the whole party export to
 * PartyLedgerExport and only counts running exports in _parties through _partyMoved, keeping the
 * latest progress for progress() and progressText(). isExporting() combines both kinds.
 */
#include "statement_export_controller.h"

#include <optional>

#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "models/business_profile.h"
#include "models/party.h"
#include "services/document_hand_over.h"
#include "services/excel_service.h"
#include "services/export_progress_text.h"
#include "services/party_ledger_export.h"
#include "services/pdf_service.h"
#include "services/report_hand_over.h"
#include "services/report_service.h"

namespace {

using Statement = StatementExportController::Statement;
using Format = StatementExportController::Format;

// What one document is made of, read in one snapshot of the store.
struct Figures {
    QVariantMap statement;         // profit and loss, balance sheet
    QList<QVariantMap> rows;       // trial balance, ledger
    // Empty when the store holds no business profile; the PDF generators take it as an optional,
    // while the workbook generators never see it.
    std::optional<BusinessProfile> profile;
};

// A missing profile row becomes nullopt instead of an error, so a document can still be built
// without one.
std::optional<BusinessProfile> profileOf(DatabaseHelper& store)
{
    const std::optional<QVariantMap> row = store.getBusinessProfile();
    return row ? std::optional<BusinessProfile>(BusinessProfile::fromMap(*row)) : std::nullopt;
}

// Chooses the generator by statement and format. Only the trial balance uses f.rows; the other two
// use f.statement. The PDF generators' result() is taken here, so every branch ends with the
// finished bytes.
QByteArray buildStatement(Statement statement, Format format, const Figures& f, const InstallationSettings& installation)
{
    const bool pdf = format == Format::Pdf;
    switch (statement) {
    case Statement::TrialBalance:
        return pdf ? PdfService::generateTrialBalance(f.profile, f.rows, installation).result() : ExcelService::generateTrialBalance(f.rows);
    case Statement::ProfitLoss:
        return pdf ? PdfService::generatePLReport(f.profile, f.statement, installation).result() : ExcelService::generatePLReport(f.statement);
    case Statement::BalanceSheet:
        return pdf ? PdfService::generateBalanceSheet(f.profile, f.statement, installation).result()
                   : ExcelService::generateBalanceSheet(f.statement);
    }
    // Reached only for a value outside the enum, giving empty bytes.
    return {};
}

} // namespace

StatementExportController::Format StatementExportController::formatOf(const QString& text)
{
    // Exact, case-sensitive comparison: "PDF", "Pdf" or an empty text all give the workbook.
    return text == QLatin1String("pdf") ? Format::Pdf : Format::Excel;
}

// For example, ProfitLoss as Excel gives "Profit_Loss.xlsx" and TrialBalance as PDF gives
// "Trial_Balance.pdf".
QString StatementExportController::fileName(Statement statement, Format format)
{
    const QString extension = format == Format::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
    switch (statement) {
    case Statement::TrialBalance:
        return QStringLiteral("Trial_Balance") + extension;
    case Statement::ProfitLoss:
        return QStringLiteral("Profit_Loss") + extension;
    case Statement::BalanceSheet:
        return QStringLiteral("Balance_Sheet") + extension;
    }
    // Reached only for a value outside the enum.
    return {};
}

QString StatementExportController::partyFileName(const QString& partyName, Format format)
{
    // The party name is joined as stored. "North Store" as Excel gives "Ledger_North Store.xlsx",
    // and an empty name gives "Ledger_.xlsx".
    return QStringLiteral("Ledger_") + partyName + (format == Format::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx"));
}

void StatementExportController::exportStatement(Statement statement, Format format)
{
    // The reader lambda captures only the statement, by value, so it touches nothing of the
    // controller. The figures and the profile come from the same read.
    QFuture<Figures> figures = scope().storeReader().read<Figures>([statement](DatabaseHelper& store) {
        Figures f;
        ReportService service(store);
        // Only one of rows or statement is filled. The other stays empty, which buildStatement
        // never looks at for this statement.
        if (statement == Statement::TrialBalance)
            f.rows = service.getTrialBalance();
        else
            f.statement = statement == Statement::ProfitLoss ? service.getProfitLossStatement() : service.getBalanceSheet();
        f.profile = profileOf(store);
        return f;
    });
    const QString name = fileName(statement, format);
    // The failure text is made once on the UI thread with an empty reason. The build step and the
    // hand-over both use it.
    const QString prefix = ReportHandOver::failedText(scope().l10n(), QString());
    _documents.start(
        "Build a report", figures,
        [statement, format, installation = scope().installation()](const Figures& f) {
            return buildStatement(statement, format, f, installation);
        },
        [this, format, name, prefix](const QByteArray& bytes) {
            // answered reports a failed print or share under the same prefix as a failed read or
            // build.
            const auto answered = ReportHandOver::reportTo(this, "Hand over a report", prefix);
            if (format == Format::Pdf)
                ReportHandOver::print(scope(), bytes, name, answered);
            else
                ReportHandOver::shareTemporary(scope(), bytes, name, answered);
        },
        prefix);
}

void StatementExportController::exportPartyLedger(const Party& party, Format format)
{
    // Both file names are made whatever the format; PartyLedgerExport picks the one it needs.
    const PartyLedgerExport::Names names{partyFileName(party.name, Format::Pdf), partyFileName(party.name, Format::Excel), QString()};
    const QString prefix = ReportHandOver::failedText(scope().l10n(), QString());
    // If PartyLedgerExport::start throws, run reports it under the prefix and the +1 below is
    // skipped, so _parties stays unchanged.
    run(
        "Export a party statement",
        [&] {
            PartyLedgerExport::start(
                scope(), party, format == Format::Pdf ? PartyLedgerExport::Format::Pdf : PartyLedgerExport::Format::Excel, names, this,
                [this, prefix](const std::optional<AppError>& failure) {
                    // Runs whether the export succeeded or failed; only a failure is reported.
                    _partyMoved(-1);
                    if (failure) report("Export a party statement", *failure, prefix);
                },
                [this](const ExportProgress& now) {
                    // Only the most recent report is kept, so with two party exports running, the
                    // last one to report is what progress() shows.
                    _progress = now;
                    emit changed();
                });
            _partyMoved(+1);
        },
        prefix);
}

QString StatementExportController::progressText() const
{
    return ExportProgressText::of(_progress, scope().l10n());
}

void StatementExportController::_partyMoved(int by)
{
    // When the count returns to 0, the progress is dropped, so progress() is nullopt and
    // progressText() has nothing to show. changed() is emitted on every move so that isExporting()
    // is read again.
    _parties += by;
    if (_parties == 0) _progress.reset();
    emit changed();
}
