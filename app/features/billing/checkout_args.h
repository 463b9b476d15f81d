// What the checkout is opened with: the supplier side or not, the stored bill to edit or the bill
// a return refers to, and the kind of bill. Callers push the checkout by route with toMap(); the
// route builds the screen from fromMap().
//
// The modes, by who opens the checkout:
//   new sale / new purchase      (dashboard)                  no id, kind sale / purchase
//   return against a bill        (return bill picker)         id of the returned bill, kind a return
//   return without a bill        (picker, "Skip Tagging")     no id, kind a return
//   edit                         (transaction history)        id of the stored bill, no kind
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/transaction_type.h"

struct CheckoutArgs {
    static constexpr const char* kRoute = "CheckoutScreen";

    bool isPurchase = false;
    std::optional<QString> transactionId;
    std::optional<TransactionType> transactionType;

    // The kind of bill made: the one given, else purchase on the supplier side, else sale.
    TransactionType type() const;
    bool isReturn() const;
    bool isEdit() const { return transactionId.has_value() && !isReturn(); }
    bool isReturnAgainstBill() const { return transactionId.has_value() && isReturn(); }

    // Keys "isPurchase" (bool), "transactionId" (text), "transactionType" (the kind's name); an
    // absent or empty id and an unknown kind count as absent.
    static CheckoutArgs fromMap(const QVariantMap& arguments);
    QVariantMap toMap() const;
};
