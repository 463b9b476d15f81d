// Party row conversion; reading rules in row_reader.h.
#include "models/party.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

Party Party::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "Party");
    Party p;
    p.id = r.requiredText(QStringLiteral("id"));
    p.businessId = r.text(QStringLiteral("business_id"), QStringLiteral(""));
    // Must be text that exactly equals "customer" or "supplier". A missing value fails instead of
    // taking the field's customer default, and "Customer" also fails.
    p.partyType = r.byName(QStringLiteral("party_type"), partyTypeFromName);
    p.name = r.requiredText(QStringLiteral("name"));
    p.whatsappNumber = r.optionalText(QStringLiteral("whatsapp_number"));
    // Both balances accept integers or reals and keep their sign: positive means the party owes
    // the business.
    p.outstandingBalance = r.number(QStringLiteral("outstanding_balance"), 0);
    p.openingBalance = r.number(QStringLiteral("opening_balance"), 0);
    p.mobile = r.optionalText(QStringLiteral("mobile"));
    p.email = r.optionalText(QStringLiteral("email"));
    p.address = r.optionalText(QStringLiteral("address"));
    p.gstin = r.optionalText(QStringLiteral("gstin"));
    p.state = r.optionalText(QStringLiteral("state"));
    // Only an integer-typed value passes; 15.0 stored as a real fails, and missing or null gives
    // 0.
    p.creditDays = r.wholeNumber(QStringLiteral("credit_days"), 0);
    return p;
}

// party_type is written by its bare name, not by toText, because byName in fromMap matches only
// the bare name. state is written before gstin, which is also the order in keys().
QVariantMap Party::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("party_type"), toName(partyType)},
        {QStringLiteral("name"), name},
        {QStringLiteral("whatsapp_number"), RowWriter::nullable(whatsappNumber)},
        {QStringLiteral("outstanding_balance"), outstandingBalance},
        {QStringLiteral("opening_balance"), openingBalance},
        {QStringLiteral("mobile"), RowWriter::nullable(mobile)},
        {QStringLiteral("email"), RowWriter::nullable(email)},
        {QStringLiteral("address"), RowWriter::nullable(address)},
        {QStringLiteral("state"), RowWriter::nullable(state)},
        {QStringLiteral("gstin"), RowWriter::nullable(gstin)},
        {QStringLiteral("credit_days"), RowWriter::whole(creditDays)},
    };
}

// The thirteen keys that toMap writes, with state before gstin, unlike the order of the fields.
const QStringList& Party::keys()
{
    static const QStringList k{
        QStringLiteral("id"), QStringLiteral("business_id"), QStringLiteral("party_type"),
        QStringLiteral("name"), QStringLiteral("whatsapp_number"),
        QStringLiteral("outstanding_balance"), QStringLiteral("opening_balance"),
        QStringLiteral("mobile"), QStringLiteral("email"), QStringLiteral("address"),
        QStringLiteral("state"), QStringLiteral("gstin"), QStringLiteral("credit_days")};
    return k;
}
