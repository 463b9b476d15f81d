/*
 * Loads the item list and, on demand, one item's stock ledger through the store reader, replacing
 * each list on the UI thread only when its read arrives. start() builds the items, their drop-down
 * rows and an id-to-index table in one pass off the UI thread, then opens the ledger of the item
 * id given at construction. choose() and that start-up step both go through _loadLedger(), which
 * records the item as _pending before reading. _selected and _rows change together, only when a
 * ledger read is applied, and retry() uses _itemsRead and _pending to decide which read to repeat.
 */
#include "item_ledger_report_controller.h"

#include <utility>

#include "core/utils/money_formatter.h"
#include "core/widgets/row_list_model.h"
#include "report_text.h"

namespace {

struct Items {
    QList<Item> items;
    QList<QVariantMap> rows;
    QHash<QString, int> indexOf;
};

} // namespace

ItemLedgerReportController::~ItemLedgerReportController()
{
    releaseRows(std::move(_itemRows));
    releaseRows(std::move(_items));
    releaseRows(std::move(_indexOf));
    releaseRows(std::move(_rows));
}

void ItemLedgerReportController::start()
{
    read<Items>(
        "Read the items",
        [](DatabaseHelper& store) {
            Items read;
            const QList<QVariantMap> rows = store.queryAllItems();
            read.items.reserve(rows.size());
            read.rows.reserve(rows.size());
            read.indexOf.reserve(rows.size());
            for (const QVariantMap& row : rows) {
                Item item = Item::fromMap(row);
                read.rows.append({{QStringLiteral("name"), item.name}, {QStringLiteral("id"), item.id}});
                // Each id maps to the position its item will take in read.items, because the
                // insert comes before the append.
                read.indexOf.insert(item.id, int(read.items.size())); // ids are unique
                read.items.append(std::move(item));
            }
            return read;
        },
        [this](Items read) {
            // std::exchange installs the new list and hands the previous one to releaseRows in the
            // same step, so nothing old stays in the member.
            releaseRows(std::exchange(_items, std::move(read.items)));
            releaseRows(std::exchange(_itemRows, std::move(read.rows)));
            releaseRows(std::exchange(_indexOf, std::move(read.indexOf)));
            _itemsRead = true;
            // This counter moves on every items read that is taken, even when the list is
            // unchanged, so a view refills its drop-down after each retry.
            ++_itemsTaken;
            if (!_itemId) return;
            // An id missing from the index gives -1, so no ledger is read and nothing is selected.
            const int asked = _indexOf.value(*_itemId, -1);
            if (asked >= 0) _loadLedger(_items.at(asked));
        });
}

void ItemLedgerReportController::choose(int index)
{
    // An index outside items(), such as -1 from an empty drop-down, is ignored and starts no read.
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
    // Recorded before the read and not cleared afterwards, so retry() can repeat the ledger read
    // for the last item asked for, whether that read failed or not.
    _pending = item;
    const QString id = item.id;
    read<QList<QVariantMap>>("Read the item's stock ledger", [id](DatabaseHelper& store) { return store.getItemStockLedger(id); },
                             [this, item](QList<QVariantMap> rows) {
                                 _selected = item;
                                 releaseRows(std::exchange(_rows, std::move(rows)));
                             });
}

int ItemLedgerReportController::selectedIndex() const
{
    // The position comes from the id index, not from a search of _items; it is -1 with no
    // selection or when the id is missing from the current index.
    return _selected ? _indexOf.value(_selected->id, -1) : -1;
}

QString ItemLedgerReportController::currentStockText() const
{
    if (!_selected) return {};
    return QStringLiteral("Current Stock: ") + MoneyFormatter::quantity(_selected->currentStock) + QLatin1Char(' ') +
           _selected->unit;
}

QString ItemLedgerReportController::hsnText() const
{
    // Without a selection, without a code, or with an empty code, the text is empty, so the view
    // can hide the line.
    if (!_selected || !_selected->hsnCode || _selected->hsnCode->isEmpty()) return {};
    return QStringLiteral("HSN: ") + *_selected->hsnCode;
}

bool ItemLedgerReportController::isStockOut(const QVariantMap& row)
{
    const QString type = row.value(QStringLiteral("transaction_type")).toString();
    // Any other transaction_type, including a missing one, counts as stock in and gets a "+" sign.
    return type == QLatin1String("sale") || type == QLatin1String("purchaseReturn");
}

QString ItemLedgerReportController::title(const QVariantMap& row)
{
    // For example, bill_number 42 with type "sale" gives "Bill #42 (SALE)".
    return QStringLiteral("Bill #") + row.value(QStringLiteral("bill_number")).toString() + QStringLiteral(" (") +
           row.value(QStringLiteral("transaction_type")).toString().toUpper() + QLatin1Char(')');
}

QString ItemLedgerReportController::date(const QVariantMap& row)
{
    return row.value(QStringLiteral("date")).toString();
}

QString ItemLedgerReportController::quantityText(const QVariantMap& row)
{
    // The sign comes only from the transaction type. For example, quantity 5 on a "purchaseReturn"
    // row is shown with a "-" in front of the formatted 5.
    return (isStockOut(row) ? QStringLiteral("-") : QStringLiteral("+")) +
           MoneyFormatter::quantity(ReportText::number(row.value(QStringLiteral("quantity"))));
}
