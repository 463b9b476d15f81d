// Names of the stored enumerations. The names are part of the database and of the cloud
// documents: renaming a value here would orphan every stored row that carries the old name.
#include "models/enums.h"

namespace {

// Scans the given array in order and returns the first value whose stored name equals the text
// exactly. The comparison is case-sensitive, so "Sale" or " sale" give nothing.
template <typename E, std::size_t N>
std::optional<E> fromName(const std::array<E, N>& values, const QString& name)
{
    for (E v : values)
        if (toName(v) == name) return v;
    return std::nullopt;
}

} // namespace

QString toName(TransactionType value)
{
    switch (value) {
    case TransactionType::sale: return QStringLiteral("sale");
    case TransactionType::purchase: return QStringLiteral("purchase");
    case TransactionType::saleReturn: return QStringLiteral("saleReturn");
    case TransactionType::purchaseReturn: return QStringLiteral("purchaseReturn");
    }
    // Reached only when the value matches no enumerator, for example an integer cast to the enum.
    // The empty text it gives is matched by no fromName lookup, because no stored name is empty.
    return {};
}

QString toName(PaymentStatus value)
{
    switch (value) {
    case PaymentStatus::paid: return QStringLiteral("paid");
    case PaymentStatus::pending: return QStringLiteral("pending");
    case PaymentStatus::partial: return QStringLiteral("partial");
    }
    return {};
}

QString toName(DiscountType value)
{
    switch (value) {
    case DiscountType::flat: return QStringLiteral("flat");
    case DiscountType::percentage: return QStringLiteral("percentage");
    }
    return {};
}

QString toName(PartyType value)
{
    switch (value) {
    case PartyType::customer: return QStringLiteral("customer");
    case PartyType::supplier: return QStringLiteral("supplier");
    }
    return {};
}

// Adds the type name in front, e.g. TransactionType::saleReturn gives
// "TransactionType.saleReturn". These texts are not the stored names, so passing them to a
// FromName function gives nothing.
QString toText(TransactionType value) { return QStringLiteral("TransactionType.") + toName(value); }
QString toText(PaymentStatus value) { return QStringLiteral("PaymentStatus.") + toName(value); }
QString toText(DiscountType value) { return QStringLiteral("DiscountType.") + toName(value); }
QString toText(PartyType value) { return QStringLiteral("PartyType.") + toName(value); }

// Each FromName searches only the all… array from its header, so a value left out of that array
// could not be read back, even though toName names it.
std::optional<TransactionType> transactionTypeFromName(const QString& name)
{
    return fromName(allTransactionTypes, name);
}

std::optional<PaymentStatus> paymentStatusFromName(const QString& name)
{
    return fromName(allPaymentStatuses, name);
}

std::optional<DiscountType> discountTypeFromName(const QString& name)
{
    return fromName(allDiscountTypes, name);
}

std::optional<PartyType> partyTypeFromName(const QString& name)
{
    return fromName(allPartyTypes, name);
}
