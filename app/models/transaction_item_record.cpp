// Bill line row form.
#include "models/transaction_item_record.h"

// Writes all six columns under the names keys() lists, in the same order; `business_id` is not
// among them, so this map alone does not make a full row.
QVariantMap TransactionItemRecord::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("transaction_id"), transactionId},
        {QStringLiteral("item_id"), itemId},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("rate_applied"), rateApplied},
        {QStringLiteral("discount_amount"), discountAmount},
    };
}

// Built once, on first call, and returned by reference; adding a column means adding it both here
// and in toMap.
const QStringList& TransactionItemRecord::keys()
{
    static const QStringList k{QStringLiteral("id"),           QStringLiteral("transaction_id"),
                               QStringLiteral("item_id"),      QStringLiteral("quantity"),
                               QStringLiteral("rate_applied"), QStringLiteral("discount_amount")};
    return k;
}
