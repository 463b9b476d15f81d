// Date codec; see date_codec.h for the stored form.
#include "core/utils/date_codec.h"

#include <QRegularExpression>
#include <QTimeZone>

QString DateCodec::encode(const QDateTime& value)
{
    if (!value.isValid() || !inRange(value)) return {};
    // QDateTime holds milliseconds only, so the microsecond digits that the stored form allows
    // are never needed: they are written only when not zero.
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

bool DateCodec::inRange(const QDateTime& value)
{
    if (!value.isValid()) return false;
    const int year = value.toLocalTime().date().year();
    return year >= 1 && year <= 9999;
}

std::optional<QDateTime> DateCodec::decode(const QString& text)
{
    // A date moved across year 1 or 9999 by its zone would be written back in a form that no
    // reader takes, so it is refused where it enters.
    const std::optional<QDateTime> read = _read(text);
    if (!read || !inRange(*read)) return std::nullopt;
    return read;
}

bool DateCodec::isOutOfRange(const QString& text)
{
    const std::optional<QDateTime> read = _read(text);
    return read && !inRange(*read);
}

std::optional<QDateTime> DateCodec::_read(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((\d{4})-(\d{2})-(\d{2}))"
        R"((?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)"
        R"((Z|[+-]\d{2}(?::?\d{2})?)?)?)")));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;

    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        int ms = 0;
        if (m.hasCaptured(7)) ms = (m.captured(7) + QStringLiteral("00")).left(3).toInt();
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, ms);
        if (!time.isValid()) return std::nullopt;
    }

    if (!m.hasCaptured(8)) {
        const QDateTime local(date, time, Qt::LocalTime);
        if (!local.isValid()) return std::nullopt; // a local time skipped by a clock change
        return local;
    }
    const QString zone = m.captured(8);
    if (zone == QLatin1String("Z")) return QDateTime(date, time, Qt::UTC).toLocalTime();
    const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
    const QString digits = zone.mid(1).remove(QLatin1Char(':'));
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
    if (hours > 23 || minutes > 59) return std::nullopt;
    return QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60))
        .toLocalTime();
}

std::optional<QDateTime> DateCodec::decode(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return decode(value.toString());
}
