// CheckoutPaymentDraft: the values of one opening of the checkout's payment dialog, as typed. The
// currency, exchange rate and auto-send are the checkout's own (CheckoutForm) and outlive the
// dialog.
#pragma once

#include <QString>

#include "models/discount_type.h"

struct CheckoutPaymentDraft {
    QString discountText = QStringLiteral("0");
    DiscountType discountType = DiscountType::flat;
    QString amountText = QStringLiteral("0");
    // The user typed the amount: a change of the figures no longer replaces it.
    bool amountTyped = false;
    QString paymentMode = QStringLiteral("Cash");

    double discountValue() const; // the text as a number, 0 when it is not one
    double amountReceived() const; // likewise
    // A typed figure is text the number rules cannot read ("5OOO"); blank ones are fine.
    bool hasUnreadableFigure() const;
};
