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

    // Whether a supply between the two states is within one state (CGST + SGST): either state
    // absent, or the two the same trimmed and without regard to case. Otherwise it is IGST.
    static bool sameState(const std::optional<QString>& businessState, const std::optional<QString>& partyState);

    // The amount rounded to the paisa, halves away from zero on its decimal value (Money::of): the
    // money formatter's rounding, so a figure rounded here prints as itself. Non-finite amounts,
    // and amounts beyond what a double holds to the paisa, stay.
    static double roundToPaisa(double amount);

    // A bill's GST from the full-precision sums of its lines' breakdowns: each of CGST, SGST and
    // IGST rounded to the paisa once, by roundToPaisa, and the total tax the sum of the rounded
    // parts. Every stored and printed tax total is this sum, so a bill whose tax falls on half
    // paise (two halves of 23.446875 each rounded up to 23.45) never prints parts that disagree
    // with their total (46.90, not the 46.89 that rounding 46.89375 whole would give).
    static GSTBreakdown roundedBill(const GSTBreakdown& lineSums);

    // "Rs" for INR, "$" for USD, the code itself otherwise; one space; the amount through the
    // money formatter ("Rs 250.50", "Rs -5.00", "EUR 7.25").
    static QString formatWithCurrency(const QString& currencyCode, double amount);
};
