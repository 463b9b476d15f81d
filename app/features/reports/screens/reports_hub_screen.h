// The reports hub ("Financial Reports"): one scrolling column of report cards. Most cards open a
// report screen by route; the party-ledger card opens the party selector, the ageing card the
// stock-ageing dialog, and the three statement cards produce their PDF (the card) or workbook
// (the spreadsheet button at the card's end). The rules are ReportsHubController's; the exports
// StatementExportController's.
#pragma once

#include <QHash>

#include "core/widgets/screen.h"
#include "features/reports/controllers/reports_hub_controller.h"
#include "features/reports/controllers/statement_export_controller.h"

class AppBar;
class AgingDialog;
class BusyRing;
class QLabel;
class PartySelectorDialog;
class QFrame;
class QToolButton;
class ReportCard;

class ReportsHubScreen : public Screen {
    Q_OBJECT
public:
    explicit ReportsHubScreen(AppScope& scope, QWidget* parent = nullptr);

    ReportsHubController& controller() { return _hub; }
    StatementExportController& exports() { return _exports; }
    ReportCard* card(ReportsHubController::Card card) const { return _cards.value(card); }

    void retranslate() override;

    // What the cards do, also for tests.
    void open(ReportsHubController::Card card);
    void openWorkbook(ReportsHubController::Card card);

private:
    void _mirror();
    void _mirrorExports();
    void _restyle();
    void _showPartySelector(const PartySelectorController::Parties& parties);
    void _showAgingDialog();

    ReportsHubController _hub;
    StatementExportController _exports;
    AppBar* _appBar = nullptr;
    QHash<ReportsHubController::Card, ReportCard*> _cards;
    QList<QFrame*> _dividers;
    BusyRing* _exporting = nullptr; // a statement is being read and built
    QLabel* _exportingText = nullptr; // how far a party's statement has come
};
