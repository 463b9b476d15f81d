// The export button of the party ledger screen: the party's ledger statement exported through
// PartyLedgerExport (services/party_ledger_export.h), the PDF printed as "<party>_Ledger.pdf",
// the workbook saved as "<party>_Ledger.xlsx" and shared with the text "<party> Ledger Excel".
// No widget: the screen shows a progress indicator while isExporting() holds and a snack bar with
// each exportFailed() text.
//
// States: idle --exportLedger()--> exporting --(handed over and answered | failed)--> idle.
//   (1) One export at a time: a second choice while one runs is ignored.
//   (2) A cancelled print dialog or share sheet is not a failure. Any other failure ends the
//       export with exportFailed("Export failed: " + text), in the user's language (a file that
//       could not be written says why: no space, no permission); nothing is retried, and the
//       earlier workbook stays as it was.
//   (3) A controller destroyed while exporting (its screen closed) is never called back; the
//       export itself runs to its end (the document still reaches the print dialog or share
//       sheet).
//   (4) While exporting, progress() follows the share of the document made (each whole
//       percent), and progressText() the pages or rows written of all ("120 of 2,001 pages
//       written", in the user's language), so the view can show how far a long ledger has come.
#pragma once

#include <QObject>
#include <QString>

#include "models/party.h"
#include "services/export_progress.h"

class AppError;

#include <optional>

struct AppScope;

class PartyLedgerExportController : public QObject {
    Q_OBJECT
public:
    PartyLedgerExportController(AppScope& scope, const Party& party, QObject* parent = nullptr);

    bool isExporting() const { return _exporting; }
    // The share of the document made so far while exporting (0 to 1); none before the first
    // word of it and when idle.
    std::optional<double> progress() const { return _progress ? std::optional<double>(_progress->done) : std::nullopt; }
    // The pages or rows written of all, once the writer knows them; empty otherwise.
    QString progressText() const;
    // Starts an export: "pdf" or "excel". Ignored while one runs.
    void exportLedger(const QString& format);

    // Where the workbook of a party goes.
    static QString workbookPath(const QString& partyName);

signals:
    void exportingChanged(bool exporting);
    void progressChanged();
    void exportFailed(const QString& message);

private:
    void _setExporting(bool exporting);
    void _fail(const AppError& error);

    AppScope& _scope;
    const Party _party;
    bool _exporting = false;
    std::optional<ExportProgress> _progress;
};
