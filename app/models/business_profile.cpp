// Business profile row conversion; reading rules in row_reader.h.
#include "models/business_profile.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

// Reads each column by a RowReader rule, in field order, and the first column that breaks its rule
// throws, so no half-read profile is ever returned. Six texts are required (id, name, address,
// phone, email, gstin), so a row whose gstin is null fails even though the field itself defaults
// to empty text.
BusinessProfile BusinessProfile::fromMap(const QVariantMap& row)
{
    // The record name starts every error message, e.g. `BusinessProfile: "phone" is missing`.
    const RowReader r(row, "BusinessProfile");
    BusinessProfile p;
    p.id = r.requiredText(QStringLiteral("id"));
    p.name = r.requiredText(QStringLiteral("name"));
    p.address = r.requiredText(QStringLiteral("address"));
    p.phone = r.requiredText(QStringLiteral("phone"));
    p.email = r.requiredText(QStringLiteral("email"));
    p.gstin = r.requiredText(QStringLiteral("gstin"));
    // A missing or null industry gives "Other", the same as the field's default, so a profile read
    // from such a row matches one built field by field.
    p.industry = r.text(QStringLiteral("industry"), QStringLiteral("Other"));
    p.logoPath = r.optionalText(QStringLiteral("logo_path"));
    p.signaturePath = r.optionalText(QStringLiteral("signature_path"));
    p.state = r.optionalText(QStringLiteral("state"));
    // Only an integer-typed value passes here: 30 is read, 30.0 stored as a real fails, and
    // missing or null gives 0.
    p.defaultCreditDays = r.wholeNumber(QStringLiteral("default_credit_days"), 0);
    // A missing or null value gives true. Otherwise only a number equal to 1 gives true, so the
    // integer 0, the text "1" and a boolean true all give false.
    p.isGstEnabled = r.flag(QStringLiteral("is_gst_enabled"), true);
    p.accountName = r.optionalText(QStringLiteral("account_name"));
    p.accountNo = r.optionalText(QStringLiteral("account_no"));
    p.ifsc = r.optionalText(QStringLiteral("ifsc"));
    p.bankName = r.optionalText(QStringLiteral("bank_name"));
    p.upiId = r.optionalText(QStringLiteral("upi_id"));
    // A missing or null value gives false, unlike is_gst_enabled above, whose default is true.
    p.isTaxInclusive = r.flag(QStringLiteral("is_tax_inclusive"), false);
    p.userId = r.optionalText(QStringLiteral("user_id"));
    p.termsAndConditions = r.optionalText(QStringLiteral("terms_and_conditions"));
    p.branch = r.optionalText(QStringLiteral("branch"));
    return p;
}

// Optional fields are written as null when empty, credit days as a 64-bit integer and both flags
// as the integer 1 or 0. These are the shapes fromMap accepts, so reading the map back gives the
// same values.
QVariantMap BusinessProfile::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("address"), address},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), email},
        {QStringLiteral("gstin"), gstin},
        {QStringLiteral("industry"), industry},
        {QStringLiteral("logo_path"), RowWriter::nullable(logoPath)},
        {QStringLiteral("signature_path"), RowWriter::nullable(signaturePath)},
        {QStringLiteral("state"), RowWriter::nullable(state)},
        {QStringLiteral("default_credit_days"), RowWriter::whole(defaultCreditDays)},
        {QStringLiteral("is_gst_enabled"), RowWriter::flag(isGstEnabled)},
        {QStringLiteral("account_name"), RowWriter::nullable(accountName)},
        {QStringLiteral("account_no"), RowWriter::nullable(accountNo)},
        {QStringLiteral("ifsc"), RowWriter::nullable(ifsc)},
        {QStringLiteral("bank_name"), RowWriter::nullable(bankName)},
        {QStringLiteral("upi_id"), RowWriter::nullable(upiId)},
        {QStringLiteral("is_tax_inclusive"), RowWriter::flag(isTaxInclusive)},
        {QStringLiteral("user_id"), RowWriter::nullable(userId)},
        {QStringLiteral("terms_and_conditions"), RowWriter::nullable(termsAndConditions)},
        {QStringLiteral("branch"), RowWriter::nullable(branch)},
    };
}

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the rest of the program. It holds the same 21 keys that toMap writes, in the same order.
const QStringList& BusinessProfile::keys()
{
    static const QStringList k{
        QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("address"),
        QStringLiteral("phone"), QStringLiteral("email"), QStringLiteral("gstin"),
        QStringLiteral("industry"), QStringLiteral("logo_path"), QStringLiteral("signature_path"),
        QStringLiteral("state"), QStringLiteral("default_credit_days"),
        QStringLiteral("is_gst_enabled"), QStringLiteral("account_name"),
        QStringLiteral("account_no"), QStringLiteral("ifsc"), QStringLiteral("bank_name"),
        QStringLiteral("upi_id"), QStringLiteral("is_tax_inclusive"), QStringLiteral("user_id"),
        QStringLiteral("terms_and_conditions"), QStringLiteral("branch")};
    return k;
}
