// Finding a record again among freshly read rows, by its id: a pane that shows one record of a
// list takes the stored one after every reload instead of keeping a stale copy.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace RowsById {

// The row whose "id" is `id`, made into a Record with its fromMap; none when no row has it.
template <typename Record>
std::optional<Record> find(const QList<QVariantMap>& rows, const QString& id)
{
    const auto it = std::find_if(rows.cbegin(), rows.cend(),
                                 [&](const QVariantMap& row) { return row.value(QStringLiteral("id")).toString() == id; });
    if (it == rows.cend()) return std::nullopt;
    return Record::fromMap(*it);
}

} // namespace RowsById
