// Exact money: amounts in paise and quantities in thousandths taken at a double's decimal value,
// figures rounded once, halves away from zero, and the limit of what a double holds to the paisa.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/money.h"

// Both fromRupees and of convert rupees to whole paise, rounding the double's decimal value half
// away from zero: 1.005 gives 101 and 149.985 gives 14999. fromRupees returns an optional while of
// returns a Money directly, and the two must agree on every case.
TEST(Money, TakesADoubleAtItsDecimalValue)
{
    struct Case {
        double rupees;
        qint64 paise;
    };
    // 1.005, 2.675 and 149.985 lie a hair below their halves in binary; 0.1 + 0.2 a hair above
    // 0.3; 1e-300 and -0.0 are no paise at all.
    const Case cases[] = {
        {99.99, 9999},         {1.005, 101},           {2.675, 268},         {-2.675, -268},
        {149.985, 14999},      {0.1 + 0.2, 30},        {0.004999, 0},        {0.005, 1},
        {-0.005, -1},          {1e-300, 0},            {-0.0, 0},            {1250.5, 125050},
        {9999999999999.99, 999999999999999},          {-9999999999999.99, -999999999999999},
    };
    for (const Case& c : cases) {
        const std::optional<Money> m = Money::fromRupees(c.rupees);
        ASSERT_TRUE(m.has_value()) << c.rupees;
        EXPECT_EQ(m->paise(), c.paise) << c.rupees;
        EXPECT_EQ(Money::of(c.rupees).paise(), c.paise) << c.rupees;
    }
}

// Amounts of 10^13 rupees or more, and non-finite values, are refused. fromRupees gives no value,
// and of gives a Money whose withinLimit is false. The third value, about 10^17 rupees, is the
// size of a very large line total.
TEST(Money, RefusesWhatADoubleCannotHoldToThePaisa)
{
    const double beyond[] = {
        10000000000000.0,      // 10^15 paise: sixteen digits
        -10000000000000.0,
        99999.0 * 999999999999.0, // a line of 99,999 units at Rs 9,99,99,99,99,999
        1e300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const double rupees : beyond) {
        EXPECT_FALSE(Money::fromRupees(rupees).has_value()) << rupees;
        EXPECT_FALSE(Money::of(rupees).withinLimit()) << rupees;
    }
    // kLimitPaise itself is within the limit, and one paisa beyond it on either side is not.
    EXPECT_TRUE(Money::fromPaise(Money::kLimitPaise).withinLimit());
    EXPECT_FALSE(Money::fromPaise(Money::kLimitPaise + 1).withinLimit());
    EXPECT_FALSE(Money::fromPaise(-Money::kLimitPaise - 1).withinLimit());

    // Every amount within the limit survives the store's REAL column to the paisa.
    for (const qint64 paise : {Money::kLimitPaise, Money::kLimitPaise - 1, qint64(123456789012345), qint64(14999), qint64(-1)})
        EXPECT_EQ(Money::of(Money::fromPaise(paise).rupees()).paise(), paise) << paise;
}

// Money adds, subtracts, negates, compares and updates in place, all on whole paise. text writes
// two decimals with the sign. A default Money is zero, and sign gives -1 for a negative amount and
// 0 for zero.
TEST(Money, ArithmeticAndText)
{
    const Money a = Money::fromPaise(14999);
    const Money b = Money::fromPaise(1500);
    EXPECT_EQ((a + b).paise(), 16499);
    EXPECT_EQ((b - a).paise(), -13499);
    EXPECT_EQ((-a).paise(), -14999);
    Money c = a;
    c -= b;
    c += Money::fromPaise(1);
    EXPECT_EQ(c.paise(), 13500);
    EXPECT_LT(b, a);
    EXPECT_EQ(Money::fromPaise(14999), a);
    EXPECT_EQ(a.text(), "149.99");
    EXPECT_EQ((b - a).text(), "-134.99");
    EXPECT_EQ(Money().text(), "0.00");
    EXPECT_EQ((b - a).sign(), -1);
    EXPECT_EQ(Money().sign(), 0);
}

// lineAmount multiplies quantity thousandths by rate paise exactly and rounds once. For example,
// 0.75 x 1250.50 is 750 x 125050 = 93,787,500, divided by 1000 is 93787.5 paise, which rounds to
// 93788. Rounding any step along the way could lose that half.
TEST(Money, LineAmountIsTheExactProductRoundedOnce)
{
    struct Case {
        double quantity;
        double rate;
        qint64 paise;
    };
    const Case cases[] = {
        {1.5, 99.99, 14999},       // 149.985
        {0.75, 1250.50, 93788},    // 937.875
        {2.333, 333.33, 77766},    // 777.65889
        {0.125, 46.85, 586},       // 5.85625
        {7, 1499, 1049300},
        {0.001, 640, 64},
        {-1.5, 99.99, -14999},     // halves away from zero on both sides
        {0.1, 0.05, 1},            // 0.005
        {3, 0, 0},
    };
    for (const Case& c : cases) {
        const Money amount = Money::lineAmount(Quantity::of(c.quantity), Money::of(c.rate));
        EXPECT_EQ(amount.paise(), c.paise) << c.quantity << " x " << c.rate;
    }
}

// percent is amount x rate / 100, and taxContained is amount x rate / (100 + rate), each rounded
// once to paise with halves away from zero. 1000 at 18 % contains 1000 x 18 / 118 = 152.54, or
// 15254 paise. In the 149.985 case the amount is first taken as 14999 paise, so 10 % of it is
// 1499.9, giving 1500.
TEST(Money, PercentagesAndContainedTaxRoundedOnce)
{
    struct Case {
        double amount;
        double rate;
        qint64 percent;   // amount x rate / 100
        qint64 contained; // amount x rate / (100 + rate)
    };
    const Case cases[] = {
        {1000, 18, 18000, 15254},      // 180; 152.542...
        {1180, 18, 21240, 18000},      // 212.4; 180
        {155.85, 10, 1559, 1417},      // 15.585; 14.168...
        {149.985, 10, 1500, 1364},     // the amount itself is 149.99 first
        {100, 0.25, 25, 25},           // 0.25; 0.2493...
        {1050, 5, 5250, 5000},         // 52.5; 50
        {112, 12, 1344, 1200},
        {1280, 28, 35840, 28000},
        {100, 3, 300, 291},            // 2.912...
        {0.01, 50, 1, 0},              // 0.005 rounds up; 0.0033 down
        {-155.85, 10, -1559, -1417},
        {500, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Money amount = Money::of(c.amount);
        const Percent rate = Percent::ofPercent(c.rate);
        EXPECT_EQ(amount.percent(rate).paise(), c.percent) << c.amount << " at " << c.rate;
        EXPECT_EQ(amount.taxContained(rate).paise(), c.contained) << c.amount << " at " << c.rate;
    }
    // Percent keeps a rate in ten-thousandths of a percent, so 0.25 % is 2500 units and 7.5 % is
    // 75000. percent() returns the rate in percent as a double.
    EXPECT_EQ(Percent::ofPercent(0.25).units(), 2500);
    EXPECT_EQ(Percent::ofPercent(7.5).units(), 75000);
    EXPECT_EQ(Percent::ofPercent(18).percent(), 18.0);
}

// mulDivRounded computes a x b / c in a wider integer and rounds the quotient half away from zero.
// The sign comes from all three operands: 10 x 1 / 4 = 2.5 gives 3, and a negative in any one
// place gives -3. 7 / 3 gives 2.
TEST(Money, SharesAndGeneralProductsRoundOnceInWideIntegers)
{
    struct Case {
        qint64 a, b, c, expected;
    };
    const Case cases[] = {
        {36577, 1, 10, 3658},                     // a tenth of 365.77, half away
        {-36577, 1, 10, -3658},
        {36577, 3, 10, 10973},                    // 10973.1
        {10, 1, 4, 3},                            // 2.5
        {-10, 1, 4, -3},
        {10, -1, 4, -3},
        {10, 1, -4, -3},
        {7, 1, 3, 2},
        // Products beyond 64 bits: the limit squared over the limit is the limit again.
        {Money::kLimitPaise, Money::kLimitPaise, Money::kLimitPaise, Money::kLimitPaise},
        {Money::kLimitPaise, 999'999'999'999'999, 1'000'000'000'000'000, 999'999'999'999'998},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneyMath::mulDivRounded(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
    // share multiplies by the first argument and divides by the second, rounding once: 67200 x 1 /
    // 1000 = 67.2 gives 67 paise.
    EXPECT_EQ(Money::fromPaise(67200).share(1, 1000).paise(), 67);    // 67.2
    EXPECT_EQ(Money::fromPaise(67200).share(10, 1000).paise(), 672);
    // divRounded rounds halves away from zero, so 5/2 gives 3 and -5/2 gives -3. A quotient too
    // large for qint64, here 2^100, comes back as the qint64 maximum.
    EXPECT_EQ(MoneyMath::divRounded(MoneyMath::Wide(5), MoneyMath::Wide(2)), 3);
    EXPECT_EQ(MoneyMath::divRounded(MoneyMath::Wide(-5), MoneyMath::Wide(2)), -3);
    EXPECT_EQ(MoneyMath::divRounded(MoneyMath::Wide(1) << 100, MoneyMath::Wide(1)), std::numeric_limits<qint64>::max());
}

// Quantity stores thousandths of a unit, rounded at the decimal value with halves away from zero:
// 0.0005 gives 1 and 9.099999999999998 gives 9100. fromDouble refuses 1e15, and a NaN quantity is
// outside the limit, while 999999999999.999 is within it.
TEST(Money, QuantitiesInThousandths)
{
    struct Case {
        double units;
        qint64 thousandths;
    };
    const Case cases[] = {{1.5, 1500}, {2.333, 2333}, {0.0005, 1}, {0.0004999, 0}, {-0.0005, -1}, {9.099999999999998, 9100}, {12, 12000}};
    for (const Case& c : cases) EXPECT_EQ(Quantity::of(c.units).thousandths(), c.thousandths) << c.units;
    EXPECT_FALSE(Quantity::fromDouble(1e15).has_value());
    EXPECT_FALSE(Quantity::of(std::nan("")).withinLimit());
    EXPECT_TRUE(Quantity::of(999999999999.999).withinLimit());
    EXPECT_EQ((Quantity::of(1.5) + Quantity::of(0.25)).thousandths(), 1750);
    EXPECT_EQ(Quantity::of(1.75).toDouble(), 1.75);
}

// ExactSum adds fractions exactly and rounds only the total, with halves away from zero. For
// example, 1/3 + 1/6 is exactly 1/2 and gives 1, whereas rounding each term first would give 0 +
// 0. Likewise 1/3 + 1/7 = 10/21 falls just under a half and gives 0.
TEST(Money, AnExactSumOfFractionsIsRoundedOnce)
{
    using MoneyMath::ExactSum;
    using MoneyMath::Wide;
    struct Term {
        qint64 numerator, denominator;
    };
    struct Case {
        std::vector<Term> terms;
        qint64 expected;
    };
    const Case cases[] = {
        {{{1, 3}, {1, 6}}, 1},                       // exactly 1/2: away from zero
        {{{-1, 3}, {-1, 6}}, -1},                    // exactly -1/2
        {{{1, 3}, {1, 7}}, 0},                       // 10/21, just under a half
        {{{2, 3}, {-1, 7}}, 1},                      // 11/21
        {{{-2, 3}, {1, 7}}, -1},                     // -11/21
        {{{5, 2}, {5, 2}}, 5},
        {{{5, 2}}, 3},
        {{{-5, 2}}, -3},
        {{{1, 105}, {1, 112}, {1, 118}, {1, 128}}, 0},
        // Tax contained in 1,050 at 5 % and 1,128 at 12.8 %: 50 and 128, exactly.
        {{{qint64(105000) * 50000, 1050000}, {qint64(112800) * 128000, 1128000}}, 17800},
        // Halves that cancel: 1/3 + 1/6 - 1/2 = 0, and 1/3 + 1/6 + 1/2 = 1.
        {{{1, 3}, {1, 6}, {-1, 2}}, 0},
        {{{1, 3}, {1, 6}, {1, 2}}, 1},
        {{{7, 2}, {1, 1000000007}, {-1, 1000000009}}, 4}, // 3.5 plus a hair
        {{{7, 2}, {-1, 1000000007}, {1, 1000000009}}, 3}, // 3.5 less a hair
        {{}, 0},
    };
    for (const Case& c : cases) {
        ExactSum sum;
        // Each term is added as a Wide numerator and denominator pair.
        for (const Term& t : c.terms) sum.add(Wide(t.numerator), Wide(t.denominator));
        EXPECT_EQ(sum.rounded(), c.expected) << "case with " << c.terms.size() << " terms, first " << (c.terms.empty() ? 0 : c.terms[0].numerator);
    }
    // Sums of sums, and denominators near the top of 128 bits.
    ExactSum a, b;
    a.add(Wide(1), Wide(4));
    b.add(Wide(1), Wide(4));
    // One ExactSum can absorb another: 1/4 + 1/4 is exactly 1/2, which rounds to 1.
    a.add(b);
    EXPECT_EQ(a.rounded(), 1);
    ExactSum wide;
    const Wide big = (Wide(1) << 120) + 1;
    // big / (2 x big) is exactly one half, so it must still round to 1 even with a denominator
    // above 2^121.
    wide.add(big, big * 2);
    EXPECT_EQ(wide.rounded(), 1);
}
