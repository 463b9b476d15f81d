// Helpers shared by the record tests: minimal valid rows and row edits.
#pragma once

#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace RecordRows {

// The row with `key` set to `value`, or with `key` removed when `value` is nothing.
inline QVariantMap with(QVariantMap row, const QString& key, const std::optional<QVariant>& value)
{
    if (value) row.insert(key, *value);
    else row.remove(key);
    return row;
}

inline QStringList sorted(QStringList keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace RecordRows
