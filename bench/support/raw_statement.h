// One statement stepped through SQLite's C API with every column of every row read and nothing
// built: the floor a screen's read is measured against. The connection is opened as the store
// reader opens its own (a read-only one reads a file in write-ahead-log mode slower), with an
// optional pragma (a memory map, say) on top.
#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include "core/utils/vector_registers.h"

class RawStatement {
public:
    RawStatement(const QString& path, const QString& sql, const char* pragma = nullptr)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(_db, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        if (pragma) sqlite3_exec(_db, pragma, nullptr, nullptr, nullptr);
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(_db, text.constData(), int(text.size()), &_statement, nullptr);
    }
    ~RawStatement()
    {
        sqlite3_finalize(_statement);
        sqlite3_close(_db);
    }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // Steps it to its end with `text` bound to its one value; what the columns held, summed, so
    // that nothing is left unread.
    qint64 step(const QByteArray& text)
    {
        sqlite3_bind_text(_statement, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        qint64 touched = 0;
        for (;;) {
            clearVectorUpperHalves(); // as the program's connection does before every step
            if (sqlite3_step(_statement) != SQLITE_ROW) break;
            for (int c = 0, n = sqlite3_column_count(_statement); c < n; ++c) {
                switch (sqlite3_column_type(_statement, c)) {
                case SQLITE_INTEGER: touched += sqlite3_column_int64(_statement, c); break;
                case SQLITE_FLOAT: touched += qint64(sqlite3_column_double(_statement, c)); break;
                case SQLITE_TEXT: touched += sqlite3_column_bytes(_statement, c); break;
                default: break;
                }
            }
        }
        sqlite3_reset(_statement);
        return touched;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
};
