// The party summary report ("Party Summary Report"): a search by name in the title band, a
// recalculate action, and one card per party with its balance ("Balance: ₹1250.00 Receivable"),
// which opens to show the figures behind it. The rules are PartySummaryReportController's.
#pragma once

#include <QSet>

#include "core/widgets/row_list_model.h"
#include "features/reports/controllers/party_summary_report_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class QListView;
class QToolButton;
class SearchField;

class PartySummaryReportScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit PartySummaryReportScreen(AppScope& scope, QWidget* parent = nullptr);

    PartySummaryReportController& controller() { return _controller; }
    QListView* list() const { return _list; }
    RowFilterProxy* shown() { return &_shown; }
    // Opens or closes the card of a shown party (as a tap on it does).
    void toggle(int shownRow);
    bool isExpanded(int shownRow) const;

    void retranslate() override;

private:
    void mirror() override;
    void retry() override { _controller.load(); }
    void restyle() override;

    PartySummaryReportController _controller;
    RowListModel _rows;
    RowFilterProxy _shown;
    QSet<int> _expanded; // rows of _rows
    AppBar* _appBar = nullptr;
    QToolButton* _recalculate = nullptr;
    SearchField* _search = nullptr;
    QListView* _list = nullptr;
    int _rowsGeneration = 0;
};
