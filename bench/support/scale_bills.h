// Sale bills of the generated stores, as the benchmarks save them: bill n goes to one of the
// generated parties and takes `lineCount` generated items at 2 × 120.50 each, without payment.
#pragma once

#include <QDateTime>
#include <QUuid>
#include <QVariantMap>

#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "scale_store.h"

struct ScaleBill {
    QVariantMap header;
    QList<QVariantMap> lines;
};

inline ScaleBill makeScaleSale(int n, int lineCount, const QString& numberPrefix)
{
    TransactionRecord r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.transactionType = TransactionType::sale;
    r.partyId = ScaleStore::partyId(n % 5000);
    r.billNumber = numberPrefix + QString::number(n);
    r.date = QDateTime::currentDateTime();
    r.paymentStatus = PaymentStatus::pending;
    ScaleBill bill;
    for (int l = 0; l < lineCount; ++l) {
        TransactionItemRecord line;
        line.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        line.transactionId = r.id;
        line.itemId = ScaleStore::itemId((n * 37 + l * 101) % 10000);
        line.quantity = 2;
        line.rateApplied = 120.5;
        r.totalAmount += 241;
        bill.lines << line.toMap();
    }
    r.pendingAmount = r.totalAmount;
    bill.header = r.toMap();
    return bill;
}
