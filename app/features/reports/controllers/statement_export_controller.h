// The one-tap documents of the reports hub: the three accounting statements (trial balance,
// profit and loss, balance sheet) and one party's statement, each as a PDF handed to the print
// dialog or as a workbook handed to the share sheet.
//
// An export runs in three steps: the figures and the business profile are read on the store
// reader (one snapshot), the document is built on a worker thread, and the bytes are handed over
// on the UI thread (services/document_hand_over.h); isExporting() holds meanwhile. Nothing stops a second tap meanwhile: each tap is an export of its own.
// (1) A failure in any step (a query, a writer, a missing facility, a failed print or share) is
//     reported as failed("Export failed: " + reason); a cancelled dialog says nothing.
// (2) The hand-over of a statement happens only while the controller lives: an export whose
//     screen has been closed ends without a dialog. A party's statement is PartyLedgerExport's
//     (services/party_ledger_export.h), which runs to its end whatever the screen does; its
//     workbook stays in the program's private folder, replaced by the next of the same name.
//
// Names: "Trial_Balance", "Profit_Loss", "Balance_Sheet" and "Ledger_" + party name (as stored),
// with ".pdf" as the print job's document name or ".xlsx" as the shared file's name (made safe
// as a file name).
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

#include "core/screen_controller.h"
#include "services/document_hand_over.h"
#include "services/export_progress.h"

class Party;

class StatementExportController : public ScreenController {
    Q_OBJECT
public:
    enum class Statement { TrialBalance, ProfitLoss, BalanceSheet };
    enum class Format { Pdf, Excel };

    explicit StatementExportController(AppScope& scope, QObject* parent = nullptr)
        : ScreenController(scope, parent), _documents(*this)
    {
    }

    // "pdf" is the PDF; any other text the workbook.
    static Format formatOf(const QString& text);
    static QString fileName(Statement statement, Format format);
    static QString partyFileName(const QString& partyName, Format format);

    void exportStatement(Statement statement, Format format);
    void exportPartyLedger(const Party& party, Format format);
    // A statement is being read and built, or a party's statement runs until its dialog has
    // answered (the hub shows it); changed() follows it.
    bool isExporting() const { return _documents.isRunning() || _parties > 0; }
    // How far the latest party statement has come: the share done, and the pages or rows written
    // in words ("120 of 2,001 pages written"); none and empty before its writer has told it.
    std::optional<double> progress() const { return _progress ? std::optional<double>(_progress->done) : std::nullopt; }
    QString progressText() const;

private:
    void _partyMoved(int by);

    DocumentHandOver _documents;
    int _parties = 0; // party statements under way
    std::optional<ExportProgress> _progress;
};
