#include "table_writer.h"

#include <QDebug>

#include <algorithm>

#include "core/utils/app_exception.h"
#include "core/utils/log_text.h"
#include "database_schema.h"

namespace {

const QVariant kMissing;

} // namespace

TableWriter::TableWriter(SqliteConnection& db, const QString& table, const QString& target, const FileColumns& file,
                         bool replace, const QStringList& droppedSilently, const QStringList& filledLater)
    : _db(db), _table(table), _columns(DatabaseSchema::columns(table)), _droppedSilently(droppedSilently)
{
    QStringList marks;
    for (int i = 0; i < _columns.size(); ++i) {
        const QString& column = _columns.at(i);
        _columnIndex.insert(column, i);
        _sorted.append({column, i});
        _defaults.append(file.defaults.value(column));
        _checks.append(RowCheck::column(table, column));
        _required.append(file.required.contains(column) && !filledLater.contains(column));
        marks << QStringLiteral("?");
    }
    std::sort(_sorted.begin(), _sorted.end());
    _slots.assign(_columns.size(), nullptr);
    _set.resize(_columns.size());
    // Column names come from the schema's own list; the target is the caller's table name.
    _statement = _db.prepareCached(QStringLiteral("INSERT%1 INTO %2 (%3) VALUES (%4)")
                                       .arg(replace ? QStringLiteral(" OR REPLACE") : QString(), target,
                                            _columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

void TableWriter::begin(const QVariantMap& row)
{
    std::fill(_slots.begin(), _slots.end(), nullptr);
    // The map and the column list are both in key order: one walk over both places each value,
    // comparing each key with a column at most a few times and hashing nothing.
    auto column = _sorted.cbegin();
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        const QString& key = it.key();
        int order = 1;
        while (column != _sorted.cend()) {
            order = key.compare(column->first);
            if (order <= 0) break;
            ++column;
        }
        if (order == 0) {
            _slots[column->second] = &it.value();
            ++column;
        } else if (!_droppedSilently.contains(key)) {
            qWarning().noquote() << QStringLiteral("Dropped key %1: not a column of %2").arg(LogText::quoted(key), _table);
        }
    }
}

bool TableWriter::absent(int column) const
{
    const QVariant* v = _slots[column];
    return !v || !v->isValid() || v->isNull() || v->typeId() == QMetaType::Nullptr;
}

const QVariant& TableWriter::value(int column) const
{
    const QVariant* v = _slots[column];
    return v ? *v : kMissing;
}

void TableWriter::set(int column, QVariant value)
{
    _set[column] = std::move(value);
    _slots[column] = &_set[column];
}

void TableWriter::write()
{
    _checkAndBind();
    _db.run(_statement);
}

void TableWriter::_checkAndBind()
{
    // Every value is checked before the row is written; a missing value is reported only after
    // the values present, as the store itself would meet them.
    QString missing;
    for (int i = 0; i < _columns.size(); ++i) {
        const QVariant* v = _slots[i];
        const QVariant& value = v ? *v : _defaults.at(i);
        if (const QString why = _checks.at(i).problem(value); !why.isEmpty()) throw AppException(why);
        if (_required.at(i) && missing.isEmpty() && (!value.isValid() || value.isNull()))
            missing = QStringLiteral("NOT NULL constraint failed: %1.%2").arg(_table, _columns.at(i));
        // A date in another form is written in the store's one form (RowCheck (4)).
        if (const std::optional<QVariant> stored = _checks.at(i).stored(value))
            _db.bind(_statement, i + 1, *stored);
        else
            _db.bind(_statement, i + 1, value);
    }
    if (!missing.isEmpty()) throw AppException(missing);
}
