// The date codec: the one stored form of dates, what it accepts back, and that stored text
// orders like time.
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "core/utils/date_codec.h"

namespace {
// Builds a local-time QDateTime. Omitted parts are zero, so local(2025, 4, 1) is midnight.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}
} // namespace

// The stored form is the local date and time to milliseconds, with no zone, and the year is padded
// to four digits, so year 999 is written "0999". An invalid QDateTime encodes to a null QString.
TEST(DateCodec, EncodesLocalTimeWithMillisecondsAndNoZone)
{
    EXPECT_EQ(DateCodec::encode(local(2025, 4, 1, 9, 30)), "2025-04-01T09:30:00.000");
    EXPECT_EQ(DateCodec::encode(local(2026, 12, 31, 23, 59, 59, 7)), "2026-12-31T23:59:59.007");
    EXPECT_EQ(DateCodec::encode(local(999, 1, 2)), "0999-01-02T00:00:00.000");
    // Another zone is written as the same instant in local time (tests run in Asia/Kolkata).
    const QDateTime utc(QDate(2025, 4, 1), QTime(4, 0), Qt::UTC);
    // 04:00 UTC is 09:30 in the test zone, and its encoding equals that of its local conversion,
    // with no "Z" suffix.
    EXPECT_EQ(DateCodec::encode(utc), DateCodec::encode(utc.toLocalTime()));
    EXPECT_FALSE(DateCodec::encode(utc).contains('Z'));
    EXPECT_TRUE(DateCodec::encode(QDateTime()).isNull());
}

TEST(DateCodec, DecodesTheFormsItAccepts)
{
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // All four zoned cases below name the instant 04:00 UTC. Decoding converts each to local time,
    // 09:30 in the test zone, so each one equals this value.
    const QDateTime utc0400 = QDateTime(QDate(2025, 4, 1), QTime(4, 0), Qt::UTC).toLocalTime();
    // Accepted forms include a date alone, meaning midnight; "T" or a blank before the time; a
    // time without seconds; and fractions of one to six digits, of which only milliseconds are
    // kept. So ".5" is 500 ms and ".123456" is 123 ms. Offsets may be written "Z", "+05:30",
    // "+0200" or "-05".
    const Case cases[] = {
        {"2025-04-01", local(2025, 4, 1)},
        {"2025-04-01T09:30:00.000", local(2025, 4, 1, 9, 30)},
        {"2025-04-01T09:30", local(2025, 4, 1, 9, 30)},
        {"2025-04-01 09:30:15", local(2025, 4, 1, 9, 30, 15)},
        {"2025-04-01T09:30:00.5", local(2025, 4, 1, 9, 30, 0, 500)},
        {"2025-04-01T09:30:00.123456", local(2025, 4, 1, 9, 30, 0, 123)},
        {"2025-04-01T04:00:00.000Z", utc0400},
        {"2025-04-01T09:30:00+05:30", utc0400},
        {"2025-04-01T06:00:00+0200", utc0400},
        {"2025-03-31T23:00:00-05", utc0400},
    };
    for (const Case& c : cases) {
        const auto decoded = DateCodec::decode(QString::fromLatin1(c.text));
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.expected) << c.text;
        // Whatever zone the text carried, the decoded value is always in local time.
        EXPECT_EQ(decoded->timeSpec(), Qt::LocalTime) << c.text;
    }
}

TEST(DateCodec, RefusesTextThatIsNotADate)
{
    // Refused: unpadded or reordered dates, impossible days and months, hour 25 or minute 60,
    // trailing text, a "T" or a zone with no time after it, an offset beyond 24 hours, and words.
    for (const char* text : {"", "2025-4-1", "01-04-2025", "2025-02-30", "2025-13-01",
                             "2025-04-01T25:00", "2025-04-01T09:60", "2025-04-01T09:30:00.000 x",
                             "2025-04-01T", "2025-04-01Z", "2025-04-01T09:30+25:00", "yesterday"})
        EXPECT_FALSE(DateCodec::decode(QString::fromLatin1(text)).has_value()) << text;
    // Only string variants are read. A number, such as epoch milliseconds, and a null QVariant
    // both give no value.
    EXPECT_FALSE(DateCodec::decode(QVariant(qlonglong(1743479400000))).has_value());
    EXPECT_FALSE(DateCodec::decode(QVariant()).has_value());
    EXPECT_TRUE(DateCodec::decode(QVariant(QStringLiteral("2025-04-01"))).has_value());
}

TEST(DateCodec, StoredTextOrdersLikeTimeAndRoundTrips)
{
    const QDateTime times[] = {local(2024, 12, 31, 23, 59, 59, 999), local(2025, 1, 1),
                               local(2025, 1, 1, 0, 0, 0, 1), local(2025, 4, 1, 9, 30),
                               local(2025, 10, 1, 9, 5)};
    // Each stored text must sort below the next one's. This lets stored dates be compared as plain
    // strings across the year, month and millisecond boundaries chosen here.
    for (size_t i = 0; i + 1 < std::size(times); ++i)
        EXPECT_LT(DateCodec::encode(times[i]), DateCodec::encode(times[i + 1])) << i;
    // Encoding and then decoding gives back an equal QDateTime for each time.
    for (const QDateTime& t : times) EXPECT_EQ(DateCodec::decode(DateCodec::encode(t)), t);
}

// Every stored date reads back: a date whose local time falls outside the years 1 to 9999 has no
// stored form ("-0001-12-31T..." and "10000-01-01T..." are not dates to the reader), so it is
// neither read nor written (tests run in Asia/Kolkata).
TEST(DateCodec, OnlyLocalTimesInTheYears1To9999AreDates)
{
    // Each of these instants falls outside years 1 to 9999 in local time. For example,
    // 9999-12-31T23:59:00Z is 05:29 on 1 January 10000 at +05:30, so decode refuses it.
    for (const char* text : {"0001-01-01T01:01:01+18:00", "0001-01-01T00:00:00+06:00", "9999-12-31T23:00:00-12:00",
             "9999-12-31T23:59:00Z"})
        EXPECT_FALSE(DateCodec::decode(QString::fromLatin1(text)).has_value()) << text;
    // These lie just inside the range: for example, noon UTC on 31 December 9999 is still that
    // evening in local time. Each one decodes, and its encoding decodes back to the same value.
    for (const char* text : {"0001-01-01T00:00:00.000", "0001-01-01T00:00:00Z", "9999-12-31T23:59:59.999",
             "9999-12-31T12:00:00Z"}) {
        const std::optional<QDateTime> decoded = DateCodec::decode(QString::fromLatin1(text));
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(DateCodec::decode(DateCodec::encode(*decoded)), decoded) << "reads back: " << text;
    }
    // One day after 23:00 on 31 December 9999 is in year 10000, so encode returns null rather than
    // a text the reader would refuse.
    EXPECT_TRUE(DateCodec::encode(local(9999, 12, 31, 23).addDays(1)).isNull());
    EXPECT_TRUE(DateCodec::encode(QDateTime(QDate(1, 1, 1), QTime(1, 1, 1), Qt::OffsetFromUTC, 18 * 3600)).isNull());
    // isOutOfRange is true for a well-formed date whose local time leaves the range. Unreadable
    // text and an in-range date both give false.
    EXPECT_TRUE(DateCodec::isOutOfRange(QStringLiteral("0001-01-01T01:01:01+18:00")));
    EXPECT_FALSE(DateCodec::isOutOfRange(QStringLiteral("yesterday")));
    EXPECT_FALSE(DateCodec::isOutOfRange(QStringLiteral("2026-03-01")));
}
