// Amounts in words as printed on bill documents.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/app_exception.h"
#include "core/utils/number_to_words.h"

// Each row spells an amount in the Indian grouping of hundreds, thousands, lakhs and crores. For
// example, 1'05'250 splits as 1 lakh, 05 thousand and 250. "and" appears here only between a
// hundred and the rest of its group, so 1001 reads "One Thousand One". A crore count above 99 is
// spelled like any number, as 125 crore shows.
TEST(NumberToWords, WholeRupeesAndPaise)
{
    struct Case {
        double amount;
        const char* expected;
    };
    // Paise come after rounding to two places: 10.996 becomes 11.00 and shows no paise, while
    // 10.994 becomes 10.99. A bare 0 gives "Zero" with no Rupees or Only, but 0.004 rounds to zero
    // and still reads "Rupees Zero Only".
    const Case cases[] = {
        {0, "Zero"},
        {1, "Rupees One Only"},
        {19, "Rupees Nineteen Only"},
        {20, "Rupees Twenty Only"},
        {99, "Rupees Ninety Nine Only"},
        {100, "Rupees One Hundred Only"},
        {101, "Rupees One Hundred and One Only"},
        {1001, "Rupees One Thousand One Only"},
        {1'05'250, "Rupees One Lakh Five Thousand Two Hundred and Fifty Only"},
        {4'56'789, "Rupees Four Lakh Fifty Six Thousand Seven Hundred and Eighty Nine Only"},
        {99'99'999, "Rupees Ninety Nine Lakh Ninety Nine Thousand Nine Hundred and Ninety Nine Only"},
        {1'00'00'000, "Rupees One Crore Only"},
        {2'30'00'015, "Rupees Two Crore Thirty Lakh Fifteen Only"},
        {1'25'00'00'000, "Rupees One Hundred and Twenty Five Crore Only"},
        {1180.50, "Rupees One Thousand One Hundred and Eighty and Fifty Paisa Only"},
        {10.996, "Rupees Eleven Only"},
        {10.994, "Rupees Ten and Ninety Nine Paisa Only"},
        {250.05, "Rupees Two Hundred and Fifty and Five Paisa Only"},
        {0.5, "Rupees Zero and Fifty Paisa Only"},
        {0.01, "Rupees Zero and One Paisa Only"},
        {0.996, "Rupees One Only"},
        {0.004, "Rupees Zero Only"},
        // Rounded as the figures beside the words are: halves on the decimal value, away from zero.
        {2.675, "Rupees Two and Sixty Eight Paisa Only"},
        {1.005, "Rupees One and One Paisa Only"},
        {94.125, "Rupees Ninety Four and Thirteen Paisa Only"},
        {999.995, "Rupees One Thousand Only"},
        {1180.0000000000002, "Rupees One Thousand One Hundred and Eighty Only"},
    };
    // Streaming the amount names the failing row.
    for (const Case& c : cases) EXPECT_EQ(NumberToWords::convert(c.amount), c.expected) << c.amount;
}

// 1e19 is refused while 9e18 is accepted, so the upper limit lies between these two values.
TEST(NumberToWords, RefusesNegativeAndNonFiniteAmounts)
{
    for (double amount : {-1.0, -0.01, std::numeric_limits<double>::quiet_NaN(), double(INFINITY),
                          double(-INFINITY), 1e19})
        EXPECT_THROW(NumberToWords::convert(amount), AppException) << amount;
    EXPECT_NO_THROW(NumberToWords::convert(9e18));
}
