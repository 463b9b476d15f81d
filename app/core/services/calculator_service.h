// GST arithmetic and currency text for the checkout, the payment dialog and the thermal receipt.
// Stateless.
#pragma once

#include <QString>

#include <optional>

#include "core/services/gst_breakdown.h"

class CalculatorService {
public:
    // The tax on `amount` at `gstRatePercent`: contained in it when prices include tax
    // (amount - amount / (1 + rate/100)), added on top otherwise (amount * rate/100), at full
    // precision. It is split CGST + SGST (half each) when either state is absent or both name
    // the same state, and is IGST when both are present and name different states. States are
    // compared trimmed and without regard to case, so "Maharashtra" and " maharashtra" are one
    // state; an empty state is present, like any other name.
    static GSTBreakdown calculateGST(const std::optional<QString>& businessState,
                                     bool isTaxInclusive, const std::optional<QString>& partyState,
                                     double gstRatePercent, double amount);

    // "Rs" for INR, "$" for USD, the code itself otherwise; one space; the amount through the
    // money formatter ("Rs 250.50", "Rs -5.00", "EUR 7.25").
    static QString formatWithCurrency(const QString& currencyCode, double amount);
};
