/*
 * Converts the checkout's arguments to and from the route's map, and works out the bill kind and
 * mode from them.
 */
#include "checkout_args.h"

TransactionType CheckoutArgs::type() const
{
    if (transactionType) return *transactionType;
    return isPurchase ? TransactionType::purchase : TransactionType::sale;
}

bool CheckoutArgs::isReturn() const
{
    const TransactionType t = type();
    return t == TransactionType::saleReturn || t == TransactionType::purchaseReturn;
}

CheckoutArgs CheckoutArgs::fromMap(const QVariantMap& arguments)
{
    CheckoutArgs args;
    args.isPurchase = arguments.value(QStringLiteral("isPurchase")).toBool();
    const QString id = arguments.value(QStringLiteral("transactionId")).toString();
    if (!id.isEmpty()) args.transactionId = id;
    // A missing or unknown name leaves the kind absent, so type() falls back to purchase or sale
    // by isPurchase.
    args.transactionType = transactionTypeFromName(arguments.value(QStringLiteral("transactionType")).toString());
    return args;
}

QVariantMap CheckoutArgs::toMap() const
{
    // isPurchase is always written, even when false; the id and kind are written only when
    // present.
    QVariantMap map{{QStringLiteral("isPurchase"), isPurchase}};
    if (transactionId) map.insert(QStringLiteral("transactionId"), *transactionId);
    if (transactionType) map.insert(QStringLiteral("transactionType"), toName(*transactionType));
    return map;
}
