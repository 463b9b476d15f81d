// Records as tests and benchmarks hand them to the store: each builder fills what a record needs
// and returns its row map; the optional arguments set what the test is about.
#pragma once

#include <QString>
#include <QVariantMap>

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"

namespace Records {

inline QVariantMap business(const QString& id, const QString& name, const QString& state = QStringLiteral("Karnataka"))
{
    BusinessProfile b;
    b.id = id;
    b.name = name;
    b.address = QStringLiteral("12 MG Road, Bengaluru");
    b.phone = QStringLiteral("9876543210");
    b.email = QStringLiteral("shop@example.com");
    b.gstin = QString();
    b.state = state;
    return b.toMap();
}

inline QVariantMap party(const QString& id, const QString& name, PartyType type = PartyType::customer, double opening = 0)
{
    Party p;
    p.id = id;
    p.name = name;
    p.partyType = type;
    p.openingBalance = opening;
    p.outstandingBalance = opening;
    return p.toMap();
}

inline QVariantMap item(const QString& id, const QString& name, double stock, double rate = 10, double taxRate = 18)
{
    Item i;
    i.id = id;
    i.name = name;
    i.currentStock = stock;
    i.defaultRate = rate;
    i.taxRatePercent = taxRate;
    return i.toMap();
}

inline QVariantMap line(const QString& id, const QString& billId, const QString& itemId, double quantity, double rate)
{
    TransactionItemRecord l;
    l.id = id;
    l.transactionId = billId;
    l.itemId = itemId;
    l.quantity = quantity;
    l.rateApplied = rate;
    return l.toMap();
}

} // namespace Records
