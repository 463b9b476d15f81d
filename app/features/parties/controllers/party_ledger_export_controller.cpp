// See party_ledger_export_controller.h.
#include "party_ledger_export_controller.h"

#include <QDir>

#include "core/app_scope.h"
#include "core/async/app_error.h"
#include "generated/app_localizations_own.h"

#include "services/export_progress_text.h"
#include "services/party_ledger_export.h"
#include "services/pdf_temp_file.h"

namespace {

// Shared by the export names and workbookPath, so the path asked for carries the same name as the
// workbook saved; a party "Ravi" gives "Ravi_Ledger.xlsx".
QString workbookName(const QString& partyName)
{
    return partyName + QStringLiteral("_Ledger.xlsx");
}

} // namespace

PartyLedgerExportController::PartyLedgerExportController(AppScope& scope, const Party& party, QObject* parent)
    : QObject(parent), _scope(scope), _party(party)
{
}

QString PartyLedgerExportController::workbookPath(const QString& partyName)
{
    return QDir(PdfTempFile::privateFolder()).filePath(PdfTempFile::safeFileName(workbookName(partyName)));
}

void PartyLedgerExportController::exportLedger(const QString& format)
{
    // Exporting is set before the format is checked, so an unknown format still passes through
    // _fail: the view sees exportingChanged(true), then false, then the message.
    if (_exporting) return;
    _setExporting(true);
    const bool pdf = format == QLatin1String("pdf");
    if (!pdf && format != QLatin1String("excel")) {
        _fail(AppError(QStringLiteral("unknown format \"%1\"").arg(format)));
        return;
    }
    const QString name = _party.name;
    const PartyLedgerExport::Names names{name + QStringLiteral("_Ledger.pdf"), workbookName(name), name + QStringLiteral(" Ledger Excel")};
    const auto kind = pdf ? PartyLedgerExport::Format::Pdf : PartyLedgerExport::Format::Excel;
    try {
        // Tied to this controller: a closed screen hears nothing, the export goes on (3).
        PartyLedgerExport::start(
            _scope, _party, kind, names, this,
            [this](const std::optional<AppError>& failure) {
                if (failure)
                    _fail(*failure);
                else
                    _setExporting(false);
            },
            [this](const ExportProgress& now) {
                // A progress word arriving after the export ended is dropped, so progress() stays
                // empty while idle.
                if (!_exporting) return;
                _progress = now;
                emit progressChanged();
            });
    } catch (...) {
        // A throw from start() ends the export like a failure reported later, so exporting never
        // stays set.
        _fail(AppError::current());
    }
}

QString PartyLedgerExportController::progressText() const
{
    return ExportProgressText::of(_progress, _scope.l10n());
}

void PartyLedgerExportController::_fail(const AppError& error)
{
    // Cleared before the message is emitted, so the indicator is gone when the snack bar shows.
    _setExporting(false);
    const AppLocalizations l10n = _scope.l10n();
    emit exportFailed(error.shownAs(AppLocalizationsOwn(l10n).exportFailed(), l10n));
}

void PartyLedgerExportController::_setExporting(bool exporting)
{
    // Repeated calls with the same state emit nothing; each real change drops the progress, so
    // every export starts with none.
    if (_exporting == exporting) return;
    _exporting = exporting;
    if (_progress) {
        _progress.reset();
        emit progressChanged();
    }
    emit exportingChanged(exporting);
}
