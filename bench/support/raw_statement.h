// SQL (one or more statements) stepped through SQLite's C API on a connection of its own, every
// column of every row read and nothing built: the least that any program computing the same rows
// spends, the floor a report or a screen's read is measured against.
//
// The connection is opened as the store reader opens its own (read-write, then query_only): a
// connection opened read-only reads a WAL store noticeably slower, which made the statement look
// slower than the program's read could be. An optional pragma (a memory map, say) comes on top.
#pragma once

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

#include "core/utils/vector_registers.h"

class RawSql {
public:
    RawSql(const QString& path, const QString& sql, const char* pragma = nullptr)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(_db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        if (pragma) sqlite3_exec(_db, pragma, nullptr, nullptr, nullptr);
        _text = sql.toUtf8();
        const char* at = _text.constData();
        while (at && *at) {
            sqlite3_stmt* statement = nullptr;
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(_db, at, -1, &statement, &tail) != SQLITE_OK) {
                _failed = true;
                break;
            }
            if (statement) _statements.push_back(statement);
            at = tail;
        }
    }
    ~RawSql()
    {
        for (sqlite3_stmt* statement : _statements) sqlite3_finalize(statement);
        sqlite3_close(_db);
    }
    RawSql(const RawSql&) = delete;
    RawSql& operator=(const RawSql&) = delete;

    bool failed() const { return _failed || _statements.empty(); }
    // The rows stepped; every value is read as its type. A statement that takes a value is given
    // `bound` (the business, say) as its first.
    qint64 run(const QByteArray& bound = {})
    {
        qint64 rows = 0, touched = 0;
        for (sqlite3_stmt* statement : _statements) {
            if (sqlite3_bind_parameter_count(statement) > 0)
                sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_STATIC);
            for (;;) {
                clearVectorUpperHalves(); // as the program's connection does before every step
                if (sqlite3_step(statement) != SQLITE_ROW) break;
                ++rows;
                for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c) {
                    switch (sqlite3_column_type(statement, c)) {
                    case SQLITE_INTEGER: touched += sqlite3_column_int64(statement, c); break;
                    case SQLITE_FLOAT: touched += qint64(sqlite3_column_double(statement, c)); break;
                    case SQLITE_TEXT:
                        touched += sqlite3_column_bytes(statement, c) + (sqlite3_column_text(statement, c) ? 1 : 0);
                        break;
                    default: break;
                    }
                }
            }
            sqlite3_reset(statement);
        }
        benchmark::DoNotOptimize(touched);
        return rows;
    }

private:
    sqlite3* _db = nullptr;
    QByteArray _text;
    std::vector<sqlite3_stmt*> _statements;
    bool _failed = false;
};
