#include "sqlite_connection.h"

#include <QDate>
#include <QDateTime>
#include <QMap>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/freed_memory.h"
#include "core/utils/vector_registers.h"
#include "wal_checkpointer.h"

namespace {

// Every statement is stepped here. The statement cache's lookup of the SQL (and any string hash
// of a caller between two rows) has just left the vector registers' upper halves in use, which
// would slow all of SQLite's own work on the step; see vector_registers.h.
int step(sqlite3_stmt* stmt)
{
    clearVectorUpperHalves();
    return sqlite3_step(stmt);
}

// A stored text as a QString. fromUtf8 takes a leading U+FEFF for a byte order mark and drops
// it; a stored text that begins with one reads back with it.
QString textValue(const char* text, int size)
{
    QString value = QString::fromUtf8(text, size);
    if (size >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') value.prepend(QChar(0xFEFF));
    return value;
}

QVariant columnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return QVariant(textValue(text, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, i)));
    }
    default:
        return QVariant();
    }
}

// Holds the connection's mutex while one row is stepped to and read: the reads of its columns then
// re-enter a mutex this thread already holds instead of taking it once per call.
class RowLock {
public:
    explicit RowLock(sqlite3* db) : _mutex(sqlite3_db_mutex(db)) { sqlite3_mutex_enter(_mutex); }
    ~RowLock() { sqlite3_mutex_leave(_mutex); }
    RowLock(const RowLock&) = delete;
    RowLock& operator=(const RowLock&) = delete;

private:
    sqlite3_mutex* _mutex; // null when SQLite runs without mutexes; enter and leave then do nothing
};

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::open(const QString& path)
{
    close();
    // A query's rows are let go when the next read of the same list arrives; their memory is
    // kept for it (once per process).
    keepFreedMemoryForReuse();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw AppException(message, rc);
    }
    _db = db;
    _path = path;
    // Another process may hold the file for a moment (its own opening transaction); wait for it
    // rather than fail at once.
    sqlite3_busy_timeout(_db, 5000);
}

void SqliteConnection::checkpointInBackground(int pages)
{
    if (!_db) throw AppException(QStringLiteral("database is not open"), SQLITE_MISUSE);
    releaseTurn();
    _checkpointer.reset();
    _checkpointer = std::make_unique<WalCheckpointer>(_path, pages);
    _checkpointer->install(_db);
}

void SqliteConnection::refuseWrites(const AppException& why)
{
    execute(QStringLiteral("PRAGMA query_only = ON"));
    _refusal = why;
}

void SqliteConnection::allowWrites()
{
    _refusal.reset();
    execute(QStringLiteral("PRAGMA query_only = OFF"));
}

void SqliteConnection::beginTransaction(bool exclusive)
{
    begin(exclusive, true);
}

bool SqliteConnection::beginTransactionIfFree(bool exclusive)
{
    return begin(exclusive, false);
}

bool SqliteConnection::begin(bool exclusive, bool waitForTurn)
{
    if (_refusal) throw *_refusal;
    // A BEGIN inside a transaction fails in SQLite as before; the turn is not taken twice.
    const bool take = _checkpointer && !_holdsTurn;
    if (take) {
        if (waitForTurn)
            _checkpointer->writerBegins();
        else if (!_checkpointer->writerBeginsIfFree())
            return false;
        _holdsTurn = true;
    }
    try {
        execute(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
        if (take) releaseTurn();
        throw;
    }
    return true;
}

void SqliteConnection::commitTransaction()
{
    execute(QStringLiteral("COMMIT")); // a failed commit leaves the transaction open: rolled back next
    releaseTurn();
}

void SqliteConnection::rollbackTransaction() noexcept
{
    try {
        if (_db && !sqlite3_get_autocommit(_db)) execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // SQLite may already have rolled back on its own (e.g. after SQLITE_FULL); nothing more
        // can be done here.
    }
    releaseTurn();
}

void SqliteConnection::releaseTurn() noexcept
{
    if (!_holdsTurn) return;
    _holdsTurn = false;
    if (_checkpointer) _checkpointer->writerEnds();
}

void SqliteConnection::close() noexcept
{
    releaseTurn();
    _checkpointer.reset(); // its connection closes first: the last one to close checkpoints the rest
    finalizeAll();
    if (_db) sqlite3_close(_db);
    _db = nullptr;
    _changeHooks.reset();
    _refusal.reset();
}

void SqliteConnection::setChangeHooks(ChangeHooks hooks)
{
    if (!_db) throw AppException(QStringLiteral("database is not open"), SQLITE_MISUSE);
    auto installed = std::make_unique<ChangeHooks>(std::move(hooks));
    ChangeHooks* h = installed.get();
    sqlite3_update_hook(
        _db,
        [](void* p, int, const char*, const char* table, sqlite3_int64) {
            if (const auto& row = static_cast<ChangeHooks*>(p)->row) row(table);
        },
        h);
    sqlite3_commit_hook(
        _db,
        [](void* p) -> int {
            if (const auto& commit = static_cast<ChangeHooks*>(p)->commit) commit();
            return 0; // the commit goes ahead
        },
        h);
    sqlite3_rollback_hook(
        _db,
        [](void* p) {
            if (const auto& rollback = static_cast<ChangeHooks*>(p)->rollback) rollback();
        },
        h);
    _changeHooks = std::move(installed); // the hooks above point at it from now on
}

void SqliteConnection::finalizeAll() noexcept
{
    for (sqlite3_stmt* stmt : std::as_const(_statements)) sqlite3_finalize(stmt);
    _statements.clear();
}

void SqliteConnection::throwError(int code) const
{
    if ((code & 0xff) == SQLITE_READONLY && _refusal) throw *_refusal;
    const QString message = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("database is not open");
    throw AppException(message, code & 0xff);
}

sqlite3_stmt* SqliteConnection::prepare(const QString& sql)
{
    if (!_db) throw AppException(QStringLiteral("database is not open"), SQLITE_MISUSE);
    auto it = _statements.constFind(sql);
    if (it != _statements.constEnd()) return *it;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                      nullptr);
    if (rc != SQLITE_OK) throwError(rc);
    _statements.insert(sql, stmt);
    return stmt;
}

void SqliteConnection::bindAll(sqlite3_stmt* stmt, const QVariantList& args)
{
    if (args.size() != sqlite3_bind_parameter_count(stmt))
        throw AppException(QStringLiteral("%1 values given for %2 placeholders")
                               .arg(args.size())
                               .arg(sqlite3_bind_parameter_count(stmt)),
                           SQLITE_RANGE);
    for (int i = 0; i < args.size(); ++i) bind(stmt, i + 1, args.at(i));
}

void SqliteConnection::bind(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    const int type = v.typeId();
    if (!v.isValid() || type == QMetaType::Nullptr) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (type == QMetaType::QString) {
        // An empty text is stored as '' (never as NULL), so NOT NULL text columns accept it.
        const QByteArray text = static_cast<const QString*>(v.constData())->toUtf8();
        static const char empty[] = "";
        rc = sqlite3_bind_text64(stmt, index, text.isEmpty() ? empty : text.constData(), sqlite3_uint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (type == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt, index, *static_cast<const double*>(v.constData()));
    } else if (type == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(v.constData()));
    } else if (type == QMetaType::Bool) {
        rc = sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
    } else if (type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::ULongLong ||
               type == QMetaType::Short || type == QMetaType::UShort || type == QMetaType::Long ||
               type == QMetaType::ULong || type == QMetaType::Char || type == QMetaType::SChar ||
               type == QMetaType::UChar) {
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
    } else if (type == QMetaType::Float) {
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
    } else if (type == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    } else if (type == QMetaType::QDateTime) {
        const QByteArray text = DateCodec::encode(v.toDateTime()).toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    } else if (type == QMetaType::QDate) {
        const QByteArray text = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        rc = sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    } else if (v.canConvert<QString>()) {
        const QByteArray text = v.toString().toUtf8();
        static const char empty[] = "";
        rc = sqlite3_bind_text64(stmt, index, text.isEmpty() ? empty : text.constData(), sqlite3_uint64(text.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
        throw AppException(QStringLiteral("cannot store a value of type %1").arg(QString::fromLatin1(v.typeName())),
                           SQLITE_MISMATCH);
    }
    if (rc != SQLITE_OK) throwError(rc);
}

namespace {
// Resets the statement whatever happens, so a cached statement never stays busy.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};
} // namespace

int SqliteConnection::execute(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset reset{stmt};
    bindAll(stmt, args);
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throwError(rc);
    return sqlite3_changes(_db);
}

void SqliteConnection::run(sqlite3_stmt* stmt)
{
    StatementReset reset{stmt};
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) throwError(rc);
}

QList<QVariantMap> SqliteConnection::query(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset reset{stmt};
    bindAll(stmt, args);
    // Every row map starts as a copy of one map holding the columns' names, and its values are
    // then set in key order: building a row compares no keys and looks nothing up. Of two result
    // columns with the same name the later one is kept.
    const int count = sqlite3_column_count(stmt);
    QMap<QString, int> byName; // column name -> index of its last column
    for (int i = 0; i < count; ++i) byName.insert(QString::fromUtf8(sqlite3_column_name(stmt, i)), i);
    QVariantMap prototype;
    QList<int> indexes; // in key order
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        prototype.insert(prototype.cend(), it.key(), QVariant());
        indexes.append(it.value());
    }
    std::vector<ColumnTexts> texts; // from the second row on: a query of one row shares nothing
    QList<QVariantMap> rows;
    for (;;) {
        RowLock lock(_db);
        const int rc = step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throwError(rc);
        if (rows.size() == 1) texts.resize(static_cast<size_t>(count));
        QVariantMap row = prototype;
        auto index = indexes.cbegin();
        for (auto it = row.begin(); it != row.end(); ++it, ++index) {
            const int i = *index;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                it.value() = QVariant(qint64(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                it.value() = QVariant(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                const int size = sqlite3_column_bytes(stmt, i);
                it.value() = QVariant(texts.empty() ? textValue(text, size) : texts[size_t(i)].value(QByteArrayView(text, size)));
                break;
            }
            case SQLITE_BLOB:
                it.value() = columnValue(stmt, i);
                break;
            default:
                break;
            }
        }
        rows.append(std::move(row));
    }
    return rows;
}

void SqliteConnection::forEachRow(const QString& sql, const QVariantList& args,
                                  const std::function<void(const SqliteRow&)>& visit)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset reset{stmt};
    bindAll(stmt, args);
    const SqliteRow row(stmt);
    for (;;) {
        RowLock lock(_db);
        const int rc = step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) throwError(rc);
        visit(row);
    }
}

bool SqliteRow::isNull(int column) const
{
    return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

double SqliteRow::real(int column) const
{
    return sqlite3_column_double(_stmt, column);
}

QByteArrayView SqliteRow::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(_stmt, column)) : QByteArrayView();
}

QString SqliteRow::string(int column) const
{
    if (isNull(column)) return QString();
    const QByteArrayView bytes = text(column);
    return textValue(bytes.data(), int(bytes.size()));
}

QString ColumnTexts::value(QByteArrayView text)
{
    if (_many) return textValue(text.data(), int(text.size()));
    for (int i = 0; i < _count; ++i)
        if (_bytes[i] == text) return _texts[i];
    QString value = textValue(text.data(), int(text.size()));
    if (_count == kKept) {
        _many = true;
    } else {
        _bytes[_count] = text.toByteArray();
        _texts[_count++] = value;
    }
    return value;
}

QString ColumnTexts::value(const SqliteRow& row, int column)
{
    return row.isNull(column) ? QString() : value(row.text(column));
}

std::optional<QVariantMap> SqliteConnection::queryFirst(const QString& sql, const QVariantList& args)
{
    QList<QVariantMap> rows = query(sql, args);
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

QVariant SqliteConnection::scalar(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* stmt = prepare(sql);
    StatementReset reset{stmt};
    bindAll(stmt, args);
    return scalar(stmt);
}

QVariant SqliteConnection::scalar(sqlite3_stmt* stmt)
{
    StatementReset reset{stmt};
    const int rc = step(stmt);
    if (rc == SQLITE_ROW) return sqlite3_column_count(stmt) > 0 ? columnValue(stmt, 0) : QVariant();
    if (rc != SQLITE_DONE) throwError(rc);
    return QVariant();
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return _db ? sqlite3_last_insert_rowid(_db) : 0;
}

bool SqliteConnection::inTransaction() const
{
    return _db && sqlite3_get_autocommit(_db) == 0;
}

int SqliteConnection::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

void SqliteConnection::setUserVersion(int version)
{
    // PRAGMA takes no bound values; the version is an int, never outside text.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QStringList SqliteConnection::tableColumns(const QString& table)
{
    QStringList names;
    // table_info as a table-valued function takes the table name as a bound value.
    for (const QVariantMap& row : query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}
