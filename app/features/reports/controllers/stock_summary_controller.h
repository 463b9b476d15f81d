// The store ledger: one row per item of the business (by name) with its opening stock, inward,
// outward and closing stock, read once when the screen opens, and a search over item name and
// category (case-insensitive, anywhere in the text; the rows keep the order read).
//
// What the search matches on (each row's name and category, lowered) is made with the rows on the
// store reader. A keystroke then lowers the search once and walks those keys once, counting as it
// goes; the view's filter only looks up the answer for each row by its number.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "report_controller.h"

class StockSummaryController : public ReportController {
    Q_OBJECT
public:
    enum Column { ItemName, Category, Opening, Inward, Outward, Closing, ColumnCount };

    explicit StockSummaryController(AppScope& scope, QObject* parent = nullptr) : ReportController(scope, true, parent) {}
    ~StockSummaryController() override; // ten thousand keys are freed off the UI thread

    void load();

    const QList<QVariantMap>& rows() const { return _rows; }
    const QString& search() const { return _search; }
    void setSearch(const QString& text);
    // Whether the row at that index of rows() matches the search.
    bool shows(int row) const;
    int shownCount() const { return _shownCount; }
    // Per column, the longest cell text over all rows (by characters), found off the UI thread with
    // the read, so that the view sizes its columns without measuring 10,000 rows.
    const QStringList& longestTexts() const { return _longest; }

    // The cell as shown: names as stored, quantities with two decimals and the unit ("12.00 pcs").
    static QString cellText(const QVariantMap& row, int column);
    // The value the cell's colour follows (inward and outward above 0 are coloured).
    static double quantity(const QVariantMap& row, int column);
    // The item id a row opens the ledger of: "id", or "item_id" when there is none.
    static QString itemIdOf(const QVariantMap& row);

    // The name and category of a row as the search matches them, lowered.
    struct SearchKeys {
        QString name;
        QString category;
    };

private:
    void _match();

    QList<QVariantMap> _rows;
    QList<SearchKeys> _keys; // one per row, in the rows' order
    QList<bool> _matching; // one per row while a search is typed; empty without one
    QStringList _longest;
    QString _search;
    int _shownCount = 0;
};
