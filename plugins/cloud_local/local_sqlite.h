// The embedded cloud's own connection to its SQLite file, over SQLite's C API (the plug-ins do not
// link the application library and its store). Values are always bound: text, blobs, whole and
// real numbers, null. Prepared statements are kept for reuse, which a batch of many writes needs.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

class LocalSqlite {
public:
    using Row = QList<QVariant>;

    LocalSqlite() = default;
    ~LocalSqlite();
    LocalSqlite(const LocalSqlite&) = delete;
    LocalSqlite& operator=(const LocalSqlite&) = delete;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return _db != nullptr; }
    // Runs a statement; rows (if any) are appended to *rows. False on failure, see lastError.
    bool exec(const QString& sql, const QVariantList& args = {}, QList<Row>* rows = nullptr);
    // The first row of a query, or an empty row when there is none or it failed.
    Row first(const QString& sql, const QVariantList& args = {});
    QString lastError() const { return _error; }

private:
    sqlite3_stmt* prepare(const QString& sql);

    sqlite3* _db = nullptr;
    QHash<QString, sqlite3_stmt*> _statements;
    QString _error;
};
