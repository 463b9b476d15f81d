// Bill number proposals: firm prefix, financial-year code and the next number after the latest,
// across financial years and for digit runs of any length.
#include <QDateTime>

#include <gtest/gtest.h>

#include "core/utils/bill_number_util.h"

// Each case pairs an optional firm name with its expected prefix. Absent, empty and blank-only
// names all give the same default, "QU". Otherwise the blanks around the name are trimmed and its
// first two characters upper-cased, so "  shree traders  " gives "SH". A one-letter name gives one
// letter, and a leading digit is kept as it is.
TEST(BillNumberUtil, FirmPrefix)
{
    struct Case {
        std::optional<QString> name;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "QU"},
        {QString(), "QU"},
        {QString("   \t "), "QU"},
        {QString("  shree traders  "), "SH"},
        {QString("a"), "A"},
        {QString("Quillora Stores"), "QU"},
        {QString("9to5 Mart"), "9T"},
    };
    // An absent name is streamed as "<absent>", because dereferencing an empty optional is not
    // allowed.
    for (const Case& c : cases)
        EXPECT_EQ(BillNumberUtil::getFirmPrefix(c.name), c.expected)
            << (c.name ? c.name->toStdString() : "<absent>");

    // A character outside the Basic Multilingual Plane stays whole: two characters, three units.
    const QString emojiName = QString::fromUtf8("\xF0\x9F\x8C\xBF" "ab");
    // The prefix counts characters, not UTF-16 units, so the surrogate pair stays whole and only
    // the ASCII letter after it is upper-cased.
    EXPECT_EQ(BillNumberUtil::getFirmPrefix(emojiName), QString::fromUtf8("\xF0\x9F\x8C\xBF" "A"));
}

// Financial years start on 1 April and are written as the two-digit start year followed by the
// two-digit end year. So 1 April 2025 gives "2526", and 31 March 2026 still gives "2526". The 1999
// and 2000 cases show the century wrap, "9900". The time 23:59 checks that a late hour does not
// move the date into the next day.
TEST(BillNumberUtil, AccountingYearStartsOnTheFirstOfApril)
{
    struct Case {
        QDate date;
        const char* expected;
    };
    const Case cases[] = {
        {QDate(2025, 4, 1), "2526"},  {QDate(2026, 3, 31), "2526"}, {QDate(2026, 4, 1), "2627"},
        {QDate(1999, 5, 1), "9900"},  {QDate(2000, 1, 15), "9900"}, {QDate(2025, 12, 31), "2526"},
        {QDate(2030, 3, 1), "2930"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BillNumberUtil::getAccountingYear(QDateTime(c.date, QTime(23, 59), Qt::LocalTime)),
                  c.expected)
            << c.date.toString(Qt::ISODate).toStdString();
}

// When a latest number exists, its trailing ASCII digit run is incremented at the same width:
// "009" becomes "010", and the run grows only on a full carry, so "099" becomes "100". With no
// latest number or an empty one, the result is prefix/year/1. A latest number with no trailing
// digits gets "/1" appended. The prefix and year passed in never reach the result while a latest
// number exists, so "QU/2425/57" continues as "QU/2425/58" even under year "2526".
TEST(BillNumberUtil, NextNumberContinuesTheLatestNumber)
{
    struct Case {
        std::optional<QString> latest;
        const char* prefix;
        const char* year;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "QU", "2526", "QU/2526/1"},
        {QString(""), "CN", "2627", "CN/2627/1"},
        {QString("CN/2526/9"), "CN", "2526", "CN/2526/10"},
        {QString("QU/2526/009"), "QU", "2526", "QU/2526/010"},
        {QString("QU/2526/099"), "QU", "2526", "QU/2526/100"},
        // A latest bill from an earlier financial year keeps its sequence.
        {QString("QU/2425/57"), "QU", "2526", "QU/2425/58"},
        {QString("INV-A"), "QU", "2526", "INV-A/1"},
        {QString("INV-99"), "QU", "2526", "INV-100"},
        {QString("7"), "QU", "2526", "8"},
        {QString("A1B2"), "QU", "2526", "A1B3"},
        {QString("SH/2526/9223372036854775806"), "SH", "2526", "SH/2526/9223372036854775807"},
        {QString("0000000000000000000000041"), "QU", "2526", "0000000000000000000000042"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BillNumberUtil::generateNextBillNumber(c.latest, c.prefix, c.year), c.expected)
            << (c.latest ? c.latest->toStdString() : "<absent>");
}

// The first input ends in 9223372036854775807, the largest qint64, and the expected result is one
// more. The last two cases carry through a run of nines and through a thirty-digit run, so the
// increment works past any 64-bit limit.
TEST(BillNumberUtil, LongDigitRunsCarryAndGrowInsteadOfFailing)
{
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(QString("QU/2526/9223372036854775807"), "QU",
                                                     "2526"),
              "QU/2526/9223372036854775808");
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(QString("B/99999999999999999999999"), "QU", "2526"),
              "B/100000000000000000000000");
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(QString("B-123456789012345678901234567899"),
                                                     "QU", "2526"),
              "B-123456789012345678901234567900");
}

// Only '0' to '9' count as the trailing run. A final Arabic-Indic or Devanagari digit leaves no
// run, so "/1" is appended to the whole text.
TEST(BillNumberUtil, OnlyAsciiDigitsFormTheSequence)
{
    // Arabic-Indic and Devanagari digits are not part of the trailing run.
    const QString arabicIndic = QString::fromUtf8("QU/2526/\xD9\xA3");  // U+0663
    const QString devanagari = QString::fromUtf8("12\xE0\xA5\xAA");    // "12" + U+096A
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(arabicIndic, "QU", "2526"), arabicIndic + "/1");
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(devanagari, "QU", "2526"), devanagari + "/1");
    // A Devanagari digit comes before the ASCII "19". The run stops there, so "19" becomes "20"
    // and the leading character is unchanged.
    const QString mixed = QString::fromUtf8("\xE0\xA5\xAA") + "19";
    EXPECT_EQ(BillNumberUtil::generateNextBillNumber(mixed, "QU", "2526"),
              QString::fromUtf8("\xE0\xA5\xAA") + "20");
}
