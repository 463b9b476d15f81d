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

// A record looked for among rows as they are read, on the store reader, and taken up when the rows
// are handed over: a pane follows its record after a reload without a walk over every row on the
// UI thread.
template <typename Record>
struct Found {
    std::optional<QString> id; // the id looked for, none when nothing was
    std::optional<Record> record; // its record among the rows read, none when it is gone
};

template <typename Record>
Found<Record> lookFor(const QList<QVariantMap>& rows, const std::optional<QString>& id)
{
    return {id, id ? find<Record>(rows, *id) : std::nullopt};
}

// The stored record of `current` after a reload: the one found with the rows, or, when another
// record was chosen while they were read, the rows are searched for that one.
template <typename Record>
std::optional<Record> follow(const Found<Record>& found, const QList<QVariantMap>& rows, const Record& current)
{
    if (found.id == current.id) return found.record;
    return find<Record>(rows, current.id);
}

} // namespace RowsById
