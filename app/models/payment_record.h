// Money received from ("in") or paid to ("out") a party (table `payments`), as the cashbook reads
// it. Payment rows are written as maps by the bill save and the payment entry, so there is no
// toMap. The row must carry a text `id`, which the record does not keep; the row's
// `transaction_id` and `business_id` are not part of it either.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class PaymentRecord {
public:
    QString partyId;
    double amount = 0;       // rupees
    QString paymentType;     // "in" or "out"
    QString paymentMode = QStringLiteral("Cash");
    QDateTime date;          // the name the cashbook orders payments and expenses by

    // Throws AppException when `id`, `party_id` or `payment_type` is missing or not text,
    // `amount` is missing or not a number, or `date` is missing or does not decode.
    static PaymentRecord fromMap(const QVariantMap& row);
};
