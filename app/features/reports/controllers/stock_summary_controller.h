// The store ledger: one row per item of the business (by name) with its opening stock, inward,
// outward and closing stock, read once when the screen opens, and a search over item name and
// category (case-insensitive, anywhere in the text; the rows keep the order read).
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

    void load();

    const QList<QVariantMap>& rows() const { return _rows; }
    const QString& search() const { return _search; }
    void setSearch(const QString& text);
    bool matches(const QVariantMap& row) const;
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

private:
    void _count();

    QList<QVariantMap> _rows;
    QStringList _longest;
    QString _search;
    int _shownCount = 0;
};
