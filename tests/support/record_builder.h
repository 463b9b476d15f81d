// Records as tests and benchmarks hand them to the store: each builder fills what a record needs
// and returns its row map; the optional arguments set what the test is about.
#pragma once

#include <QString>
#include <QVariantMap>

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_item_record.h"
#include "models/row_writer.h"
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

// A bill of the kind for the party: its total and what is still pending of it (pending, partial
// or paid by those two). Returned as a record, so a test can set what else it is about.
inline TransactionRecord bill(const QString& id, const QString& partyId, const QString& number, const QDateTime& date,
                              double total = 0, double pending = 0, TransactionType type = TransactionType::sale)
{
    TransactionRecord b;
    b.id = id;
    b.transactionType = type;
    b.partyId = partyId;
    b.billNumber = number;
    b.date = date;
    b.totalAmount = total;
    b.pendingAmount = pending;
    b.paymentStatus = pending >= total ? PaymentStatus::pending : pending > 0 ? PaymentStatus::partial : PaymentStatus::paid;
    return b;
}

// A payment row as the bill save takes it (the save adds the bill and the business).
inline QVariantMap payment(const QString& id, const QString& partyId, double amount, const QDateTime& date,
                           const QString& type = QStringLiteral("in"))
{
    return {{QStringLiteral("id"), id},           {QStringLiteral("party_id"), partyId},
            {QStringLiteral("amount"), amount},   {QStringLiteral("payment_type"), type},
            {QStringLiteral("payment_mode"), QStringLiteral("Cash")},
            {QStringLiteral("date"), RowWriter::date(date)}};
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
