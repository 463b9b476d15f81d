#include "stock_summary_controller.h"

#include "core/utils/money_formatter.h"
#include "report_text.h"

void StockSummaryController::load()
{
    read<QList<QVariantMap>>("Read the stock summary", [](DatabaseHelper& store) { return store.getStoreLedgerSummary(); },
                             [this](QList<QVariantMap> rows) {
                                 _rows = std::move(rows);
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
