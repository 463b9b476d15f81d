// The item stock ledger report ("Item Stock Ledger"): a drop-down of the business's items and,
// for the chosen item, its current stock and HSN code and every bill line of it, newest first,
// marked stock in (green, "+") or stock out (red, "-"). Opened with an item id, that item is
// chosen at once. The rules are ItemLedgerReportController's.
#pragma once

#include <optional>

#include "core/widgets/row_list_model.h"
#include "features/reports/controllers/item_ledger_report_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class QComboBox;
class QLabel;
class QListView;

class ItemLedgerReportScreen : public ReportScreen {
    Q_OBJECT
public:
    ItemLedgerReportScreen(AppScope& scope, const std::optional<QString>& itemId, QWidget* parent = nullptr);

    ItemLedgerReportController& controller() { return _controller; }
    QListView* list() const { return _list; }
    void retranslate() override;

private:
    void mirror() override;
    void restyle() override;
    void retry() override { _controller.retry(); }

    ItemLedgerReportController _controller;
    RowListModel _names;
    RowListModel _rows;
    AppBar* _appBar = nullptr;
    QLabel* _selectLabel = nullptr;
    QLabel* _mark = nullptr;
    QComboBox* _items = nullptr;
    QWidget* _stockLine = nullptr;
    QLabel* _stock = nullptr;
    QLabel* _hsn = nullptr;
    QListView* _list = nullptr;
    int _rowsGeneration = -1;
    int _namesTaken = 0; // the controller's itemsTaken() the drop-down was filled at
};
