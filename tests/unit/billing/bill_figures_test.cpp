// The bill's arithmetic: GST line by line at each item's rate on the amount scaled by the bill
// discount, CGST/SGST against IGST, GST off, tax-inclusive prices, foreign currency, the 10 %
// approval line on paise, and what a payment leaves pending.
#include <gtest/gtest.h>

#include "core/utils/money_formatter.h"
#include "features/billing/controllers/bill_figures.h"

namespace {

// Tests the bill arithmetic of BillFigures::compute, PaymentFigures::of and BillMoney against
// tables of hand-worked cases. line builds one cart line with its tax rate on the item and an
// optional per-unit discount. within builds a tax context with the business and the party in the
// same state, so tax splits into CGST and SGST unless a case changes the party's state. Each test
// loops over its table and names the failing row through SCOPED_TRACE or a streamed message.
CartItem line(double quantity, double rate, double taxRate, double discount = 0)
{
    CartItem c;
    c.item.id = QStringLiteral("item");
    c.item.taxRatePercent = taxRate;
    c.quantity = quantity;
    c.rate = rate;
    // The discount is per unit: line(3, 200, 18, 20) comes to 3 × (200 − 20) = 540, and 18 % of
    // that is 97.2, split as 48.6 each way.
    c.discount = discount;
    return c;
}

TaxContext within(bool inclusive = false)
{
    TaxContext t;
    t.businessState = QStringLiteral("Karnataka");
    t.partyState = QStringLiteral("Karnataka");
    // With inclusive set, the rate already contains the tax.
    t.taxInclusive = inclusive;
    return t;
}

} // namespace

TEST(BillFigures, GstLineByLineOnTheDiscountedAmount)
{
    struct Case {
        const char* what;
        QList<CartItem> cart;
        TaxContext tax;
        DiscountType kind;
        double value;
        double itemsTotal, discount, net, cgst, sgst, igst, total;
    };
    // across differs only in the party's state, so its cases expect all tax as IGST.
    TaxContext across = within();
    across.partyState = QStringLiteral("Maharashtra");
    TaxContext noPartyState = within();
    // A party without a state is expected to be taxed as if it were in the same state.
    noPartyState.partyState.reset();
    TaxContext gstOff = within();
    gstOff.gstEnabled = false;
    // Worked rows: with tax in the price, 1180 at 18 % is 1000 plus 180 of tax, split 90 and 90,
    // and the total stays 1180; a flat 100 off 1000 scales each line by 0.9, so 500 at 18 % (45 +
    // 45) and 500 at 5 % (12.5 + 12.5) give CGST 0.9 × 57.5 = 51.75; 15 % of 1000 leaves 850, and
    // 12 % IGST on that is 102; a discount of 500 on 300 is capped at 300, leaving nothing to tax.
    const Case cases[] = {
        {"same state", {line(1, 1000, 18)}, within(), DiscountType::flat, 0, 1000, 0, 1000, 90, 90, 0, 1180},
        {"other state", {line(1, 1000, 18)}, across, DiscountType::flat, 0, 1000, 0, 1000, 0, 0, 180, 1180},
        {"party without a state", {line(1, 1000, 18)}, noPartyState, DiscountType::flat, 0, 1000, 0, 1000, 90, 90, 0,
            1180},
        {"states differing only in case and blanks", {line(1, 1000, 18)},
            TaxContext{QStringLiteral("Karnataka"), QStringLiteral(" karnataka "), true, false}, DiscountType::flat, 0,
            1000, 0, 1000, 90, 90, 0, 1180},
        {"GST off", {line(1, 1000, 18)}, gstOff, DiscountType::flat, 0, 1000, 0, 1000, 0, 0, 0, 1000},
        {"tax-inclusive prices", {line(1, 1180, 18)}, within(true), DiscountType::flat, 0, 1180, 0, 1180, 90, 90, 0,
            1180},
        // Two rates: each line's tax on its own amount scaled by 900/1000.
        {"flat discount scales every line", {line(2, 250, 18), line(1, 500, 5)}, within(), DiscountType::flat, 100,
            1000, 100, 900, 0.9 * (45 + 12.5), 0.9 * (45 + 12.5), 0, 900 + 0.9 * (90 + 25)},
        {"percentage discount", {line(1, 1000, 12)}, across, DiscountType::percentage, 15, 1000, 150, 850, 0, 0, 102,
            952},
        {"per-unit line discount", {line(3, 200, 18, 20)}, within(), DiscountType::flat, 0, 540, 0, 540, 48.6, 48.6, 0,
            637.2},
        {"discount above the items total", {line(1, 300, 18)}, within(), DiscountType::flat, 500, 300, 300, 0, 0, 0, 0,
            0},
        {"negative discount counts as none", {line(1, 300, 18)}, within(), DiscountType::flat, -50, 300, 0, 300, 27, 27,
            0, 354},
        {"empty cart", {}, within(), DiscountType::flat, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // value is read according to kind: a flat amount, or a percentage of the items total.
        const BillFigures f = BillFigures::compute(c.cart, c.tax, c.kind, c.value);
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(f.itemsTotal, c.itemsTotal, 1e-9);
        EXPECT_NEAR(f.discount, c.discount, 1e-9);
        EXPECT_NEAR(f.net, c.net, 1e-9);
        EXPECT_NEAR(f.gst.cgst, c.cgst, 1e-9);
        EXPECT_NEAR(f.gst.sgst, c.sgst, 1e-9);
        EXPECT_NEAR(f.gst.igst, c.igst, 1e-9);
        // The total tax must equal the sum of its three parts.
        EXPECT_NEAR(f.gst.totalTax, c.cgst + c.sgst + c.igst, 1e-9);
        EXPECT_NEAR(f.total, c.total, 1e-9);
    }
}

TEST(BillFigures, ForeignTotalIsTheTotalOverTheRate)
{
    // The last argument is the exchange rate, so the foreign total is 1180 / 83, about 14.22.
    const BillFigures usd = BillFigures::compute({line(1, 1000, 18)}, within(), DiscountType::flat, 0, 83);
    EXPECT_NEAR(usd.foreignTotal, 1180.0 / 83, 1e-9);
    EXPECT_EQ(usd.exchangeRate, 83);
    const BillFigures zero = BillFigures::compute({line(1, 1000, 18)}, within(), DiscountType::flat, 0, 0);
    // Compared exactly, since no division takes place at a rate of 0.
    EXPECT_EQ(zero.foreignTotal, 1180) << "a rate of 0 leaves the total unconverted";
}

TEST(BillFigures, ApprovalAboveTenPercentOnPaise)
{
    struct Case {
        QList<CartItem> cart;
        DiscountType kind;
        double value;
        bool needs;
    };
    // The limit is 10 % of the items total: on 1000, a discount of 100 or 10 % is allowed but
    // 100.01 is not; 3 × 33.11 = 99.33 gives a limit of 9.933, so a flat 9.933 passes and 9.94
    // does not; an empty cart has a total of 0, so a flat 50 is capped at nothing and needs no
    // approval.
    const Case cases[] = {
        {{line(1, 1000, 0)}, DiscountType::flat, 100, false},
        {{line(1, 1000, 0)}, DiscountType::flat, 100.01, true},
        {{line(1, 1000, 0)}, DiscountType::flat, 101, true},
        {{line(1, 1000, 0)}, DiscountType::percentage, 10, false},
        {{line(1, 1000, 0)}, DiscountType::percentage, 10.5, true},
        // 0.1 + 0.2 is a hair above 0.3 and its 10 % a hair above 0.03: still exactly 10 % in paise.
        {{line(1, 0.1, 0), line(1, 0.2, 0)}, DiscountType::flat, 0.03, false},
        {{line(3, 33.11, 0)}, DiscountType::percentage, 10, false},
        // 10 % of 937.88 is 93.788, 93.79 to the paisa: still the 10 % typed.
        {{line(1, 937.88, 0)}, DiscountType::percentage, 10, false},
        {{line(1, 937.88, 0)}, DiscountType::percentage, 10.01, true},
        {{line(1, 937.88, 0)}, DiscountType::flat, 93.79, true},
        {{line(1, 99.33, 0)}, DiscountType::flat, 9.933, false},
        {{line(1, 99.33, 0)}, DiscountType::flat, 9.94, true},
        {{}, DiscountType::flat, 50, false},
    };
    for (const Case& c : cases) {
        const BillFigures f = BillFigures::compute(c.cart, within(), c.kind, c.value);
        // The message prints the items total and the typed value so a failing row can be found.
        EXPECT_EQ(f.needsApproval(), c.needs) << f.itemsTotal << " less " << c.value;
    }
}

TEST(BillFigures, PaymentWithinHalfAPaisaIsPaidInFull)
{
    struct Case {
        double total, paid, pending;
        PaymentStatus status;
    };
    // A shortfall under half a paisa counts as paid: 2.6749 paid with 2.67 is 0.0049 short and
    // leaves nothing pending, while 99.99 paid on 100 leaves 0.01 and is partial; overpaying
    // leaves 0 pending, never a negative amount.
    const Case cases[] = {
        {1180, 1180, 0, PaymentStatus::paid},
        {1180, 1200, 0, PaymentStatus::paid},
        {2.675, 2.68, 0, PaymentStatus::paid},
        {2.6749, 2.67, 0, PaymentStatus::paid},
        {1180, 500, 680, PaymentStatus::partial},
        {1180, 0, 1180, PaymentStatus::pending},
        {0, 0, 0, PaymentStatus::paid},
        {100, 99.99, 0.01, PaymentStatus::partial},
    };
    for (const Case& c : cases) {
        const PaymentFigures p = PaymentFigures::of(c.total, c.paid);
        EXPECT_NEAR(p.pending, c.pending, 1e-9) << c.total << " paid " << c.paid;
        EXPECT_EQ(p.status, c.status) << c.total << " paid " << c.paid;
    }
}

TEST(BillFigures, AmountOfferedIsTheTotalInPaiseWithoutDecimalsWhenWhole)
{
    // Whole amounts print without decimals and others with two; 1.005 is expected to round up to
    // 1.01 even though its binary value lies just below the half; negative amounts give "0", and
    // 0.1 + 0.2 comes to exactly 30 paise.
    EXPECT_EQ(BillMoney::asTyped(1180), "1180");
    EXPECT_EQ(BillMoney::asTyped(1180.0000000000002), "1180");
    EXPECT_EQ(BillMoney::asTyped(2.675), "2.68");
    EXPECT_EQ(BillMoney::asTyped(1.005), "1.01");
    EXPECT_EQ(BillMoney::asTyped(14.2), "14.20");
    EXPECT_EQ(BillMoney::asTyped(0), "0");
    EXPECT_EQ(BillMoney::asTyped(-3), "0");
    EXPECT_EQ(BillMoney::paise(2.675), 268);
    EXPECT_EQ(BillMoney::paise(0.1 + 0.2), 30);
}

// Exact products and shares, rounded once: the figures of the bills a shop makes every day, worked
// by hand in exact decimals with halves away from zero. A binary product rounded (149.985 held as
// 149.98499...) or a binary share of it (10 % of 155.85 held as 15.58499...) is a paisa short.
TEST(BillFigures, ExactLineAmountsDiscountsAndTaxRoundedOnce)
{
    TaxContext across = within();
    across.partyState = QStringLiteral("Maharashtra");
    TaxContext acrossInclusive = within(true);
    acrossInclusive.partyState = QStringLiteral("Maharashtra");
    struct Case {
        const char* what;
        QList<CartItem> cart;
        TaxContext tax;
        DiscountType kind;
        double value;
        const char *itemsTotal, *discount, *net, *cgst, *sgst, *igst, *total;
    };
    const Case cases[] = {
        {"1.5 x 99.99 = 149.985", {line(1.5, 99.99, 18)}, within(), DiscountType::flat, 0,
         "149.99", "0.00", "149.99", "13.50", "13.50", "0.00", "176.99"},
        {"0.75 x 1,250.50 = 937.875", {line(0.75, 1250.50, 12)}, across, DiscountType::flat, 0,
         "937.88", "0.00", "937.88", "0.00", "0.00", "112.55", "1050.43"},
        {"2.333 x 333.33 = 777.65889", {line(2.333, 333.33, 5)}, within(), DiscountType::flat, 0,
         "777.66", "0.00", "777.66", "19.44", "19.44", "0.00", "816.54"},
        {"0.125 x 46.85 = 5.85625", {line(0.125, 46.85, 28)}, across, DiscountType::flat, 0,
         "5.86", "0.00", "5.86", "0.00", "0.00", "1.64", "7.50"},
        {"7 x 1,499 with tax in the price", {line(7, 1499, 18)}, within(true), DiscountType::flat, 0,
         "10493.00", "0.00", "10493.00", "800.31", "800.31", "0.00", "10493.00"},
        {"10 % of 155.85 = 15.585", {line(1.5, 99.99, 18), line(0.125, 46.85, 18)}, within(), DiscountType::percentage, 10,
         "155.85", "15.59", "140.26", "12.62", "12.62", "0.00", "165.50"},
        {"a per-unit discount of 0.50: 1.5 x 99.49 = 149.235", {line(1.5, 99.99, 5, 0.5)}, within(), DiscountType::flat, 0,
         "149.24", "0.00", "149.24", "3.73", "3.73", "0.00", "156.70"},
        {"two rates with tax in the price, 5 % off, across states", {line(0.75, 1250.50, 12), line(0.125, 46.85, 28)},
         acrossInclusive, DiscountType::percentage, 5, "943.74", "47.19", "896.55", "0.00", "0.00", "96.68", "896.55"},
        {"three rates, 7 % off", {line(2.333, 333.33, 5), line(0.75, 1250.50, 28), line(1.5, 99.99, 18)}, within(),
         DiscountType::percentage, 7, "1865.53", "130.59", "1734.94", "152.75", "152.75", "0.00", "2040.44"},
    };
    // The expected figures are written as text, so a paisa's difference appears in the failure as
    // two formatted amounts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With tax in the price, 7 × 1499 = 10493 at 18 % holds 10493 / 1.18 ≈ 8892.37 plus
        // 1600.63 of tax, about 800.31 each way; 10 % of 155.85 is 15.585, which rounds to 15.59,
        // leaving 140.26 with 25.25 of tax and a total of 165.50.
        const BillFigures f = BillFigures::compute(c.cart, c.tax, c.kind, c.value);
        EXPECT_EQ(MoneyFormatter::format(f.itemsTotal), c.itemsTotal);
        EXPECT_EQ(MoneyFormatter::format(f.discount).toStdString(), c.discount);
        EXPECT_EQ(MoneyFormatter::format(f.net).toStdString(), c.net);
        EXPECT_EQ(MoneyFormatter::format(f.gst.cgst).toStdString(), c.cgst);
        EXPECT_EQ(MoneyFormatter::format(f.gst.sgst).toStdString(), c.sgst);
        EXPECT_EQ(MoneyFormatter::format(f.gst.igst).toStdString(), c.igst);
        EXPECT_EQ(MoneyFormatter::format(f.total).toStdString(), c.total);
    }
}
