/*
 * Reads and shows one item's stock movements. load() reads the item's ledger rows on the store
 * reader and hands them to the row model, card() turns one row into a list card, and setItem()
 * replaces the item record. The constructor subscribes to changes in the transaction tables, but
 * those reloads only run after a first load(), so a controller that was never loaded reads
 * nothing. _loads counts the reads started.
 */
#include "item_ledger_controller.h"

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

ItemLedgerController::ItemLedgerController(AppScope& scope, const Item& item, QObject* parent)
    : ScreenController(scope, parent), _item(item)
{
    // A bill, return or deletion made anywhere moves the item's stock.
    reloadOnStoreChanges({QLatin1String("transactions"), QLatin1String("transaction_items")}, [this] {
        // A store change that comes before the first load() is ignored; the screen's own load()
        // makes the first read.
        if (_loads > 0) load();
    });
}

void ItemLedgerController::load()
{
    ++_loads;
    // The id is copied so that the query, run on the store reader, never reads _item, which
    // setItem() may replace in the meantime.
    const QString id = _item.id;
    _read.start(this, "Load item ledger",
        scope().storeReader().read<QList<QVariantMap>>([id](DatabaseHelper& db) { return db.getItemLedger(id); }),
        [this](const QList<QVariantMap>& rows) { _rows.setRows(rows); });
}

void ItemLedgerController::setItem(const Item& item)
{
    const bool other = item.id != _item.id;
    _item = item;
    if (other) {
        // The previous item's rows are cleared at once, so they never show under the new item's
        // header while its own read is under way.
        _rows.setRows({});
        load();
    } else {
        // Same id: only the header (stock, unit) may differ, so changed() redraws it without
        // reading the movements again.
        emit changed();
    }
}

QString ItemLedgerController::stockText() const
{
    return MoneyFormatter::quantity(_item.currentStock) + QLatin1Char(' ') + _item.unit;
}

bool ItemLedgerController::isOutgoing(const QString& type)
{
    // Every other type, including an unknown or empty one, counts as incoming.
    return type == QLatin1String("sale") || type == QLatin1String("purchaseReturn");
}

QString ItemLedgerController::title(const QString& type, const QString& billNumber)
{
    QString kind;
    // Any type not named here falls to "Purchase Bill"; for example, "purchase" with bill number 7
    // gives "Purchase Bill (7)".
    if (type == QLatin1String("sale"))
        kind = QStringLiteral("Sale Bill");
    else if (type == QLatin1String("saleReturn"))
        kind = QStringLiteral("Sale Return");
    else if (type == QLatin1String("purchaseReturn"))
        kind = QStringLiteral("Purchase Return");
    else
        kind = QStringLiteral("Purchase Bill");
    return kind + QStringLiteral(" (") + billNumber + QLatin1Char(')');
}

RowCard ItemLedgerController::card(const QVariantMap& row, const QString& unit)
{
    const QString type = row.value(QStringLiteral("transaction_type")).toString();
    const bool out = isOutgoing(type);
    RowCard c;
    c.icon = out ? AppIcons::Name::CartOut : AppIcons::Name::CartIn;
    c.iconTone = out ? Tone::Negative : Tone::Positive;
    c.title = title(type, row.value(QStringLiteral("bill_number")).toString());
    c.titleBold = true;
    c.subtitle << DisplayText::storedDateTime(row.value(QStringLiteral("date")))
               << QStringLiteral("Party: ") + row.value(QStringLiteral("party_name")).toString();
    // The sign and colour come from the bill's type, not from the stored quantity, which is shown
    // as it is.
    c.trailing = QString(out ? QLatin1Char('-') : QLatin1Char('+')) + QLatin1Char(' ')
        + MoneyFormatter::quantity(row.value(QStringLiteral("quantity")).toDouble()) + QLatin1Char(' ') + unit;
    c.trailingTone = out ? Tone::Negative : Tone::Positive;
    c.caption
        = DisplayText::rupees(row.value(QStringLiteral("rate_applied")).toDouble());
    return c;
}
