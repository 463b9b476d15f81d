// A scoped SQLite transaction: begun in the constructor, committed by commit(), rolled back when
// it leaves scope without a commit (an exception on the way out included). It cannot be copied
// and its destructor never throws.
#pragma once

#include <QDebug>

#include "core/utils/app_exception.h"
#include "sqlite_connection.h"

class SqliteTransaction {
public:
    enum class Mode { Immediate, Exclusive };

    explicit SqliteTransaction(SqliteConnection& connection, Mode mode = Mode::Immediate)
        : _connection(connection)
    {
        _connection.beginTransaction(mode == Mode::Exclusive);
    }
    // Begun only when the store's background checkpoint does not hold the writer off just now
    // (its short second pass); otherwise nothing is begun and begun() answers false, for a caller
    // that would rather write on a later turn than wait.
    struct IfFree {};
    SqliteTransaction(SqliteConnection& connection, IfFree) : _connection(connection)
    {
        _begun = _connection.beginTransactionIfFree(false);
        _done = !_begun;
    }
    ~SqliteTransaction()
    {
        if (!_done) _connection.rollbackTransaction();
    }
    bool begun() const { return _begun; }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit()
    {
        _connection.commitTransaction();
        _done = true;
    }

private:
    SqliteConnection& _connection;
    bool _begun = true;
    bool _done = false;
};

// A scoped read snapshot: reads that must agree with each other see one state of the file. A
// deferred transaction is begun in the constructor (the first read fixes the snapshot) and ended
// when it leaves scope; when the connection is inside a transaction already, none is begun and
// the reads share that one. Its destructor never throws (a failure to end is logged).
class SqliteReadSnapshot {
public:
    explicit SqliteReadSnapshot(SqliteConnection& connection) : _connection(connection), _own(!connection.inTransaction())
    {
        if (_own) _connection.execute(QStringLiteral("BEGIN DEFERRED"));
    }
    ~SqliteReadSnapshot()
    {
        if (!_own) return;
        try {
            _connection.execute(QStringLiteral("COMMIT"));
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not end a read: ") + e.message();
            _connection.rollbackTransaction();
        }
    }
    SqliteReadSnapshot(const SqliteReadSnapshot&) = delete;
    SqliteReadSnapshot& operator=(const SqliteReadSnapshot&) = delete;

private:
    SqliteConnection& _connection;
    const bool _own;
};
