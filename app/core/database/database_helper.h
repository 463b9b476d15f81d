// DatabaseHelper: the single gateway to the local SQLite store. No other code issues SQL.
//
// One instance serves the process (instance()); its file "velmora.db" lives in the databases
// folder below the application's data folder and is opened on first use and never closed while
// the process runs. A helper can also be made on a file of the caller's choosing (the constructor
// that instance() itself uses), which is how tests and tools give each run a fresh file.
//
// Every read and write of business records is scoped to the active business; business profiles
// are scoped to the current user, which an installed AccountContext names. Values are always
// bound; column names come only from DatabaseSchema's lists. All calls are synchronous and come
// from the UI thread. Failures are thrown as AppException.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "account_context.h"
#include "sqlite_connection.h"

class DatabaseHelper {
public:
    static constexpr int kSchemaVersion = 39;
    static const QString kNoActiveBusinessMessage;
    static const QString kAccessDeniedMessage;
    static const QString kActiveBusinessPreference; // "active_business_id"

    // The one helper of the process (made on first call, on defaultDatabasePath()).
    static DatabaseHelper& instance();
    // <application data folder>/databases; follows XDG_DATA_HOME on Linux.
    static QString defaultDatabasesFolder();
    static QString defaultDatabasePath(); // <databases folder>/velmora.db

    explicit DatabaseHelper(const QString& databasePath);
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;

    const QString& databasePath() const { return _databasePath; }
    QString databasesFolder() const;

    // The open database; creates or upgrades the file on first use (see _initDatabase). A failed
    // open leaves nothing open, and the next call tries again from the start.
    SqliteConnection& database();

    // Who is acting. Not owned; may be null (nobody signed in, role unknown).
    void setAccountContext(const AccountContext* context) { _account = context; }
    std::optional<QString> currentUserId() const;

    // --- Active business and business profiles ---------------------------------------------
    std::optional<QString> getActiveBusinessId();
    void setActiveBusinessId(const QString& id);
    std::optional<QVariantMap> getBusinessProfile();
    QList<QVariantMap> getAllBusinessProfiles();
    qint64 saveBusinessProfile(const QVariantMap& row);
    bool hasBusinessProfile();

private:
    void _initDatabase();
    void _onCreate(SqliteConnection& db, int version);
    void _onUpgrade(SqliteConnection& db, int oldVersion, int newVersion);
    void _onOpen(SqliteConnection& db);

    QString _ensureActiveBusinessId();

    // Row writing from maps: only keys that are columns of the table are kept (others are dropped
    // with a log line); values are bound.
    QVariantMap _columnsOnly(const QString& table, const QVariantMap& row) const;
    // Inserts the row, or updates every column of the row with the same id in place (columns
    // missing from the map take their defaults, as a replace would, but the old row is never
    // deleted, so no ON DELETE CASCADE fires). Returns the row's rowid.
    qint64 _upsert(SqliteConnection& db, const QString& table, const QVariantMap& row);
    // Plain insert ("INSERT" or "INSERT OR REPLACE" as conflict clause).
    qint64 _insert(SqliteConnection& db, const QString& table, const QVariantMap& row, bool replace = false);

    QString _databasePath;
    std::unique_ptr<SqliteConnection> _db;
    const AccountContext* _account = nullptr;
    std::optional<QString> _activeBusinessId; // in-memory copy of the preference
    QHash<QString, QStringList> _fileColumns; // columns each table has in this file
};
