// GSTIN validation: each rejection with its exact text, and the check character.
#include <gtest/gtest.h>

#include <set>

#include "core/utils/gst_state_codes.h"
#include "core/utils/gstin_validator.h"

namespace {
// The exact texts returned for a malformed GSTIN and for a wrong check character. Both are
// compared character for character.
const char* const kFormat = "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)";
const char* const kChecksum = "Invalid Checksum (Typo detected)";
} // namespace

// validate returns nothing for an accepted GSTIN and a message otherwise. Absent and empty input
// is accepted, but blanks alone are a format error. Surrounding blanks are trimmed and lowercase
// is accepted. Codes 00, 98 and 39 are invalid states. Code 25 lies within the numeric range but
// is missing from the table, so it is reported as unknown. Codes 38 and 97 pass. A newline inside
// the text is not trimmed, so the last case fails the format check.
TEST(GstinValidator, AcceptedAndRejectedWithTheirTexts)
{
    struct Case {
        std::optional<QString> gstin;
        std::optional<QString> expected; // nothing: accepted
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(""), std::nullopt},
        {QString("   "), QString(kFormat)},
        {QString("  29abcde5678f1z8 \t"), std::nullopt},
        {QString("29ABCDE5678F1Z8"), std::nullopt},
        {QString("29ABCDE5678F1Z5"), QString(kChecksum)},
        {QString("27AAACR4837R1Z1"), QString(kChecksum)}, // the format message's own example
        {QString("27AAACR4837R1ZP"), std::nullopt},
        {QString("07AAACB1234C1ZH"), std::nullopt},
        {QString("33ZZZZZ9999Z9Z7"), std::nullopt},
        {QString("00ABCDE5678F1ZS"), QString("Invalid State Code (00)")},
        {QString("98ABCDE5678F1Z3"), QString("Invalid State Code (98)")},
        {QString("39ABCDE5678F1ZS"), QString("Invalid State Code (39)")},
        {QString("25ABCDE5678F1ZG"), QString("Unknown State Code (25)")},
        {QString("38ABCDE5678F1Z9"), std::nullopt},
        {QString("97ABCDE5678F1Z5"), std::nullopt},
        {QString("29ABCDE5678F1Y8"), QString(kFormat)},   // 14th character not Z
        {QString("29ABCDE5678F1Z"), QString(kFormat)},    // 14 characters
        {QString("29ABCDE5678F1Z88"), QString(kFormat)},  // 16 characters
        {QString("29ABCDE5678F0Z8"), QString(kFormat)},   // 13th character 0
        {QString("29ABCD15678F1Z8"), QString(kFormat)},   // digit among the letters
        {QString("29ABCDE5678F1Z8\n27"), QString(kFormat)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GstinValidator::validate(c.gstin), c.expected)
            << (c.gstin ? c.gstin->toStdString() : "<absent>");
}

// Tries each of the 36 digits and uppercase letters as the fifteenth character of one fixed body.
// Only '8' passes, and every other character gets the checksum message rather than the format
// message.
TEST(GstinValidator, EveryCheckCharacterButTheRightOneIsRejected)
{
    const QString body = QStringLiteral("29ABCDE5678F1Z");
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    int accepted = 0;
    for (QChar c : alphabet) {
        const auto result = GstinValidator::validate(body + c);
        if (!result) {
            ++accepted;
            EXPECT_EQ(c, QLatin1Char('8'));
        } else {
            EXPECT_EQ(*result, kChecksum) << c.toLatin1();
        }
    }
    EXPECT_EQ(accepted, 1);
}

TEST(GstStateCodes, TableOrderNamesAndCodes)
{
    // The table holds 38 entries, from code 01 to code 97. Index 24 holds code 26 because code 25
    // is skipped. All codes are distinct, so the set also has 38 members and no "25".
    ASSERT_EQ(gstStateCodes.size(), 38u);
    EXPECT_STREQ(gstStateCodes.front().name, "Jammu & Kashmir");
    EXPECT_STREQ(gstStateCodes.front().code, "01");
    EXPECT_STREQ(gstStateCodes[24].name, "Daman & Diu (Merged)");
    EXPECT_STREQ(gstStateCodes[24].code, "26");
    EXPECT_STREQ(gstStateCodes.back().name, "Other Territory");
    EXPECT_STREQ(gstStateCodes.back().code, "97");

    std::set<std::string> codes;
    for (const GstStateCode& s : gstStateCodes) codes.insert(s.code);
    EXPECT_EQ(codes.size(), 38u);
    EXPECT_EQ(codes.count("25"), 0u);

    // gstStateNames follows table order, with index 25 being Maharashtra. gstStateCodeOf matches a
    // name exactly, case included, so the lowercase name finds no code.
    EXPECT_EQ(gstStateNames().size(), 38);
    EXPECT_EQ(gstStateNames().at(25), "Maharashtra");
    EXPECT_EQ(gstStateCodeOf("Andhra Pradesh (New)"), QString("37"));
    EXPECT_EQ(gstStateCodeOf("Tamil Nadu"), QString("33"));
    EXPECT_FALSE(gstStateCodeOf("maharashtra").has_value());
}

// stateOf gives a state only for a GSTIN that passes validation after trimming. A wrong check
// character, a truncated text, an empty string or an absent value all give none.
TEST(GstinValidator, TheStateOfAValidGstinIsTheStateOfItsCode)
{
    const struct {
        std::optional<QString> gstin;
        std::optional<QString> state;
    } cases[] = {
        {QStringLiteral("27AAACR4837R1ZP"), QStringLiteral("Maharashtra")},
        {QStringLiteral(" 29AAACR4837R1ZL "), QStringLiteral("Karnataka")},
        {QStringLiteral("08AAACR4837R1ZP"), QStringLiteral("Rajasthan")},
        {QStringLiteral("27AAACR4837R1ZQ"), std::nullopt}, // wrong check character: no state on a guess
        {QStringLiteral("27AAACR4837"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GstinValidator::stateOf(c.gstin), c.state) << c.gstin.value_or("none").toStdString();
}
