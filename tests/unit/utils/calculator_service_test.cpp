// GST split between CGST/SGST and IGST, and amounts with a currency symbol.
#include <gtest/gtest.h>

#include <cmath>

#include "core/services/calculator_service.h"

// Each case gives the business state, whether the amount includes tax, the party state, the rate
// in percent and the amount, together with the expected CGST, SGST, IGST and total. States are
// compared ignoring case and surrounding blanks. Matching states, or either state absent, split
// the tax equally into CGST and SGST. Two known states that differ put all of it into IGST. An
// empty party string counts as a known state, so Goa against "" is taxed as IGST.
TEST(CalculatorService, GstSplitBySameDifferentAndUnknownStates)
{
    struct Case {
        const char* label;
        std::optional<QString> business;
        bool inclusive;
        std::optional<QString> party;
        double rate;
        double amount;
        GSTBreakdown expected;
    };
    // A single empty optional, reused by every unknown-state case.
    const std::optional<QString> none;
    // An inclusive amount has its tax taken out of it: 1180 at 18 % holds 1180 - 1180/1.18 = 180,
    // split 90 and 90. A negative amount gives a negative tax with the same split, and rate 0
    // gives zero in every part.
    const Case cases[] = {
        {"same state", QString("Maharashtra"), false, QString("Maharashtra"), 18, 1000, {90, 90, 0, 180}},
        {"different states", QString("Maharashtra"), false, QString("Karnataka"), 18, 1000, {0, 0, 180, 180}},
        {"party state unknown, inclusive", QString("Maharashtra"), true, none, 18, 1180, {90, 90, 0, 180}},
        {"business state unknown", none, false, QString("Karnataka"), 12, 500, {30, 30, 0, 60}},
        {"both unknown", none, false, none, 5, 200, {5, 5, 0, 10}},
        {"case differs only", QString("Maharashtra"), false, QString("maharashtra"), 18, 1000, {90, 90, 0, 180}},
        {"blanks around", QString(" Kerala "), false, QString("KERALA\t"), 28, 100, {14, 14, 0, 28}},
        {"empty party state is a state", QString("Goa"), false, QString(""), 18, 100, {0, 0, 18, 18}},
        {"different, inclusive", QString("Delhi"), true, QString("Punjab"), 5, 105, {0, 0, 5, 5}},
        {"rate 0", QString("Goa"), false, QString("Kerala"), 0, 999, {0, 0, 0, 0}},
        {"rate 0 inclusive", QString("Goa"), true, QString("Goa"), 0, 999, {0, 0, 0, 0}},
        {"negative amount", QString("Goa"), false, QString("Goa"), 18, -100, {-9, -9, 0, -18}},
    };
    for (const Case& c : cases) {
        const GSTBreakdown b =
            CalculatorService::calculateGST(c.business, c.inclusive, c.party, c.rate, c.amount);
        EXPECT_NEAR(b.cgst, c.expected.cgst, 1e-9) << c.label;
        EXPECT_NEAR(b.sgst, c.expected.sgst, 1e-9) << c.label;
        EXPECT_NEAR(b.igst, c.expected.igst, 1e-9) << c.label;
        EXPECT_NEAR(b.totalTax, c.expected.totalTax, 1e-9) << c.label;
        // Invariant (1) of GSTBreakdown: one of the two shapes, exactly.
        const bool intra = b.igst == 0 && b.cgst == b.sgst && b.cgst + b.sgst == b.totalTax;
        const bool inter = b.cgst == 0 && b.sgst == 0 && b.igst == b.totalTax;
        EXPECT_TRUE(intra || inter) << c.label;
    }
}

TEST(CalculatorService, InclusiveTaxKeepsFullPrecision)
{
    // 100 inclusive of 18 %: 100 - 100/1.18, not rounded to paise.
    const GSTBreakdown b = CalculatorService::calculateGST(QString("Goa"), true, QString("Goa"), 18, 100);
    // The expected value is the same unrounded expression. EXPECT_DOUBLE_EQ allows only a few
    // ULPs, so rounding the tax to two decimals would fail here.
    EXPECT_DOUBLE_EQ(b.totalTax, 100 - 100 / 1.18);
    EXPECT_DOUBLE_EQ(b.cgst, (100 - 100 / 1.18) / 2);
}

// "INR" is written as "Rs" and "USD" as "$". Other codes, including lowercase "inr", appear as
// given. In every case the amount has two decimals, with halves away from zero, so 94.125 becomes
// 94.13. A tiny negative such as -0.001 prints as 0.00, without a minus sign.
TEST(CalculatorService, FormatWithCurrency)
{
    struct Case {
        const char* code;
        double amount;
        const char* expected;
    };
    const Case cases[] = {
        {"INR", 250.5, "Rs 250.50"}, {"USD", 3, "$ 3.00"},     {"EUR", 7.25, "EUR 7.25"},
        {"INR", -5, "Rs -5.00"},     {"AED", 94.125, "AED 94.13"}, {"INR", -0.001, "Rs 0.00"},
        {"inr", 1, "inr 1.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculatorService::formatWithCurrency(c.code, c.amount), c.expected)
            << c.code << " " << c.amount;
}

// A bill's tax: each part rounded to the paisa once, halves away from zero on the decimal value,
// and the total the sum of the rounded parts (not the whole tax rounded on its own).
TEST(CalculatorService, ABillsTaxPartsAreRoundedOnceAndTotalledAfter)
{
    struct Case {
        GSTBreakdown sums;
        GSTBreakdown rounded;
    };
    const Case cases[] = {
        {{23.446875, 23.446875, 0, 46.89375}, {23.45, 23.45, 0, 46.90}}, // 0.75 x 1250.50 at 5 %
        {{30.961875, 30.961875, 0, 61.92375}, {30.96, 30.96, 0, 61.92}},
        {{0, 0, 46.89375, 46.89375}, {0, 0, 46.89, 46.89}},
        {{0.005, 0.005, 0, 0.01}, {0.01, 0.01, 0, 0.02}},
        {{1.005, 1.005, 0, 2.01}, {1.01, 1.01, 0, 2.02}}, // the double lies a hair below the half
        {{-0.005, -0.005, 0, -0.01}, {-0.01, -0.01, 0, -0.02}},
    };
    for (const Case& c : cases) {
        // roundedBill rounds each of cgst, sgst and igst to the paisa, then sets totalTax to their
        // sum. For example 23.446875 becomes 23.45 twice, giving a total of 46.90, whereas
        // rounding the sum 46.89375 by itself would give 46.89.
        const GSTBreakdown b = CalculatorService::roundedBill(c.sums);
        EXPECT_DOUBLE_EQ(b.cgst, c.rounded.cgst) << c.sums.cgst;
        EXPECT_DOUBLE_EQ(b.sgst, c.rounded.sgst) << c.sums.sgst;
        EXPECT_DOUBLE_EQ(b.igst, c.rounded.igst) << c.sums.igst;
        EXPECT_DOUBLE_EQ(b.totalTax, c.rounded.totalTax) << c.sums.totalTax;
    }
    // Both values round up: 937.875 is an exact half, and 2.675 is stored slightly below its half
    // but is rounded at its decimal value. NaN comes back as NaN.
    EXPECT_DOUBLE_EQ(CalculatorService::roundToPaisa(937.875), 937.88);
    EXPECT_DOUBLE_EQ(CalculatorService::roundToPaisa(2.675), 2.68);
    EXPECT_TRUE(std::isnan(CalculatorService::roundToPaisa(std::nan(""))));
}
