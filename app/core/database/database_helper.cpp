// DatabaseHelper: opening the store and the active business.
//
// The file is opened once and kept open. Opening (_initDatabase):
//   (1) a file whose user_version is 40 is used as it is: no transaction, no schema statement;
//   (2) any other version is read again inside one BEGIN EXCLUSIVE transaction, so no other
//       connection interleaves: 0 creates the nine tables, 1..39 runs the upgrade steps, above 40
//       changes no table; then user_version becomes 40 and the transaction commits. Any failure
//       rolls the whole of it back, leaving the file at its old version, and is thrown;
//   (3) only after that are foreign keys switched on, for the life of the connection.
// The active business id lives in memory and in the preference "active_business_id".
#include "database_helper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>

#include "core/utils/app_exception.h"
#include "business_owner.h"
#include "core/utils/log_text.h"
#include "database_schema.h"
#include "generated/app_localizations_own.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "row_check.h"
#include "sqlite_transaction.h"

const QString DatabaseHelper::kNoActiveBusinessMessage =
    QStringLiteral("No Active Business Found. Please set up your business profile first.");
const QString DatabaseHelper::kAccessDeniedMessage = QStringLiteral("Access Denied: Only Admin can perform this action.");
const QString DatabaseHelper::kOtherBusinessMessage = AppLocalizationsOwn::english().recordOfAnotherBusiness();
const QString DatabaseHelper::kActiveBusinessPreference = QStringLiteral("active_business_id");

QString DatabaseHelper::defaultDatabasesFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("databases"));
}

QString DatabaseHelper::defaultDatabasePath()
{
    return QDir(defaultDatabasesFolder()).filePath(QStringLiteral("velmora.db"));
}

DatabaseHelper::DatabaseHelper(const QString& databasePath, Preferences* preferences, const Clock* clock)
    : _databasePath(databasePath), _preferences(preferences), _clock(clock)
{
}

namespace {

// The account a reader acts for: copied from the writer's context when a read is asked for.
class PinnedAccount final : public AccountContext {
public:
    PinnedAccount(std::optional<QString> userId, std::optional<QString> role)
        : _userId(std::move(userId)), _role(std::move(role))
    {
    }
    std::optional<QString> currentUserId() const override { return _userId; }
    std::optional<QString> userRole() const override { return _role; }

private:
    std::optional<QString> _userId, _role;
};

} // namespace

std::unique_ptr<DatabaseHelper> DatabaseHelper::openReader(const QString& databasePath, const Clock* clock)
{
    auto reader = std::make_unique<DatabaseHelper>(databasePath, nullptr, clock);
    reader->_reader = true;
    return reader;
}

void DatabaseHelper::pinForReading(const std::optional<QString>& activeBusinessId, std::optional<QString> userId,
                                   std::optional<QString> role)
{
    if (!_reader) throw AppException(QStringLiteral("Only a reading store is pinned"));
    _activeBusinessId = activeBusinessId;
    _pinnedAccount = std::make_unique<PinnedAccount>(std::move(userId), std::move(role));
    _account = _pinnedAccount.get();
}

QDateTime DatabaseHelper::now() const
{
    return _clock ? _clock->now() : QDateTime::currentDateTime();
}

DatabaseHelper::~DatabaseHelper()
{
    // A copy of a restore under way writes the file and tells this helper's changes: it ends first.
    _replacing.waitForFinished();
}

QString DatabaseHelper::databasesFolder() const
{
    return QFileInfo(_databasePath).absolutePath();
}

SqliteConnection& DatabaseHelper::database()
{
    if (!_db) _initDatabase();
    return *_db;
}

std::optional<QString> DatabaseHelper::currentUserId() const
{
    if (!_account) return std::nullopt;
    return _account->currentUserId();
}

void DatabaseHelper::_initDatabase()
{
    if (_reader) {
        auto db = std::make_unique<SqliteConnection>();
        db->open(_databasePath);
        try {
            if (db->userVersion() != kSchemaVersion)
                throw AppException(QStringLiteral("The store is not ready for reading yet."));
            db->execute(QStringLiteral("PRAGMA query_only = ON")); // and, as the writer, no memory map
            _fileColumns.clear();
            for (const QString& table : DatabaseSchema::tables()) _fileColumns.insert(table, db->tableColumns(table));
        } catch (...) {
            db->close();
            throw;
        }
        _db = std::move(db);
        return;
    }
    QDir().mkpath(databasesFolder());
    auto db = std::make_unique<SqliteConnection>();
    db->open(_databasePath);
    try {
        if (db->userVersion() != kSchemaVersion) {
            SqliteTransaction tx(*db, SqliteTransaction::Mode::Exclusive);
            const int version = db->userVersion(); // again: another process may have opened it meanwhile
            if (version == 0)
                _onCreate(*db, kSchemaVersion);
            else if (version > 0 && version < kSchemaVersion)
                _onUpgrade(*db, version, kSchemaVersion);
            // A file from a newer program keeps its tables and is taken back to this version.
            if (version != kSchemaVersion) db->setUserVersion(kSchemaVersion);
            tx.commit();
        }
        _onOpen(*db);
        db->setChangeHooks(_changes->hooks());
    } catch (...) {
        db->close();
        throw;
    }
    _db = std::move(db);
}

void DatabaseHelper::_onCreate(SqliteConnection& db, int)
{
    for (const QString& table : DatabaseSchema::tables()) db.execute(DatabaseSchema::createStatement(table));
}

void DatabaseHelper::_onOpen(SqliteConnection& db)
{
    db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    // A save's statements keep what they may have to undo (statement journals) in memory: once
    // one grew past 64 KiB it was written to a temporary file on every such save, as much again
    // as the save itself. The writer sorts nothing large, so its temporary data stays small.
    db.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // No connection maps the file into memory: every page a mapping touches (and the system maps
    // the pages around each one with it) stays counted in the program's memory while it runs, which
    // at 200k bills came to over a gigabyte; read through SQLite's small page cache from the
    // system's file cache, a report costs a little more time and no memory.
    // Write-ahead logging: the store reader's connection reads one committed snapshot while this
    // connection goes on writing, so a long report never holds up a bill save. A file that cannot
    // switch (an old file on a file system without shared memory) stays as it was.
    try {
        const QVariant mode = db.scalar(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (mode.toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            // The log is copied back into the file by a thread of its own once it holds 1000
            // pages (SQLite's own threshold), never inside a save's commit. When a long read has
            // kept it growing, it is cut back as it starts again.
            db.execute(QStringLiteral("PRAGMA journal_size_limit = %1").arg(kLogSizeLimit));
            db.checkpointInBackground(kCheckpointPages);
        }
    } catch (const AppException& e) {
        qWarning().noquote() << QStringLiteral("Write-ahead logging not available: ") + e.message();
    }
    _fileColumns.clear();
    _columnRules.clear();
    _writeStatements.clear(); // their upserts name the file's columns
    for (const QString& table : DatabaseSchema::tables()) _fileColumns.insert(table, db.tableColumns(table));
    _createIndexes(db);
    _keepChangeMarks(db);
    BusinessOwner::keep(db, _preferences);
}

void DatabaseHelper::_createIndexes(SqliteConnection& db)
{
    // Indexes that the store benchmarks showed a need for. They change no result and no schema
    // version; an index whose columns an old file lacks is left out, and a failure to make one
    // is logged, never a reason not to open.
    struct Index {
        const char* name;
        const char* table;
        QStringList columns;
        const char* positive = nullptr; // a partial index of the rows where this column is above 0
        const char* zero = nullptr;     // a partial index of the rows where this column is 0
        const char* open = nullptr;     // a partial index of the open bills: this column 'pending' or 'partial'
    };
    static const QList<Index> indexes = {
        // the bill save deletes and rewrites a bill's lines; reading, reversing and deleting a
        // bill read them; the item reports read every line of the business's bills through it
        // alone (covering)
        {"idx_transaction_items_lines", "transaction_items", {"transaction_id", "business_id", "item_id", "quantity"}},
        // the party list sums each party's bills and payments (covering, so the sums read no rows)
        {"idx_transactions_party", "transactions", {"party_id", "business_id", "transaction_type", "total_amount"}},
        {"idx_payments_party", "payments", {"party_id", "business_id", "payment_type", "amount"}},
        // the dashboard: the latest bills, and the sums of bill totals by kind and period
        {"idx_transactions_business_date", "transactions", {"business_id", "date"}},
        {"idx_transactions_business_type", "transactions", {"business_id", "transaction_type", "date", "total_amount"}},
        // the checkout asks whether a bill number is taken before every save
        {"idx_transactions_bill_number", "transactions", {"business_id", "transaction_type", "bill_number"}},
        // the number proposed for a new bill: the largest of each length in its series, one seek each
        {"idx_transactions_bill_series", "transactions",
            {"business_id", "transaction_type", "length(bill_number)", "bill_number"}},
        // the dashboard: today's payments, and the latest expenses and payments received
        {"idx_payments_business_type", "payments", {"business_id", "payment_type", "date", "amount"}},
        {"idx_expenses_business_date", "expenses", {"business_id", "date"}},
        // the cashbook: a page of the business's payments, newest first, merged with its expenses
        {"idx_payments_business_date", "payments", {"business_id", "date"}},
        // the item reports: the bills of a business with their ids (covering)
        {"idx_transactions_business_bills", "transactions", {"business_id", "transaction_type", "id", "date"}},
        // the GST summary: the tax of the bills of a kind and period (covering)
        {"idx_transactions_business_tax", "transactions",
         {"business_id", "transaction_type", "date", "total_amount", "tax_amount", "cgst", "sgst", "igst"}},
        // the due reminders: the open bills in due-date order
        {"idx_transactions_business_due", "transactions", {"business_id", "due_date", "date"}, "pending_amount"},
        // a return from history asks whether its bill was returned already
        {"idx_transactions_returned_bill", "transactions", {"returned_bill_id", "business_id"}},
        // a payment settles its party's open bills of one kind, oldest first, and the checkout asks
        // whether a party has overdue ones: through the open bills alone (through every bill, a
        // payment read each sale of the business, for over half a second at 200k bills)
        {"idx_transactions_party_open", "transactions", {"party_id", "business_id", "transaction_type", "date"}, nullptr,
            nullptr, "payment_status"},
        // the push: the bills not yet in the cloud, in id order (a push with none reads nothing)
        {"idx_transactions_unsynced", "transactions", {"business_id", "id"}, nullptr, "is_synced"},
        // the push of every record: a page of the business's payments or expenses in id order from
        // where the last page ended, one seek each (through the date indexes, every page read and
        // sorted all of the business's rows again)
        {"idx_payments_business_id", "payments", {"business_id", "id"}},
        {"idx_expenses_business_id", "expenses", {"business_id", "id"}},
    };
    // Indexes that a later one begins with, so it serves every read they served: dropped once
    // their successor stands.
    static const QList<std::pair<const char*, const char*>> superseded = {
        {"idx_transaction_items_transaction", "idx_transaction_items_lines"},
    };
    QStringList made;
    for (const Index& index : indexes) {
        const QStringList have = _fileColumns.value(QLatin1String(index.table));
        bool complete = true;
        for (const QString& column : index.columns) {
            // An expression names its column between brackets ("length(bill_number)").
            const qsizetype open = column.indexOf(QLatin1Char('('));
            const QString named = open < 0 ? column : column.mid(open + 1).chopped(1);
            complete = complete && have.contains(named);
        }
        if (index.positive) complete = complete && have.contains(QLatin1String(index.positive));
        if (index.zero) complete = complete && have.contains(QLatin1String(index.zero));
        if (index.open) complete = complete && have.contains(QLatin1String(index.open));
        if (!complete) continue;
        // The open bills' condition is written as the reads write it: SQLite uses a partial index
        // only for a read whose condition holds the index's own.
        const QString where = index.positive ? QStringLiteral(" WHERE %1 > 0").arg(QLatin1String(index.positive))
                              : index.zero   ? QStringLiteral(" WHERE %1 = 0").arg(QLatin1String(index.zero))
                              : index.open   ? QStringLiteral(" WHERE %1 IN ('pending', 'partial')").arg(QLatin1String(index.open))
                                             : QString();
        try {
            db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                           .arg(QLatin1String(index.name), QLatin1String(index.table), index.columns.join(QStringLiteral(", ")), where));
            made << QLatin1String(index.name);
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not create index %1: %2").arg(QLatin1String(index.name), e.message());
        }
    }
    for (const auto& [old, successor] : superseded) {
        if (!made.contains(QLatin1String(successor))) continue;
        try {
            db.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(old)));
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not drop index %1: %2").arg(QLatin1String(old), e.message());
        }
    }
}

// --- Row writes ----------------------------------------------------------------------------

namespace {

// A row write names at most this many columns, one bit each in its statement's shape.
constexpr int kMostColumns = 64;

} // namespace

qint64 DatabaseHelper::_writeRow(SqliteConnection& db, const QString& tableName, const QVariantMap& row, WriteKind kind,
                                 ColumnValues set)
{
    const RowCheck::Table* table = RowCheck::table(tableName);
    if (!table) throw AppException(QStringLiteral("no such table: %1").arg(tableName));
    if (table->size() > kMostColumns) throw AppException(QStringLiteral("too many columns in %1").arg(tableName));
    // Each column's value, pointing into the caller's map or into `set`; nothing is copied.
    std::array<const QVariant*, kMostColumns> values{};
    quint64 columns = 0;
    const auto isSet = [&set](const QString& key) {
        return std::any_of(set.begin(), set.end(), [&key](const auto& column) { return column.first == key; });
    };
    table->walk(
        row,
        [&](int i, const QVariant& value) {
            values[size_t(i)] = &value;
            columns |= quint64(1) << i;
        },
        [&](const QString& key) {
            if (!isSet(key))
                qWarning().noquote() << QStringLiteral("Dropped key %1: not a column of %2").arg(LogText::quoted(key), tableName);
        });
    for (const auto& [key, value] : set) {
        const int i = table->indexOf(key);
        if (i < 0) {
            qWarning().noquote() << QStringLiteral("Dropped key %1: not a column of %2").arg(LogText::quoted(key), tableName);
            continue;
        }
        values[size_t(i)] = &value;
        columns |= quint64(1) << i;
    }
    // Every value is checked, in key order, before anything is bound; then the signs and the
    // typed figures' decimals. A date given in another form is bound in the one stored form
    // (RowCheck (4)).
    std::array<QVariant, kMostColumns> restated;
    for (int i = 0; i < table->size(); ++i) {
        if (!values[size_t(i)]) continue;
        if (QString why = table->problem(i, *values[size_t(i)]); !why.isEmpty()) throw AppException(why);
        if (std::optional<QVariant> stored = table->column(i).stored(*values[size_t(i)])) {
            restated[size_t(i)] = std::move(*stored);
            values[size_t(i)] = &restated[size_t(i)];
        }
    }
    for (const int i : table->notNegative())
        if (values[size_t(i)])
            if (QString why = RowCheck::Table::signProblem(table->column(i), *values[size_t(i)]); !why.isEmpty())
                throw AppException(why);
    for (const auto& [i, decimals] : table->fine())
        if (values[size_t(i)])
            if (QString why = RowCheck::Table::fineProblem(table->column(i), decimals, *values[size_t(i)]); !why.isEmpty())
                throw AppException(why);

    const WriteShape shape{table, columns, kind};
    auto sql = _writeStatements.constFind(shape);
    if (sql == _writeStatements.constEnd()) {
        // Column names come from the schema's own list, never from the caller's keys.
        QStringList names, marks;
        for (int i = 0; i < table->size(); ++i) {
            if (!(columns & (quint64(1) << i))) continue;
            names << table->column(i).name();
            marks << QStringLiteral("?");
        }
        QString text;
        if (kind == WriteKind::Upsert) {
            QStringList updates;
            // Every column the file has, except the key, is rewritten from the would-be inserted
            // row, so the result equals a replace without the delete.
            for (const QString& column : _fileColumns.value(tableName, DatabaseSchema::columns(tableName)))
                if (column != QLatin1String("id")) updates << QStringLiteral("%1 = excluded.%1").arg(column);
            // A record is updated only within its own business: an id that another business holds
            // is never rewritten into this one (then nothing is updated and nothing comes back).
            const bool scoped = names.contains(QStringLiteral("business_id"));
            text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(id) DO UPDATE SET %4%5 RETURNING rowid")
                       .arg(tableName, names.join(", "), marks.join(", "), updates.join(", "),
                            scoped ? QStringLiteral(" WHERE %1.business_id = excluded.business_id").arg(tableName) : QString());
        } else {
            text = QStringLiteral("INSERT%1 INTO %2 (%3) VALUES (%4)")
                       .arg(kind == WriteKind::Replace ? QStringLiteral(" OR REPLACE") : QString(), tableName,
                            names.join(", "), marks.join(", "));
        }
        sql = _writeStatements.insert(shape, text);
    }

    sqlite3_stmt* statement = db.prepareCached(*sql);
    int placeholder = 0;
    for (int i = 0; i < table->size(); ++i)
        if (values[size_t(i)]) db.bind(statement, ++placeholder, *values[size_t(i)]);
    if (kind != WriteKind::Upsert) {
        db.run(statement);
        return db.lastInsertRowId();
    }
    const QVariant rowId = db.scalar(statement);
    const int businessColumn = table->indexOf(QStringLiteral("business_id"));
    if (!rowId.isValid() && businessColumn >= 0 && values[size_t(businessColumn)])
        throw AppException(kOtherBusinessMessage,
                           [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).recordOfAnotherBusiness(); });
    return rowId.isValid() ? rowId.toLongLong() : 0;
}

// --- Active business and business profiles ---------------------------------------------------

std::optional<QString> DatabaseHelper::getActiveBusinessId()
{
    if (_activeBusinessId) return _activeBusinessId;
    if (_preferences) {
        const QVariant stored = _preferences->value(kActiveBusinessPreference);
        if (stored.isValid() && !stored.toString().isEmpty()) _activeBusinessId = stored.toString();
    }
    if (_activeBusinessId) return _activeBusinessId;

    // Fall back to a stored profile: one of the signed-in account's, or any when nobody is signed
    // in, so that one account never starts working in another account's business.
    SqliteConnection& db = database();
    const std::optional<QString> user = currentUserId();
    const QVariant id = user ? db.scalar(QStringLiteral("SELECT id FROM business_profile WHERE user_id = ? LIMIT 1"), {*user})
                             : db.scalar(QStringLiteral("SELECT id FROM business_profile LIMIT 1"));
    if (id.isValid() && !id.isNull()) setActiveBusinessId(id.toString());
    return _activeBusinessId;
}

void DatabaseHelper::setActiveBusinessId(const QString& id)
{
    _activeBusinessId = id;
    if (_preferences) _preferences->setValue(kActiveBusinessPreference, id);
}

QString DatabaseHelper::_ensureActiveBusinessId()
{
    if (const std::optional<QString> id = getActiveBusinessId()) return *id;
    const QList<QVariantMap> profiles = getAllBusinessProfiles();
    if (profiles.isEmpty()) throw AppException(kNoActiveBusinessMessage);
    const QString id = profiles.first().value(QStringLiteral("id")).toString();
    setActiveBusinessId(id);
    return id;
}

namespace {
QVariant orNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

std::optional<QVariantMap> DatabaseHelper::getBusinessProfile()
{
    const std::optional<QString> active = getActiveBusinessId();
    const QVariant user = orNull(currentUserId());
    SqliteConnection& db = database();
    if (!active) return db.queryFirst(QStringLiteral("SELECT * FROM business_profile WHERE user_id = ? LIMIT 1"), {user});
    return db.queryFirst(QStringLiteral("SELECT * FROM business_profile WHERE id = ? AND user_id = ?"), {*active, user});
}

QList<QVariantMap> DatabaseHelper::getAllBusinessProfiles()
{
    return database().query(QStringLiteral("SELECT * FROM business_profile WHERE user_id = ?"), {orNull(currentUserId())});
}

qint64 DatabaseHelper::saveBusinessProfile(const QVariantMap& row)
{
    QVariantMap copy = row;
    copy.insert(QStringLiteral("user_id"), orNull(currentUserId()));
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const qint64 rowId = _upsert(db, QStringLiteral("business_profile"), copy);
    // The business's account is taken once, when it is first saved by someone signed in.
    BusinessOwner::remember(db, copy.value(QStringLiteral("id")), BusinessOwner::accountOfSignIn(currentUserId(), _preferences));
    tx.commit();
    _localWrite();
    return rowId;
}

bool DatabaseHelper::hasBusinessProfile()
{
    return getBusinessProfile().has_value();
}
