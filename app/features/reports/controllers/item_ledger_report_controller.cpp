#include "item_ledger_report_controller.h"

#include "report_text.h"

void ItemLedgerReportController::start()
{
    read<QList<Item>>(
        "Read the items",
        [](DatabaseHelper& store) {
            QList<Item> items;
            for (const QVariantMap& row : store.queryAllItems()) items.append(Item::fromMap(row));
            return items;
        },
        [this](QList<Item> items) {
            _items = std::move(items);
            _itemsRead = true;
            if (!_itemId) return;
            for (const Item& item : _items) {
                if (item.id == *_itemId) return _loadLedger(item);
            }
        });
}

void ItemLedgerReportController::choose(int index)
{
    if (index < 0 || index >= _items.size()) return;
    _loadLedger(_items.at(index));
}

void ItemLedgerReportController::retry()
{
    if (!_itemsRead)
        start();
    else if (_pending)
        _loadLedger(*_pending);
}

void ItemLedgerReportController::_loadLedger(const Item& item)
{
    _pending = item;
    const QString id = item.id;
    read<QList<QVariantMap>>("Read the item's stock ledger", [id](DatabaseHelper& store) { return store.getItemStockLedger(id); },
                             [this, item](QList<QVariantMap> rows) {
                                 _selected = item;
                                 _rows = std::move(rows);
                             });
}

int ItemLedgerReportController::selectedIndex() const
{
    if (!_selected) return -1;
    for (int i = 0; i < _items.size(); ++i)
        if (_items.at(i).id == _selected->id) return i;
    return -1;
}

QString ItemLedgerReportController::currentStockText() const
{
    if (!_selected) return {};
    return QStringLiteral("Current Stock: ") + ReportText::shortestDecimal(_selected->currentStock) + QLatin1Char(' ') +
           _selected->unit;
}

QString ItemLedgerReportController::hsnText() const
{
    if (!_selected || !_selected->hsnCode || _selected->hsnCode->isEmpty()) return {};
    return QStringLiteral("HSN: ") + *_selected->hsnCode;
}

bool ItemLedgerReportController::isStockOut(const QVariantMap& row)
{
    const QString type = row.value(QStringLiteral("transaction_type")).toString();
    return type == QLatin1String("sale") || type == QLatin1String("purchaseReturn");
}

QString ItemLedgerReportController::title(const QVariantMap& row)
{
    return QStringLiteral("Bill #") + row.value(QStringLiteral("bill_number")).toString() + QStringLiteral(" (") +
           row.value(QStringLiteral("transaction_type")).toString().toUpper() + QLatin1Char(')');
}

QString ItemLedgerReportController::date(const QVariantMap& row)
{
    return row.value(QStringLiteral("date")).toString();
}

QString ItemLedgerReportController::quantityText(const QVariantMap& row)
{
    return (isStockOut(row) ? QStringLiteral("-") : QStringLiteral("+")) +
           ReportText::shortestDecimal(ReportText::number(row.value(QStringLiteral("quantity"))));
}
