// Reading the values a write needs from a caller's row map, strictly: a number must be stored as
// a number (an integer or a real, never text), an id as text. A wrong type fails the write with
// AppException before anything is written.
#pragma once

#include <QString>
#include <QVariantMap>

#include "core/utils/app_exception.h"

class RowValues {
public:
    static bool isNumber(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Double: case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }

    static double number(const QVariantMap& row, const QString& key)
    {
        const QVariant v = row.value(key);
        if (!isNumber(v)) throw AppException(QStringLiteral("%1 is not a number").arg(key));
        return v.toDouble();
    }

    static QString text(const QVariantMap& row, const QString& key)
    {
        const QVariant v = row.value(key);
        if (v.typeId() != QMetaType::QString) throw AppException(QStringLiteral("%1 is not a text").arg(key));
        return v.toString();
    }
};
