/*
 * Backs the return bill picker. load() reads the returnable bills of one side through the store
 * reader into the full row model, and a filter proxy over that model shows only the rows that
 * match the query. setQuery refilters what was already read and never reads again. card() formats
 * a row for its list entry, and returnAgainst and returnWithoutBill build the checkout arguments
 * for the chosen kind of return.
 */
#include "select_transaction_controller.h"

#include "core/database/store_reader.h"
#include "core/utils/display_text.h"

SelectTransactionController::SelectTransactionController(AppScope& scope, bool isPurchase, QObject* parent)
    : ScreenController(scope, parent), _isPurchase(isPurchase), _all(this), _proxy(this)
{
    _proxy.setSourceModel(&_all);
    // The predicate reads _query each time the proxy refilters, so the proxy must be refiltered
    // whenever the query or the rows change. An empty query passes every row.
    _proxy.setPredicate([this](const QVariantMap& row) {
        if (_query.isEmpty()) return true;
        return row.value(QStringLiteral("bill_number")).toString().contains(_query, Qt::CaseInsensitive)
            || row.value(QStringLiteral("name")).toString().contains(_query, Qt::CaseInsensitive);
    });
}

void SelectTransactionController::load()
{
    const QString kind = _isPurchase ? QStringLiteral("purchase") : QStringLiteral("sale");
    _read.start(this, "Load the bills to return against",
        scope().storeReader().read<QList<QVariantMap>>(
            [kind](DatabaseHelper& db) { return db.getReturnableBills(kind); }),
        [this](const QList<QVariantMap>& rows) {
            // The new rows replace the old ones; refiltering applies the current query to them,
            // such as a query typed before the read finished.
            _all.setRows(rows);
            _proxy.refilter();
        });
}

void SelectTransactionController::setQuery(const QString& query)
{
    // An unchanged query returns early, with no refilter and no changed() signal.
    if (query == _query) return;
    _query = query;
    _proxy.refilter();
    emit changed();
}

RowCard SelectTransactionController::card(const QVariantMap& row) const
{
    RowCard card;
    const QString party = row.value(QStringLiteral("name")).toString();
    // An empty party name shows as "Unknown": bill 12 with no party gives "Bill #12 - Unknown".
    card.title = QStringLiteral("Bill #") + row.value(QStringLiteral("bill_number")).toString() + QStringLiteral(" - ")
        + (party.isEmpty() ? QStringLiteral("Unknown") : party);
    card.subtitle = {DisplayText::storedDateTime(row.value(QStringLiteral("date")))};
    card.trailing = DisplayText::rupees(row.value(QStringLiteral("total_amount")).toDouble());
    card.trailingBold = true;
    return card;
}

TransactionType SelectTransactionController::_returnType() const
{
    return _isPurchase ? TransactionType::purchaseReturn : TransactionType::saleReturn;
}

CheckoutArgs SelectTransactionController::returnAgainst(const QVariantMap& row) const
{
    CheckoutArgs args;
    args.isPurchase = _isPurchase;
    // The row's id becomes the bill the return is made against; returnWithoutBill leaves it unset.
    args.transactionId = row.value(QStringLiteral("id")).toString();
    args.transactionType = _returnType();
    return args;
}

CheckoutArgs SelectTransactionController::returnWithoutBill() const
{
    CheckoutArgs args;
    args.isPurchase = _isPurchase;
    args.transactionType = _returnType();
    return args;
}
