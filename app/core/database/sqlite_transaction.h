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
        _connection.beginTransaction(mode == Mode::Exclusive);
    }
    ~SqliteTransaction()
    {
        if (!_done) _connection.rollbackTransaction();
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit()
    {
        _connection.commitTransaction();
        _done = true;
    }

private:
    SqliteConnection& _connection;
    bool _done = false;
};
