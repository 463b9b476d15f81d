// The arithmetic of a bill in the checkout, without state: the items total, the bill discount, the
// GST line by line, the final total and what a payment leaves pending. The payment dialog shows
// these figures and the save stores exactly the same ones, so what the user confirmed is what is
// written. Every figure is worked exactly in paise (core/utils/money.h) and rounded once, halves
// away from zero:
//
//   a line's amount L = (rate - discount per unit) x quantity, the exact product rounded to the
//       paisa (as printed)
//   S = sum over the lines of their amounts
//   D = the bill discount: value x S / 100 for a percentage, rounded to the paisa; the value for
//       flat; kept in [0, S]
//   N = S - D;  factor = N / S (1 when S is 0)
//   B = the GST of L x N / S at the rate the line bears (for a return against a bill, at the rate and
//       on the basis that bill charged): L x N / S x rate / 100 on top of tax-exclusive prices,
//       L x N / S x rate / (100 + rate) within tax-inclusive ones; summed exactly over the lines,
//       split CGST/SGST (halves) or IGST as CalculatorService splits it, each part rounded to the
//       paisa once and the total the sum of the rounded parts; all zero when the business has GST
//       off
//   T = N + total GST of B for tax-exclusive prices, N for tax-inclusive ones (the GST is in N)
//
// So every figure is a whole number of paise and every total is the sum of the figures it is
// made of: the bill documents print S (less the GST for tax-inclusive prices), D, N, the parts of
// B and T from what is stored, and they add up on paper as they do here.
#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "cart_item.h"
#include "core/utils/money.h"
#include "core/database/billed_tax.h"
#include "core/services/gst_breakdown.h"
#include "models/business_profile.h"
#include "models/discount_type.h"
#include "models/party.h"
#include "models/payment_status.h"

// What a bill's tax depends on besides its lines. No business profile counts as GST on, prices
// tax-exclusive and no business state. A return against a bill takes the tax as that bill charged
// it (`billed`): whether it charged any, its basis, its split and each item's rate, whatever the
// business's settings, the states and the items' rates are today.
struct TaxContext {
    std::optional<QString> businessState;
    std::optional<QString> partyState;
    bool gstEnabled = true;
    bool taxInclusive = false;
    std::optional<BilledTax> billed;

    static TaxContext of(const std::optional<BusinessProfile>& profile, const std::optional<Party>& party,
        const std::optional<BilledTax>& billed = std::nullopt);

    // The GST rate the line is taxed at: the returned bill's rate for its item, else the rate the
    // line bears (CartItem::taxRatePercent).
    double ratePercentOf(const CartItem& line) const
    {
        return billed ? billed->ratePercent.value(line.item.id, 0.0) : line.taxRatePercent();
    }
};

struct BillFigures {
    double itemsTotal = 0; // S
    double discount = 0; // D
    double net = 0; // N
    double factor = 1;
    GSTBreakdown gst; // B
    double total = 0; // T
    double exchangeRate = 1;
    double foreignTotal = 0; // T in the bill's currency (T itself when the rate is not above 0)
    bool gstShown = true;
    std::optional<double> discountPercent; // the percentage typed, for a percentage discount
    // Whether every figure is within what a double holds to the paisa (Money::kLimitPaise); a bill
    // beyond it is refused, never saved rounded.
    bool withinLimit = true;

    static double itemsTotalOf(const QList<CartItem>& cart);
    // B for the lines as they are (no bill discount), and for the lines scaled by net / gross.
    static GSTBreakdown billGst(const QList<CartItem>& cart, const TaxContext& tax);
    static GSTBreakdown billGst(const QList<CartItem>& cart, const TaxContext& tax, Money net, Money gross);
    static BillFigures compute(const QList<CartItem>& cart, const TaxContext& tax, DiscountType discountType,
        double discountValue, double exchangeRate = 1.0);

    // A bill discount above 10 % of the items total needs the admin's approval: a percentage
    // discount by the percentage typed (10 % never needs it, though its amount is rounded up to
    // the paisa), a flat one on the amounts rounded to paise, so exactly 10 % never needs it
    // whatever the binary fractions say.
    bool needsApproval() const;
};

// How much of a bill is settled once `paid` has been received against its total.
struct PaymentFigures {
    double pending = 0;
    PaymentStatus status = PaymentStatus::pending;

    // Total and amount paid are taken to the paisa: within half a paisa of the total counts as
    // paid in full (pending 0), since the amount offered is the total rounded to paise.
    static PaymentFigures of(double total, double paid);
};

namespace BillMoney {
// The amount in paise as MoneyFormatter rounds it for display (Money::of).
qint64 paise(double amount);
// The amount rounded to paise as the user would type it: "1180", "2.68", "0".
QString asTyped(double amount);
} // namespace BillMoney
