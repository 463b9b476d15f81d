// The four kinds of bill. Stored in `transactions.transaction_type` by the bare value name; the
// text form ("TransactionType.sale") exists for display and logs only, never for storage.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class TransactionType { sale, purchase, saleReturn, purchaseReturn };

// Declaration order: matching a stored name takes the first value whose name equals it.
inline constexpr std::array<TransactionType, 4> allTransactionTypes{
    TransactionType::sale, TransactionType::purchase, TransactionType::saleReturn,
    TransactionType::purchaseReturn};

QString toName(TransactionType value);
QString toText(TransactionType value);
// Exact, case-sensitive match on the bare name; nothing when no value carries that name.
std::optional<TransactionType> transactionTypeFromName(const QString& name);
