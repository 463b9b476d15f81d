// One line of a bill (table `transaction_items`), built by the checkout, one per cart line, and
// written by the bill save, which adds `business_id`. It is never read back as a record: readers
// of bill lines work on the row maps, so there is no fromMap.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class TransactionItemRecord {
public:
    QString id; // a new UUID for every line of every save
    QString transactionId;
    QString itemId;
    double quantity = 0;       // in the item's unit
    double rateApplied = 0;    // rate per unit on this bill
    double discountAmount = 0; // discount per unit, rupees

    QVariantMap toMap() const;
    static const QStringList& keys();
};
