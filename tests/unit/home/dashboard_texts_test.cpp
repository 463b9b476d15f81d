// The texts the dashboard makes of amounts and recent rows.
#include <gtest/gtest.h>

#include "features/home/controllers/dashboard_texts.h"
#include "generated/app_localizations.h"
#include "home_fixture.h"

namespace {
// English texts, so the expected "No Name", "(RETURN)" and first-word results below are the
// English wording.
const AppLocalizations kEnglish = AppLocalizations::lookupAppLocalizations(QLocale("en"));
}

TEST(DashboardTexts, CardAmountsAreWholeRupeesRoundedHalfAwayFromZero)
{
    // Each case pairs an amount with its card text; 2.5 → "₹3" and -2.5 → "₹-3" show rounding away
    // from zero, and -0.4 rounds to zero and prints "₹0" with no minus sign.
    const struct {
        double amount;
        const char* text;
    } cases[]
        = {{987.65, "₹988"}, {-500, "₹-500"}, {0, "₹0"}, {2.5, "₹3"}, {-2.5, "₹-3"}, {1787.65, "₹1788"}, {-0.4, "₹0"}};
    // Streaming the amount names the failing case in the gtest output.
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTexts::cardAmount(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(DashboardTexts, RecentAmountIsTheTotalElseTheAmountAsMoney)
{
    // total_amount wins whenever it holds a value, even next to amount (12 beats 99); a null
    // total_amount falls back to amount; two decimals hide float noise, so 0.1 + 0.2 and
    // 1555.6999999999998 print as "₹0.30" and "₹1555.70".
    const struct {
        QVariantMap row;
        const char* text;
    } cases[] = {
        {{{"total_amount", 1500.0}}, "₹1500.00"},
        {{{"total_amount", 987.5}}, "₹987.50"},
        {{{"total_amount", 0.1 + 0.2}}, "₹0.30"},
        {{{"total_amount", 1555.6999999999998}}, "₹1555.70"},
        {{{"amount", -500.0}}, "₹-500.00"},
        {{{"total_amount", QVariant()}, {"amount", 70.25}}, "₹70.25"},
        {{{"total_amount", 12.0}, {"amount", 99.0}}, "₹12.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTexts::recentAmount(c.row), QString::fromUtf8(c.text));
}

TEST(DashboardTexts, RecentTitleFallsBackToCategoryThenNoNameAndMarksReturns)
{
    // The title is name, else category, else "No Name"; " (RETURN)" is appended for saleReturn and
    // purchaseReturn, even to "No Name".
    const struct {
        QVariantMap row;
        const char* title;
    } cases[] = {
        {{{"name", "Ravi Traders"}, {"transaction_type", "sale"}}, "Ravi Traders"},
        {{{"name", "Ravi Traders"}, {"transaction_type", "saleReturn"}}, "Ravi Traders (RETURN)"},
        {{{"name", "Mehta"}, {"transaction_type", "purchaseReturn"}}, "Mehta (RETURN)"},
        {{{"category", "Shop Rent"}, {"transaction_type", "expense"}}, "Shop Rent"},
        {{{"name", QVariant()}, {"transaction_type", "income"}}, "No Name"},
        {{{"transaction_type", "saleReturn"}}, "No Name (RETURN)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTexts::recentTitle(c.row, kEnglish), QString::fromUtf8(c.title));
}

TEST(DashboardTexts, RecentSubtitleIsDayMonthAndTwelveHourTime)
{
    // 14:30 gives "02:30 PM", 00:05 gives "12:05 AM" and noon gives "12:00 PM"; a date that does
    // not parse is shown unchanged.
    const struct {
        const char* date;
        const char* text;
    } cases[] = {{"2026-03-05T14:30:00.000", "05 Mar 02:30 PM"}, {"2026-12-31T00:05:00.000", "31 Dec 12:05 AM"},
        {"2026-03-15T12:00:00.000", "15 Mar 12:00 PM"}, {"not a date", "not a date"}};
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTexts::recentSubtitle({{"date", c.date}}), QString::fromUtf8(c.text)) << c.date;
}

TEST(DashboardTexts, ToneFollowsTheDirectionOfTheMoney)
{
    using Tone = DashboardTexts::Tone;
    // Money in covers sale, purchaseReturn and income; money out covers purchase, saleReturn and
    // expense; any other type is Other.
    const struct {
        const char* type;
        Tone tone;
    } cases[] = {{"sale", Tone::MoneyIn}, {"purchaseReturn", Tone::MoneyIn}, {"income", Tone::MoneyIn},
        {"purchase", Tone::MoneyOut}, {"saleReturn", Tone::MoneyOut}, {"expense", Tone::MoneyOut},
        {"something", Tone::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(DashboardTexts::recentTone({{"transaction_type", c.type}}), c.tone) << c.type;
}

TEST(DashboardTexts, AttachmentAndFirstWord)
{
    // A non-empty attachment_path or attachment_url is enough on its own.
    EXPECT_TRUE(DashboardTexts::hasAttachment({{"attachment_path", "/a.jpg"}}));
    EXPECT_TRUE(DashboardTexts::hasAttachment({{"attachment_url", "https://x/y"}}));
    // A null path together with an empty url counts as no attachment.
    EXPECT_FALSE(DashboardTexts::hasAttachment({{"attachment_path", QVariant()}, {"attachment_url", ""}}));
    EXPECT_EQ(DashboardTexts::firstWord(kEnglish.analyticsSubtitle()), "Interactive");
    // A single word with no space is returned whole.
    EXPECT_EQ(DashboardTexts::firstWord("One"), "One");
}
