// The store ledger ("Store Ledger (Stock Summary)"): a search field over item name and category
// and a table of every item with its opening, inward, outward and closing stock (on a phone, one
// card per item with the same texts). Selecting a row opens that item's stock ledger. The rules
// are StockSummaryController's.
#pragma once

#include <QAbstractTableModel>

#include "core/widgets/row_list_model.h"
#include "features/reports/controllers/stock_summary_controller.h"
#include "features/reports/screens/report_screen.h"

class AppBar;
class CardListView;
class QStackedWidget;
class QTableView;
class SearchField;

// The summary rows as a table: texts, colours (teal names, green inward and red outward above
// zero), the bold closing stock and right-aligned quantities; the whole row under RowRole.
class StockSummaryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    StockSummaryTableModel(AppScope& scope, QObject* parent) : QAbstractTableModel(parent), _scope(scope) {}
    ~StockSummaryTableModel() override; // a large set of rows is freed off the UI thread

    void setRows(const QList<QVariantMap>& rows);
    void retranslate();
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    AppScope& _scope;
    QList<QVariantMap> _rows;
};

class StockSummaryScreen : public ReportScreen {
    Q_OBJECT
public:
    explicit StockSummaryScreen(AppScope& scope, QWidget* parent = nullptr);

    StockSummaryController& controller() { return _controller; }
    QTableView* table() const { return _table; }
    // The rows as cards, shown instead of the table on a phone and wherever its columns do not fit.
    CardListView* cards() const { return _cards; }
    void retranslate() override;
    // Opens the ledger of the shown row (as selecting it does).
    void openRow(int shownRow);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void mirror() override;
    void retry() override { _controller.load(); }
    void restyle() override;
    void _arrange();
    int _tableWidth() const;

    StockSummaryController _controller;
    StockSummaryTableModel* _model = nullptr;
    RowFilterProxy* _shown = nullptr;
    AppBar* _appBar = nullptr;
    SearchField* _search = nullptr;
    QTableView* _table = nullptr;
    CardListView* _cards = nullptr;
    QStackedWidget* _views = nullptr;
    int _shownGeneration = 0;
    QString _filteredOn; // the search the shown rows were last filtered on
    QWidget* _body = nullptr;
    static constexpr int kNameMinimum = 180;
};
