// One connection to an SQLite file through SQLite's C API: statements with bound values only, rows
// as QVariantMap (INTEGER stays qint64, REAL stays double, TEXT is QString, NULL is an invalid
// QVariant), prepared statements kept for reuse. Every SQLite failure is thrown as AppException
// carrying SQLite's message and result code. DatabaseHelper owns the one connection of the
// process; nothing else in the application issues SQL.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

#include "core/utils/app_exception.h"
#include "wal_checkpointer.h"

struct sqlite3;
struct sqlite3_stmt;

// One row of forEachRow, read in place: no map, no copy unless asked for. Valid only during
// the call that hands it over.
class SqliteRow {
public:
    explicit SqliteRow(sqlite3_stmt* stmt) : _stmt(stmt) {}
    bool isNull(int column) const;
    // The value as a double: NULL, and text that is no number, give 0.
    double real(int column) const;
    // The UTF-8 bytes of the value as text (empty for NULL).
    QByteArrayView text(int column) const;
    // The value as a QString, as query() reads it: a null QString for NULL.
    QString string(int column) const;

private:
    sqlite3_stmt* _stmt;
};

// The texts of one result column while they are few: a column of few distinct values (a kind, a
// status, the business id) hands every row one shared QString instead of a new copy of the same
// text, which also saves freeing it again with the rows. A column whose first texts all differ
// (an id, a date) stops being looked at.
class ColumnTexts {
public:
    QString value(QByteArrayView text);
    // The value of a column of a row read by forEachRow; a null QString for NULL.
    QString value(const SqliteRow& row, int column);

private:
    static constexpr int kKept = 8;
    QByteArray _bytes[kKept];
    QString _texts[kKept];
    int _count = 0;
    bool _many = false;
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (or creates) the file. Throws AppException when SQLite cannot open it.
    void open(const QString& path);
    void close() noexcept;
    // For the writing connection of a file in write-ahead-log mode: its commits no longer copy the
    // log back into the file; a thread of its own does that once the log holds `pages` pages
    // (see WalCheckpointer). Until close().
    void checkpointInBackground(int pages);

    bool isOpen() const { return _db != nullptr; }
    QString path() const { return _path; }

    // Runs a statement with its values bound in order; returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& args = {});
    // Runs a query; one map per row, keyed by result column name (a later column of the same name
    // wins, so "SELECT p.*, <expr> AS x" hands back the computed x).
    QList<QVariantMap> query(const QString& sql, const QVariantList& args = {});
    std::optional<QVariantMap> queryFirst(const QString& sql, const QVariantList& args = {});
    // Hands every row to `visit` as it is stepped: for reads of many rows that are summed or
    // grouped on the way, where a map per row would cost more than the read itself.
    void forEachRow(const QString& sql, const QVariantList& args, const std::function<void(const SqliteRow&)>& visit);
    // The first column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& args = {});

    // Bulk writes: a cached statement run once per row, each value bound straight from the
    // caller's QVariant (no list of values is built). bind() takes placeholders from 1; run()
    // steps the statement to its end and resets it, also when it fails.
    sqlite3_stmt* prepareCached(const QString& sql) { return prepare(sql); }
    void bind(sqlite3_stmt* stmt, int index, const QVariant& value);
    void run(sqlite3_stmt* stmt);
    // The same for a statement that answers (INSERT ... RETURNING): the first column of its first
    // row, or an invalid QVariant when there is none.
    QVariant scalar(sqlite3_stmt* stmt);

    qint64 lastInsertRowId() const;
    bool inTransaction() const;

    // A transaction of this connection (SqliteTransaction uses these). While one is under way the
    // background checkpointer, if any, makes no pass that needs the writer held off.
    void beginTransaction(bool exclusive);
    // The same, unless the checkpointer's second pass holds the writer off just now: then nothing
    // is begun and it answers false at once instead of waiting for the pass to end.
    bool beginTransactionIfFree(bool exclusive);
    void commitTransaction();
    void rollbackTransaction() noexcept;

    // While writes are refused, every statement of this connection that would write fails with
    // `why` (SQLite's query_only, so no path can miss it), and a transaction is refused before it
    // begins, so none waits on the lock of the connection that writes meanwhile. Reads go on.
    void refuseWrites(const AppException& why);
    void allowWrites();

    int userVersion();
    void setUserVersion(int version);
    // The column names of a table as the file has them ("PRAGMA table_info"); empty when the table
    // does not exist.
    QStringList tableColumns(const QString& table);

    // Throws the connection's current error as AppException with SQLite's message and code.
    [[noreturn]] void throwError(int code) const;

    // What the statements of this connection change, as SQLite's update, commit and rollback hooks
    // tell it: `row` with the table's name for every row inserted, updated or deleted, `commit` as a
    // transaction commits and `rollback` as one is rolled back. They are called from inside a
    // statement: they must not use the connection, and must not throw. Until close() or the next
    // call.
    struct ChangeHooks {
        std::function<void(const char* table)> row;
        std::function<void()> commit;
        std::function<void()> rollback;
    };
    void setChangeHooks(ChangeHooks hooks);

private:
    friend class SqliteConnectionProbe; // tests hold the writer off as the checkpointer does
    bool begin(bool exclusive, bool waitForTurn);
    sqlite3_stmt* prepare(const QString& sql);
    void bindAll(sqlite3_stmt* stmt, const QVariantList& args);
    void finalizeAll() noexcept;
    void releaseTurn() noexcept;

    sqlite3* _db = nullptr;
    QString _path;
    std::unique_ptr<WalCheckpointer> _checkpointer;
    bool _holdsTurn = false; // this connection's transaction holds the checkpointer's writer turn
    std::unique_ptr<ChangeHooks> _changeHooks;
    std::optional<AppException> _refusal; // why writes are refused; none while they are allowed
    QHash<QString, sqlite3_stmt*> _statements;
};
