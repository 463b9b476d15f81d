// The tables of the local store at schema version 42: the CREATE TABLE statements a new file
// receives, in the order they run, and each table's column list. These lists are the only source
// of column names for SQL that is built from row maps, so nothing a caller puts in a map can
// become part of a statement's text.
#pragma once

#include <QString>
#include <QStringList>

class DatabaseSchema {
public:
    static constexpr int kVersion = 42;

    // The nine tables in creation order.
    static const QStringList& tables();

    // The CREATE TABLE statement of a table of version 42.
    static QString createStatement(const QString& table);

    // The columns of a table of version 42, in the order of a new file; empty for an unknown table.
    static const QStringList& columns(const QString& table);

    static bool hasColumn(const QString& table, const QString& column);

    // The declared type of a column of version 42 ("TEXT", "REAL" or "INTEGER"); empty for a
    // column the table does not have.
    static QString columnType(const QString& table, const QString& column);
};
