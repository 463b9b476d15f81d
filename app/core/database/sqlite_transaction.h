// A scoped SQLite transaction: begun in the constructor, committed by commit(), rolled back when
// it leaves scope without a commit (an exception on the way out included). It cannot be copied
// and its destructor never throws.
#pragma once

#include "sqlite_connection.h"

class SqliteTransaction {
public:
    enum class Mode { Immediate, Exclusive };

    explicit SqliteTransaction(SqliteConnection& connection, Mode mode = Mode::Immediate)
        : _connection(connection)
    {
        _connection.execute(mode == Mode::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                    : QStringLiteral("BEGIN IMMEDIATE"));
    }
    ~SqliteTransaction()
    {
        if (_done) return;
        try {
            _connection.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // SQLite may already have rolled back on its own (e.g. after SQLITE_FULL); nothing
            // more can be done here and a destructor must not throw.
        }
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit()
    {
        _connection.execute(QStringLiteral("COMMIT"));
        _done = true;
    }

private:
    SqliteConnection& _connection;
    bool _done = false;
};
