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
    // time first. An invalid date-time gives a null text.
    static QString encode(const QDateTime& value);

    // Accepts a date alone ("2025-04-01", local midnight) or a date with a time ("T" or one blank
    // between them), minutes, optional seconds and an optional fraction of any length (kept to
    // the millisecond, further digits dropped). Text without a zone is local time; a trailing "Z"
    // or "+hh:mm" / "+hhmm" / "+hh" offset is honoured and the result converted to local time.
    // Anything else, or a date or time that does not exist on the calendar, gives nothing.
    static std::optional<QDateTime> decode(const QString& text);

    // decode() for a row value: a value that is not text gives nothing.
    static std::optional<QDateTime> decode(const QVariant& value);
};
