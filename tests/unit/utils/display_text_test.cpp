// Numbers in their shortest decimal form and the fixed English date patterns of the lists.
#include <gtest/gtest.h>

#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

#include <limits>
#include <tuple>

// shortestDecimal writes the fewest digits that read back as the same double and adds ".0" to
// whole numbers; -0.0 loses its sign. Values of 1e21 and above, and 1e-7 and below, switch to
// exponent form, "1e+21" and "1e-7". Non-finite values are written as NaN, Infinity and -Infinity.
TEST(DisplayText, ShortestDecimalAlwaysShowsAPoint)
{
    const std::pair<double, const char*> cases[] = {
        {120, "120.0"},
        {2.5, "2.5"},
        {-3, "-3.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0, "0.0"},
        {-0.0, "0.0"},
        {92.125, "92.125"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DisplayText::shortestDecimal(value), QString(text)) << value;
}

TEST(DisplayText, DatesAreWrittenTheSameInEveryLanguage)
{
    // The default locale is set to Hindi to show that month names and AM/PM stay in English. It is
    // reset to C at the end, so the tests that follow see the usual default.
    QLocale::setDefault(QLocale(QStringLiteral("hi")));
    EXPECT_EQ(DisplayText::date(QDate(2025, 3, 5)), "05 Mar 2025");
    EXPECT_EQ(DisplayText::dateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 30))), "05 Mar 2025, 02:30 PM");
    EXPECT_EQ(DisplayText::dateTime(QDateTime(QDate(2025, 3, 5), QTime(0, 5))), "05 Mar 2025, 12:05 AM");
    // storedDateTime decodes the stored text and writes it in the same fixed pattern. Text it
    // cannot decode is returned unchanged.
    EXPECT_EQ(DisplayText::storedDateTime(QStringLiteral("2025-12-31T12:00:00.000")), "31 Dec 2025, 12:00 PM");
    EXPECT_EQ(DisplayText::storedDateTime(QStringLiteral("someday")), "someday");
    QLocale::setDefault(QLocale::c());
}

// Wherever no exponent is written, both functions give identical text. Where DisplayText uses an
// exponent, MoneyFormatter::shortest writes every digit in plain decimal instead.
TEST(DisplayText, ShortestDecimalIsTheMoneyFormattersOutsideTheExponentRange)
{
    // The same text as MoneyFormatter::shortest wherever no exponent is written...
    for (double value : {1.0, 1.5, 0.1 + 0.2, 12345678.9, -0.0, 0.0, -2.25, 0.000001, 1e15, 1e20, 123456789012.5,
                         std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(DisplayText::shortestDecimal(value), MoneyFormatter::shortest(value)) << value;
    // ...and an exponent where the money formatter writes every digit.
    const std::tuple<double, const char*, const char*> apart[] = {
        {1e-7, "1e-7", "0.0000001"},
        {-2.5e-8, "-2.5e-8", "-0.000000025"},
        {1e21, "1e+21", "1000000000000000000000.0"},
    };
    for (const auto& [value, display, money] : apart) {
        EXPECT_EQ(DisplayText::shortestDecimal(value), QString(display)) << value;
        EXPECT_EQ(MoneyFormatter::shortest(value), QString(money)) << value;
    }
}
