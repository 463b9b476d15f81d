#include "item_ledger_controller.h"

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

ItemLedgerController::ItemLedgerController(AppScope& scope, const Item& item, QObject* parent)
    : ScreenController(scope, parent), _item(item)
{
}

void ItemLedgerController::load()
{
    const int generation = ++_generation;
    ++_loads;
    _loading = true;
    _error.clear();
    emit changed();
    const QString id = _item.id;
    onSettled(
        scope().storeReader().read<QList<QVariantMap>>([id](DatabaseHelper& db) { return db.getItemLedger(id); }), this,
        [this, generation](const QList<QVariantMap>& rows) {
            if (generation != _generation) return;
            _rows.setRows(rows);
            _loading = false;
            emit changed();
        },
        [this, generation](const AppError& error) {
            if (generation != _generation) return;
            qWarning().noquote() << QStringLiteral("Load item ledger: ") + error.logText();
            _loading = false;
            _error = QStringLiteral("Error: ") + error.message();
            emit changed();
        });
}

void ItemLedgerController::setItem(const Item& item)
{
    const bool other = item.id != _item.id;
    _item = item;
    if (other) {
        _rows.setRows({});
        load();
    } else {
        emit changed();
    }
}

QString ItemLedgerController::stockText() const
{
    return MoneyFormatter::format(_item.currentStock, 2) + QLatin1Char(' ') + _item.unit;
}

bool ItemLedgerController::isOutgoing(const QString& type)
{
    return type == QLatin1String("sale") || type == QLatin1String("purchaseReturn");
}

QString ItemLedgerController::title(const QString& type, const QString& billNumber)
{
    QString kind;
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
    c.glyph = out ? Glyph::CartOut : Glyph::CartIn;
    c.glyphTone = out ? Tone::Negative : Tone::Positive;
    c.title = title(type, row.value(QStringLiteral("bill_number")).toString());
    c.titleBold = true;
    c.subtitle << DisplayText::storedDateTime(row.value(QStringLiteral("date")))
               << QStringLiteral("Party: ") + row.value(QStringLiteral("party_name")).toString();
    c.trailing = QString(out ? QLatin1Char('-') : QLatin1Char('+')) + QLatin1Char(' ')
                 + DisplayText::shortestDecimal(row.value(QStringLiteral("quantity")).toDouble()) + QLatin1Char(' ') + unit;
    c.trailingTone = out ? Tone::Negative : Tone::Positive;
    c.caption = QStringLiteral("₹") + DisplayText::shortestDecimal(row.value(QStringLiteral("rate_applied")).toDouble());
    return c;
}
