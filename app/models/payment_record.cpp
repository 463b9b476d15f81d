// Payment row reading; rules in row_reader.h.
#include "models/payment_record.h"

#include "models/row_reader.h"

PaymentRecord PaymentRecord::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "PaymentRecord");
    r.requiredText(QStringLiteral("id")); // required of the row, though not held
    PaymentRecord p;
    p.partyId = r.requiredText(QStringLiteral("party_id"));
    p.amount = r.requiredNumber(QStringLiteral("amount"));
    p.paymentType = r.requiredText(QStringLiteral("payment_type"));
    p.paymentMode = r.text(QStringLiteral("payment_mode"), QStringLiteral("Cash"));
    p.date = r.requiredDate(QStringLiteral("date"));
    return p;
}
