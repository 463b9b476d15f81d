// Value helpers for a record's toMap, so every record writes the same row shapes: nothing as
// null, whole numbers as 64-bit integers, reals as doubles, flags as the integer 1 or 0 and
// dates through the date codec.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

#include "core/utils/date_codec.h"

class RowWriter {
public:
    static QVariant nullable(const std::optional<QString>& v)
    {
        return v ? QVariant(*v) : QVariant();
    }
    static QVariant nullable(const std::optional<qint64>& v)
    {
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    static QVariant nullable(const std::optional<double>& v)
    {
        return v ? QVariant(*v) : QVariant();
    }
    static QVariant whole(qint64 v) { return QVariant(qlonglong(v)); }
    static QVariant flag(bool v) { return QVariant(qlonglong(v ? 1 : 0)); }
    // An invalid date-time is written as null rather than as text that no reader could decode.
    static QVariant date(const QDateTime& v)
    {
        return v.isValid() ? QVariant(DateCodec::encode(v)) : QVariant();
    }
    static QVariant date(const std::optional<QDateTime>& v) { return v ? date(*v) : QVariant(); }
};
