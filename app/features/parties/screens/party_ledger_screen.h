// A party's ledger on a page of its own (the parties tab on a narrow window): the title
// "<name> Ledger", the export action on the title bar, and the party's PartyLedgerView. It
// returns nothing.
//
// The export action is a menu button (download icon, "Export Ledger") with "Export as PDF" (the
// ledger statement to the print dialog) and "Export as Excel" (the ledger workbook to the share
// sheet). While an export runs the button gives way to a small white progress ring and cannot
// be pressed, its arc showing the share done, and a line under the bar says how far a long one has
// come ("120 of 2,001 pages written"); a failure shows "Export failed: <error>" in the snack bar. A page closed while an
// export runs lets the export finish without touching the page.
#pragma once

#include "core/widgets/screen.h"
#include "models/party.h"

class AppBar;
class BusyRing;
class PartyLedgerExportController;
class PartyLedgerView;
class QLabel;
class QToolButton;

class PartyLedgerScreen : public Screen {
    Q_OBJECT
public:
    PartyLedgerScreen(AppScope& scope, const Party& party, QWidget* parent = nullptr);

    PartyLedgerView* view() const { return _view; }
    AppBar* appBar() const { return _appBar; }
    PartyLedgerExportController& exporter() const { return *_exporter; }

private:
    void _mirrorExport(bool exporting);
    void _mirrorProgress();

    AppBar* _appBar = nullptr;
    PartyLedgerView* _view = nullptr;
    PartyLedgerExportController* _exporter = nullptr;
    QToolButton* _export = nullptr;
    BusyRing* _exportRing = nullptr;
    QLabel* _exportText = nullptr;
};
