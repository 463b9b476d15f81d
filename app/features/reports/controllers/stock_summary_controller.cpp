/*
 * Reads the store ledger summary on the store reader and, in the same background step, derives the
 * lowered search keys and each column's longest cell text. The completion on the controller swaps
 * all three into place and reruns the search. setSearch and _match keep _matching (one flag per
 * row, or empty without a search) and _shownCount in step with _rows, and shows() just indexes
 * _matching. The static helpers read a row's map keys for the cells, the colour value and the
 * ledger to open.
 */
#include "stock_summary_controller.h"

#include <utility>

#include "core/utils/money_formatter.h"
#include "core/widgets/row_list_model.h"
#include "report_text.h"

namespace {

// Carries the read's results from the store reader to the completion; rows and keys have the same
// length and order.
struct Summary {
    QList<QVariantMap> rows;
    QList<StockSummaryController::SearchKeys> keys;
    QStringList longest;
};

} // namespace

StockSummaryController::~StockSummaryController()
{
    // Both lists go to releaseRows instead of being destroyed in this destructor.
    releaseRows(std::move(_keys));
    releaseRows(std::move(_rows));
}

void StockSummaryController::load()
{
    read<Summary>(
        "Read the stock summary",
        [](DatabaseHelper& store) {
            Summary summary{store.getStoreLedgerSummary(), {}, {}};
            // One empty string per column first, so longest[column] is always a valid index; with
            // no rows, longestTexts() is ColumnCount empty strings.
            for (int column = 0; column < ColumnCount; ++column) summary.longest.append(QString());
            summary.keys.reserve(summary.rows.size());
            for (const QVariantMap& row : std::as_const(summary.rows)) {
                for (int column = 0; column < ColumnCount; ++column) {
                    QString text = cellText(row, column);
                    // The comparison is strict, so among equal lengths the first row wins: "12.00
                    // pcs" is kept over a later "34.00 pcs".
                    if (text.size() > summary.longest[column].size()) summary.longest[column] = std::move(text);
                }
                // Lowered once here, so a keystroke only has to lower the search text.
                summary.keys.append({row.value(QStringLiteral("item_name")).toString().toLower(),
                                     row.value(QStringLiteral("category")).toString().toLower()});
            }
            return summary;
        },
        [this](Summary summary) {
            // std::exchange passes the old list to releaseRows while the new one takes its place.
            // Rows and keys are both replaced before _match runs, so the indexes agree.
            releaseRows(std::exchange(_rows, std::move(summary.rows)));
            releaseRows(std::exchange(_keys, std::move(summary.keys)));
            _longest = std::move(summary.longest);
            // A search typed while the rows were read is matched against the new ones.
            _match();
        });
}

void StockSummaryController::setSearch(const QString& text)
{
    // The same text again is a no-op and emits nothing.
    if (text == _search) return;
    _search = text;
    _match();
    emit changed();
}

bool StockSummaryController::shows(int row) const
{
    // Without a search every row shows; otherwise an index outside _matching is hidden.
    if (_search.isEmpty()) return true;
    return row >= 0 && row < _matching.size() && _matching.at(row);
}

void StockSummaryController::_match()
{
    // Cleared every time; with an empty search it stays empty and the count is all rows.
    _matching.clear();
    if (_search.isEmpty()) {
        _shownCount = int(_rows.size());
        return;
    }
    // The match is case-insensitive and can be anywhere in the text: "RICE" matches a row named
    // "basmati rice" or one in category "rice".
    const QString needle = _search.toLower();
    _matching.reserve(_keys.size());
    int shown = 0;
    for (const SearchKeys& keys : std::as_const(_keys)) {
        const bool match = keys.name.contains(needle) || keys.category.contains(needle);
        _matching.append(match);
        shown += match ? 1 : 0;
    }
    _shownCount = shown;
}

double StockSummaryController::quantity(const QVariantMap& row, int column)
{
    switch (column) {
    case Opening:
        return ReportText::number(row.value(QStringLiteral("opening_stock")));
    case Inward:
        return ReportText::number(row.value(QStringLiteral("inward")));
    case Outward:
        return ReportText::number(row.value(QStringLiteral("outward")));
    case Closing:
        return ReportText::number(row.value(QStringLiteral("current_stock")));
    // The name and category columns (and any other index) give 0, so they are never coloured.
    default:
        return 0;
    }
}

QString StockSummaryController::cellText(const QVariantMap& row, int column)
{
    switch (column) {
    case ItemName:
        return row.value(QStringLiteral("item_name")).toString();
    case Category:
        return row.value(QStringLiteral("category")).toString();
    // The quantity columns: the number as MoneyFormatter::quantity writes it, a space, then the
    // unit. A row without a unit ends in that space.
    default:
        return MoneyFormatter::quantity(quantity(row, column)) + QLatin1Char(' ')
            + row.value(QStringLiteral("unit")).toString();
    }
}

QString StockSummaryController::itemIdOf(const QVariantMap& row)
{
    // A missing "id" gives a null QVariant too, so the lookup falls back to "item_id"; if both are
    // missing the result is empty.
    const QVariant id = row.value(QStringLiteral("id"));
    return (id.isNull() ? row.value(QStringLiteral("item_id")) : id).toString();
}
