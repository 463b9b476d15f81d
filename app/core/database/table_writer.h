// TableWriter: many rows written into one table of the store's schema through one prepared INSERT,
// for the bulk writes of a restore. The column list and each column's check are resolved once. A
// row's values are taken by reference from the caller's map, never copied; values that the
// caller sets, or that stand in for an absent key, go into the same slots. A key that is no
// column of the table is dropped with a log line, unless the caller names it as one to drop
// silently (a field that only the cloud has). A column whose key is absent takes the default that
// the store file declares for it, so a row is stored exactly as an INSERT naming only its present
// keys would store it.
//
// Every value of every row passes RowCheck before anything of the row is written, as every other
// write of the store does (_checkAndBind is the one place for it), and a NULL where the file's
// column takes none fails with SQLite's own words, before the row reaches the table.
//
// The caller's map must stay alive and unchanged from begin() until write() returns.
#pragma once

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <vector>

#include "row_check.h"
#include "sqlite_connection.h"

class TableWriter {
public:
    // What the store file declares of a table's columns: the default of each column that has one
    // (a column without one takes NULL), and the columns that take no NULL and have no default.
    struct FileColumns {
        QHash<QString, QVariant> defaults;
        QSet<QString> required;
    };

    // target: the table to write ("items", or a table of another file); replace: INSERT OR
    // REPLACE; filledLater: required columns whose NULL a later step fills in, left unchecked.
    TableWriter(SqliteConnection& db, const QString& table, const QString& target, const FileColumns& file, bool replace,
                const QStringList& droppedSilently = {}, const QStringList& filledLater = {});
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    const QString& table() const { return _table; }
    // The slot of a column of the schema; -1 for none.
    int column(const QString& name) const { return _columnIndex.value(name, -1); }

    // Starts the next row from the caller's map.
    void begin(const QVariantMap& row);
    // A key counts as absent when it is missing or holds null.
    bool absent(int column) const;
    // The row's value of the column (an invalid QVariant when the key is missing).
    const QVariant& value(int column) const;
    void set(int column, QVariant value);
    void setWhenAbsent(int column, const QVariant& value)
    {
        if (absent(column)) set(column, value);
    }
    // Checks the row and writes it; a value its column cannot take fails with AppException and
    // writes nothing.
    void write();

private:
    void _checkAndBind();

    SqliteConnection& _db;
    QString _table;
    QStringList _columns;                  // in the schema's order; placeholder i + 1 is column i
    QHash<QString, int> _columnIndex;
    QList<std::pair<QString, int>> _sorted; // the columns in key order, for the walk over a row
    QList<QVariant> _defaults;              // per column
    QList<RowCheck::Column> _checks;        // per column
    QList<bool> _required;                  // per column
    QStringList _droppedSilently;
    sqlite3_stmt* _statement = nullptr;
    std::vector<const QVariant*> _slots;    // per column: the row's value, or null when missing
    std::vector<QVariant> _set;             // values set by the caller, which _slots point at
};
