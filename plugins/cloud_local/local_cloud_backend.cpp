// Opening of the embedded cloud and its instances: the file and its schema, the one-time
// migration of account records, the default instance's sign-in restored from the file, and the
// named instances. The file is opened by the first call on an instance, which goes through
// requireApp and answers the error of opening when the file could not be opened. The accounts,
// documents and files live in local_cloud_accounts.cpp, local_cloud_documents.cpp and
// local_cloud_files.cpp.
#include "local_cloud_backend.h"

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include "local_cloud_internals.h"

using namespace local_cloud;

LocalCloudBackend::LocalCloudBackend(LocalCloudConfig config, QObject* parent)
    : QObject(parent), _config(std::move(config))
{
    _turns.setMaxThreadCount(1);
}

// A call already running on the document thread ends before the connection it uses goes; what
// it answers is dropped with the backend.
LocalCloudBackend::~LocalCloudBackend() { _turns.waitForDone(); }

std::shared_ptr<LocalCloudBackend> LocalCloudBackend::shared(const QString& superAdminId)
{
    static std::weak_ptr<LocalCloudBackend> instance;
    if (auto existing = instance.lock()) return existing;
    LocalCloudConfig config;
    config.folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("cloud_local"));
    config.superAdminId = superAdminId;
    auto made = std::make_shared<LocalCloudBackend>(config);
    instance = made;
    return made;
}

// The program makes its cloud services before its first frame, and on a fresh machine making the
// file and its schema waits for the disk: the file is opened by the first call that needs it.
// Opening changes nothing a caller can see but the answer, so a const question may do it.
CloudError LocalCloudBackend::opened() const
{
    if (!_openError) _openError = const_cast<LocalCloudBackend*>(this)->open();
    return *_openError;
}

CloudError LocalCloudBackend::open()
{
    if (!QDir().mkpath(QDir(_config.folder).filePath(QStringLiteral("files"))))
        return CloudError::app(QStringLiteral("internal"), QStringLiteral("Cannot create the folder ") + _config.folder);
    if (!_db.open(QDir(_config.folder).filePath(QStringLiteral("cloud.db"))))
        return CloudError::app(QStringLiteral("internal"), _db.lastError());
    static const char* const kSchema[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "CREATE TABLE IF NOT EXISTS documents(path TEXT PRIMARY KEY, parent TEXT NOT NULL, data BLOB NOT NULL,"
        " create_time TEXT NOT NULL, update_time TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS documents_parent ON documents(parent, path)",
        "CREATE TABLE IF NOT EXISTS accounts(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, salt BLOB NOT NULL,"
        " hash BLOB NOT NULL, iterations INTEGER NOT NULL, created_at TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions(app TEXT PRIMARY KEY, uid TEXT NOT NULL, signed_in_at TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tokens(hash BLOB PRIMARY KEY, uid TEXT NOT NULL, expires_at TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS files(path TEXT PRIMARY KEY, blob TEXT NOT NULL, token TEXT NOT NULL,"
        " size INTEGER NOT NULL, update_time TEXT NOT NULL)",
        // assigned: the list of business ids as a data stream; NULL until first assigned.
        "CREATE TABLE IF NOT EXISTS account_roles(uid TEXT PRIMARY KEY, role TEXT NOT NULL, admin_id TEXT, assigned BLOB)",
    };
    for (const char* statement : kSchema) {
        if (!_db.exec(QString::fromLatin1(statement))) return CloudError::app(QStringLiteral("internal"), _db.lastError());
    }
    if (CloudError e = migrateRecords()) return e;
    // The default instance's sign-in survives a restart; it shows once that instance is made.
    const auto row = _db.first(QStringLiteral("SELECT s.uid, a.email, s.signed_in_at FROM sessions s"
                                              " JOIN accounts a ON a.uid = s.uid WHERE s.app = ''"));
    if (!row.isEmpty())
        _sessions.insert(QString(), Session{row[0].toString(), row[1].toString(), timeFrom(row[2].toString()), {}, {}});
    return {};
}

CloudError LocalCloudBackend::migrateRecords()
{
    // Accounts of a file from before the record existed take their standing from their account
    // document once, as it then stood (no document: an owner).
    QList<LocalSqlite::Row> rows;
    if (!_db.exec(QStringLiteral("SELECT uid FROM accounts WHERE uid NOT IN (SELECT uid FROM account_roles)"), {}, &rows))
        return CloudError::app(QStringLiteral("internal"), _db.lastError());
    for (const LocalSqlite::Row& row : rows) {
        const QString uid = row[0].toString();
        const QVariantMap document = loadDocument(_db, kUsers + QLatin1Char('/') + uid).value_or(QVariantMap());
        AccountRecord record;
        record.role = document.value(kRole, QStringLiteral("admin")).toString();
        record.adminId = document.value(kAdminId).toString();
        if (document.contains(kAssigned)) record.assigned = document.value(kAssigned).toStringList();
        if (!saveRecord(uid, record)) return CloudError::app(QStringLiteral("internal"), _db.lastError());
    }
    return {};
}

void LocalCloudBackend::post(std::function<void()> fn)
{
    QTimer::singleShot(0, this, std::move(fn));
}

// Instances

CloudError LocalCloudBackend::initializeApp(const QString& appName, const CloudOptions& options)
{
    if (_openError && *_openError) return *_openError; // a file known to be unusable; no opening here
    if (_apps.contains(appName)) {
        if (_apps.value(appName) == options) return {};
        return CloudError::app(QStringLiteral("duplicate-app"),
                               QStringLiteral("A cloud app named \"%1\" already exists with other options.").arg(appName));
    }
    _apps.insert(appName, options);
    return {};
}

CloudError LocalCloudBackend::deleteApp(const QString& appName)
{
    _apps.remove(appName);
    if (!appName.isEmpty()) _sessions.remove(appName);
    return {};
}

CloudError LocalCloudBackend::requireApp(const QString& appName) const
{
    if (CloudError e = opened()) return e;
    if (!_apps.contains(appName))
        return CloudError::app(QStringLiteral("no-app"), QStringLiteral("The cloud app \"%1\" has not been created.")
                                                              .arg(appName.isEmpty() ? QStringLiteral("[DEFAULT]") : appName));
    return {};
}
