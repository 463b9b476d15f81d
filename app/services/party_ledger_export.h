// PartyLedgerExport: the one export of a party's ledger statement, behind the party ledger
// screen's export button and the reports hub's party statement. The statement is a PDF handed to
// the print dialog, or a workbook saved to a file and handed to the share sheet.
//
//   read (store reader) --> build (worker thread) --> hand over (UI thread) --> answered
//
// (1) The ledger rows (ReportService::getPartyStatement's: the opening-balance row when the
//     opening balance is not zero, then the party's bills and payments) and the business profile
//     are read in one snapshot, never on the UI thread: on a reading connection of the export's
//     own, beside the document's build, a batch of rows at a time (LedgerRows), so a ledger of
//     any length is never held whole and the store reader's other reads are not held up.
// (2) An export runs to its end whatever happens to the screen that started it: a screen closed
//     meanwhile still sees its document reach the print dialog or share sheet. Only the caller's
//     own reaction to the returned future is tied to the caller.
// (3) The workbook is written to the program's private folder under its name made safe, replacing
//     the file an earlier export of that name left there: an atomic save, so a planted link is
//     replaced, never followed, and the file is never removed under the share sheet.
// (4) `answered` runs once, on the UI thread, when the print dialog or share sheet has answered
//     (as it answers): without a failure for "done" or "cancelled" (a cancel is no failure), with
//     it otherwise (a read, a writer, a missing facility, a refused job); the caller says
//     "Export failed: " + its message. It does not run once `guard` is gone (2).
//
// (5) `progress`, when given, hears on the UI thread how far the document has come (the share done,
//     0 to 1, with the pages or rows written once they are known), each whole percent at most
//     once, while `guard` lives.
//
// The names are the caller's: the ledger screen prints "<party>_Ledger.pdf" and shares
// "<party>_Ledger.xlsx" with the text "<party> Ledger Excel"; the hub uses "Ledger_<party>" and
// no text.
#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "core/async/app_error.h"
#include "services/export_progress.h"

class Party;
class QObject;
struct AppScope;

namespace PartyLedgerExport {

enum class Format { Pdf, Excel };

struct Names {
    QString document; // the print job's name
    QString workbook; // the shared file's name
    QString shareText; // said with the shared file (may be empty)
};

using Answered = std::function<void(const std::optional<AppError>& failure)>;
using Progress = ExportProgressHeard;

// Starts the export; see (1) to (5).
void start(AppScope& scope, const Party& party, Format format, const Names& names, QObject* guard, Answered answered,
           Progress progress = {});

} // namespace PartyLedgerExport
