/*
 * Wraps one SQLite connection: open makes or opens the file, exec binds positional arguments,
 * steps the statement and turns each row into variants, and first keeps only the leading row.
 * Statements are prepared once per distinct SQL text and cached in _statements until close, which
 * must finalize them before the connection itself can close. Failures leave their message in
 * _error for lastError, and a statement that has been stepped is reset so the next call finds it
 * ready.
 */
#include "local_sqlite.h"

#include <sqlite3.h>

#include "core/utils/vector_registers.h"

// Destruction goes through close, so cached statements are finalized before the handle is
// released.
LocalSqlite::~LocalSqlite() { close(); }

bool LocalSqlite::open(const QString& path)
{
    // Closing first drops any earlier connection and its cached statements, whose handles belong
    // to that connection.
    close();
    // READWRITE together with CREATE makes the file when it is missing; the handle may be set even
    // when the open fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite leaves the handle null only when it could not allocate one, hence the
        // out-of-memory text; otherwise its message is read before close frees the handle.
        _error = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("out of memory");
        close();
        return false;
    }
    // A lock held by another connection makes statements wait up to 5000 ms before failing as
    // busy, instead of failing at once.
    sqlite3_busy_timeout(_db, 5000);
    return true;
}

void LocalSqlite::close()
{
    // Statements must be finalized before sqlite3_close, which otherwise refuses to close a
    // connection that still has live statements.
    for (sqlite3_stmt* s : std::as_const(_statements)) sqlite3_finalize(s);
    _statements.clear();
    if (_db) sqlite3_close(_db);
    // Null marks the object closed, which isOpen and prepare both test.
    _db = nullptr;
}

sqlite3_stmt* LocalSqlite::prepare(const QString& sql)
{
    // The cache is keyed by the exact SQL text, so the same query written with different spacing
    // prepares and keeps a second statement.
    if (sqlite3_stmt* cached = _statements.value(sql)) {
        // Reset rewinds a statement left mid-step, and clearing the bindings stops values of the
        // previous call from filling parameters this call leaves unbound.
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // Without an open connection nothing is prepared, and the error says so instead of reading a
    // message from a null handle.
    if (!_db || sqlite3_prepare_v2(_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        _error = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("database not open");
        return nullptr;
    }
    // Only successful preparations are cached; a failing text is prepared again on every call.
    _statements.insert(sql, stmt);
    return stmt;
}

bool LocalSqlite::exec(const QString& sql, const QVariantList& args, QList<Row>* rows)
{
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt) return false;
    // SQLite parameters count from 1, so args[0] fills the first "?".
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& v = args[i];
        const int n = i + 1;
        int rc = SQLITE_OK;
        // Null is tested before the type, so a null variant of any type is stored as SQL NULL.
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because b is freed at the
                // end of this block while the statement runs later.
                rc = sqlite3_bind_blob64(stmt, n, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Whole numbers and booleans go in as 64-bit integers: true becomes 1 and false 0.
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, n, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, n, v.toDouble());
                break;
            // Every other type goes in as the UTF-8 text of its string form.
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, n, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        // A failed bind stops before any step; the statement is reset the next time prepare hands
        // it out.
        if (rc != SQLITE_OK) {
            _error = QString::fromUtf8(sqlite3_errmsg(_db));
            return false;
        }
    }
    for (;;) {
        clearVectorUpperHalves(); // see vector_registers.h: the statement cache's lookup leaves them in use
        const int rc = sqlite3_step(stmt);
        // DONE ends a statement that gave its last row or none at all, as writes do.
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            _error = QString::fromUtf8(sqlite3_errmsg(_db));
            // Reset after a failed step so the cached statement is not left in its failed state.
            sqlite3_reset(stmt);
            return false;
        }
        // Without a row list the rows are stepped through and dropped, which still runs the
        // statement to its end.
        if (!rows) continue;
        Row row;
        const int columns = sqlite3_column_count(stmt);
        for (int c = 0; c < columns; ++c) {
            // Each value is read by its own storage type, so one column may yield different
            // QVariant types from row to row.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: row << QVariant(qlonglong(sqlite3_column_int64(stmt, c))); break;
            case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, c)); break;
            case SQLITE_BLOB:
                // The blob is copied into the QByteArray, since SQLite's pointer stays valid only
                // until the next step.
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c)));
                break;
            case SQLITE_NULL: row << QVariant(); break;
            default:
                // Text is read with its byte count, so it need not end at a NUL.
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                  sqlite3_column_bytes(stmt, c)));
            }
        }
        rows->append(row);
    }
    // Reset releases the statement's locks and readies it for its next cached use.
    sqlite3_reset(stmt);
    return true;
}

// An empty row stands both for a failed query and for one that found no rows.
LocalSqlite::Row LocalSqlite::first(const QString& sql, const QVariantList& args)
{
    QList<Row> rows;
    if (!exec(sql, args, &rows) || rows.isEmpty()) return {};
    return rows.first();
}
