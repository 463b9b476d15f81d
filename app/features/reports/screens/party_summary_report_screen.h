// The party summary report ("Party Summary Report"): a search by name in the title band, a
// recalculate action, and one card per party with its balance ("Balance: ₹1250.00 Receivable"),
// which opens to show the figures behind it. The rules are PartySummaryReportController's.
#pragma once

#include <QSet>

#include "core/widgets/row_list_model.h"
#include "core/widgets/screen.h"
#include "features/reports/controllers/party_summary_report_controller.h"

class AppBar;
class QListView;
class QToolButton;
class SearchField;
class StateView;

class PartySummaryReportScreen : public Screen {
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
    void _mirror();
    void _restyle();

    PartySummaryReportController _controller;
    RowListModel _rows;
    RowFilterProxy _shown;
    QSet<int> _expanded; // rows of _rows
    AppBar* _appBar = nullptr;
    QToolButton* _recalculate = nullptr;
    SearchField* _search = nullptr;
    StateView* _state = nullptr;
    QListView* _list = nullptr;
    int _rowsGeneration = 0;
};
