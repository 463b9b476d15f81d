// The one money formatter: fixed decimals, halves away from zero on the decimal value, never a
// signed zero.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/money_formatter.h"

// format rounds the decimal value the double stands for, not its binary value. So 1.005 and 2.675,
// stored slightly below their halves, still round up. Halves go away from zero on both sides, so
// -94.125 becomes -94.13. A carry reaches the whole part, so 999.995 becomes 1000.00, and 1e20 is
// written out with no exponent.
TEST(MoneyFormatter, TwoDecimalsHalvesAwayFromZeroOnTheDecimalValue)
{
    struct Case {
        double amount;
        const char* expected;
    };
    const Case cases[] = {
        {94.125, "94.13"},   {-94.125, "-94.13"}, {1.005, "1.01"},    {2.675, "2.68"},
        {1.015, "1.02"},     {1.00499, "1.00"},   {250.5, "250.50"},  {3, "3.00"},
        {0, "0.00"},         {0.995, "1.00"},     {999.995, "1000.00"}, {-999.995, "-1000.00"},
        {0.1 + 0.2, "0.30"}, {180.00000000000003, "180.00"}, {179.99999999999997, "180.00"},
        {1e20, "100000000000000000000.00"}, {0.000001, "0.00"}, {12345678.9, "12345678.90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneyFormatter::format(c.amount), c.expected) << c.amount;
}

// An amount that rounds to zero prints with no minus sign: -0.001 and -0.004999 give "0.00".
// -0.005 is a half and rounds away from zero to "-0.01". With zero decimals, -0.4 gives "0".
TEST(MoneyFormatter, NeverWritesANegativeZero)
{
    for (double amount : {-0.0, -0.001, -0.004999, -1e-300})
        EXPECT_EQ(MoneyFormatter::format(amount), "0.00") << amount;
    EXPECT_EQ(MoneyFormatter::format(-0.005), "-0.01");
    EXPECT_EQ(MoneyFormatter::format(-0.4, 0), "0");
}

TEST(MoneyFormatter, OtherDecimalCounts)
{
    struct Case {
        double amount;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {2.5, 0, "3"},   {-2.5, 0, "-3"},  {1499.5, 0, "1500"}, {0.4, 0, "0"},
        {9.5, 0, "10"},  {1.25, 1, "1.3"}, {2.0, 3, "2.000"},   {1.0005, 3, "1.001"},
        {7, -1, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoneyFormatter::format(c.amount, c.decimals), c.expected)
            << c.amount << " / " << c.decimals;
}

TEST(MoneyFormatter, NonFiniteAmountsStayVisible)
{
    EXPECT_EQ(MoneyFormatter::format(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(MoneyFormatter::format(INFINITY), "Infinity");
    EXPECT_EQ(MoneyFormatter::format(-INFINITY), "-Infinity");
}

// shortest writes the fewest digits that read back as the same double and adds ".0" to whole
// values. It writes no exponent, even for 1e20, and -0.0 shows as "0.0".
TEST(MoneyFormatter, ShortestReadsBackAsTheSameValueWithADecimalPlace)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {2, "2.0"},       {2.5, "2.5"},       {499, "499.0"},      {0, "0.0"},     {-0.0, "0.0"},
        {0.1 + 0.2, "0.30000000000000004"}, {-1.5, "-1.5"},    {1e20, "100000000000000000000.0"},
        {14.22, "14.22"}, {0.000001, "0.000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyFormatter::shortest(c.value), c.expected) << c.value;
    EXPECT_EQ(MoneyFormatter::shortest(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(MoneyFormatter, QuantitiesShowUpToThreeDecimalsTrimmed)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {9.099999999999998, "9.1"}, {25.5, "25.5"}, {12, "12"},      {0, "0"},        {-0.0, "0"},
        {0.125, "0.125"},           {0.1235, "0.124"}, {2.0004, "2"}, {-1.25, "-1.25"}, {-0.0001, "0"},
        {100.10, "100.1"},          {0.1 + 0.2, "0.3"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyFormatter::quantity(c.value), c.expected) << c.value;
    EXPECT_EQ(MoneyFormatter::quantity(std::numeric_limits<double>::quiet_NaN()), "NaN");
}
