// The one date codec of the program: how a date-time becomes stored text and back.
//
// Stored dates are ISO 8601 extended form in local time with milliseconds and no zone
// ("2025-04-01T09:30:00.000"). Every stored date has this one shape, so text order equals time
// order and the queries filter and sort dates as plain text.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class DateCodec {
public:
    // Local time, "yyyy-MM-ddTHH:mm:ss.zzz". A date-time in another zone is converted to local
    // time first. An invalid date-time, or one whose local time falls outside the years 1 to
    // 9999 (which the stored form cannot write: "-0001-12-31T...", "10000-01-01T..."), gives a
    // null text.
    static QString encode(const QDateTime& value);

    // Whether the local time of the date-time falls in the years 1 to 9999, so that its stored
    // form reads back.
    static bool inRange(const QDateTime& value);

    // Accepts a date alone ("2025-04-01", local midnight) or a date with a time ("T" or one blank
    // between them), minutes, optional seconds and an optional fraction of any length (kept to
    // the millisecond, further digits dropped). Text without a zone is local time; a trailing "Z"
    // or "+hh:mm" / "+hhmm" / "+hh" offset is honoured and the result converted to local time.
    // Anything else, a date or time that does not exist on the calendar, or a date-time whose
    // local time falls outside the years 1 to 9999 ("0001-01-01T01:01:01+18:00"), gives nothing.
    static std::optional<QDateTime> decode(const QString& text);
    // Text in the accepted form naming a date-time whose local time falls outside the years 1 to
    // 9999: the one reason decode() refuses it.
    static bool isOutOfRange(const QString& text);

    // decode() for a row value: a value that is not text gives nothing.
    static std::optional<QDateTime> decode(const QVariant& value);

private:
    static std::optional<QDateTime> _read(const QString& text); // decode() without the years' bound
};
