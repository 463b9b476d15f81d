// The export of one party's ledger, the action behind the export button of the party ledger
// screen: the ledger statement PDF handed to the print dialog, or the ledger workbook saved to a
// file and handed to the share sheet. No widget: the screen shows a progress indicator while
// isExporting() holds and a snack bar with each exportFailed() text.
//
// States: idle --exportLedger()--> exporting --(handed over and answered | failed)--> idle.
//   (1) Reading the store happens at once on the calling thread; the document or workbook is
//       built on a worker thread; printing and sharing happen back on the calling thread.
//   (2) A cancelled print dialog or share sheet is not a failure. Any other failure ends the
//       export with exportFailed("Export failed: " + text); nothing is retried or removed.
//   (3) A controller destroyed while exporting (its screen closed) is never called back; the
//       export itself runs to its end (the document still reaches the print dialog or share
//       sheet).
//
// The rows exported are the party's ledger (DatabaseHelper::getPartyLedger), preceded by an
// opening-balance row when the party's opening balance is not zero. The workbook is written to
// "<party>_Ledger.xlsx" in the program's private temporary folder, replacing the file an
// earlier export of the same party left there (an atomic save, so a planted link is replaced,
// never followed).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "core/settings/installation_settings.h"
#include "models/party.h"

class DatabaseHelper;
class PlatformServices;

class PartyLedgerExportController : public QObject {
    Q_OBJECT
public:
    static const QString kFailedPrefix; // "Export failed: "

    // The printer and share sheet come from the platform services given (the scope's), the
    // statement header's installation lines from the settings given (copied).
    PartyLedgerExportController(DatabaseHelper& database, PlatformServices& platform,
                                const InstallationSettings& installation, const Party& party, QObject* parent = nullptr);

    bool isExporting() const { return _exporting; }
    // Starts an export: "pdf" or "excel". Ignored while one runs.
    void exportLedger(const QString& format);

    // The rows an export hands to the writers.
    QList<QVariantMap> ledgerRows();
    // Where the workbook of a party goes.
    static QString workbookPath(const QString& partyName);

signals:
    void exportingChanged(bool exporting);
    void exportFailed(const QString& message);

private:
    void _setExporting(bool exporting);
    void _fail(const QString& text);
    // The hand-over; `self` may be gone by then.
    static void print(PlatformServices& platform, const QByteArray& pdf, const QString& partyName,
                      QPointer<PartyLedgerExportController> self);
    static void share(PlatformServices& platform, const QByteArray& workbook, const QString& partyName,
                      QPointer<PartyLedgerExportController> self);

    DatabaseHelper& _database;
    PlatformServices& _platform;
    const InstallationSettings _installation;
    const Party _party;
    bool _exporting = false;
};
