#include "stock_summary_controller.h"

#include "core/utils/money_formatter.h"
#include "report_text.h"

namespace {

struct Summary {
    QList<QVariantMap> rows;
    QStringList longest;
};

} // namespace

void StockSummaryController::load()
{
    read<Summary>(
        "Read the stock summary",
        [](DatabaseHelper& store) {
            Summary summary{store.getStoreLedgerSummary(), {}};
            for (int column = 0; column < ColumnCount; ++column) summary.longest.append(QString());
            for (const QVariantMap& row : summary.rows) {
                for (int column = 0; column < ColumnCount; ++column) {
                    QString text = cellText(row, column);
                    if (text.size() > summary.longest[column].size()) summary.longest[column] = std::move(text);
                }
            }
            return summary;
        },
        [this](Summary summary) {
            _rows = std::move(summary.rows);
            _longest = std::move(summary.longest);
            _count();
        });
}

void StockSummaryController::setSearch(const QString& text)
{
    if (text == _search) return;
    _search = text;
    _count();
    emit changed();
}

bool StockSummaryController::matches(const QVariantMap& row) const
{
    if (_search.isEmpty()) return true;
    const QString needle = _search.toLower();
    return row.value(QStringLiteral("item_name")).toString().toLower().contains(needle) ||
           row.value(QStringLiteral("category")).toString().toLower().contains(needle);
}

void StockSummaryController::_count()
{
    int shown = 0;
    for (const QVariantMap& row : _rows) shown += matches(row) ? 1 : 0;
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
    default:
        return MoneyFormatter::format(quantity(row, column), 2) + QLatin1Char(' ') + row.value(QStringLiteral("unit")).toString();
    }
}

QString StockSummaryController::itemIdOf(const QVariantMap& row)
{
    const QVariant id = row.value(QStringLiteral("id"));
    return (id.isNull() ? row.value(QStringLiteral("item_id")) : id).toString();
}
