// Bill rows as the tests hand them to the local store: a line of a bill.
#pragma once

#include <QString>
#include <QVariantMap>

#include "models/transaction_item_record.h"

inline QVariantMap line(const QString& id, const QString& billId, const QString& item, double quantity, double rate)
{
    TransactionItemRecord l;
    l.id = id;
    l.transactionId = billId;
    l.itemId = item;
    l.quantity = quantity;
    l.rateApplied = rate;
    return l.toMap();
}
