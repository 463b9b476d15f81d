#include "local_cloud_backend.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QPointer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>

namespace {

const QString kRole = QStringLiteral("role");
const QString kAdminId = QStringLiteral("admin_id");
const QString kAssigned = QStringLiteral("assigned_businesses");
const QString kUsers = QStringLiteral("users");
const QString kBusinesses = QStringLiteral("businesses");
const QString kAttachments = QStringLiteral("attachments");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

CloudError denied()
{
    return CloudError::documents(QStringLiteral("permission-denied"), QStringLiteral("Missing or insufficient permissions."));
}

CloudError noUser()
{
    return CloudError::documents(QStringLiteral("permission-denied"),
                                 QStringLiteral("Missing or insufficient permissions: nobody is signed in."));
}

CloudError badPath(const QString& path)
{
    return CloudError::documents(QStringLiteral("invalid-argument"), QStringLiteral("Invalid path: \"%1\".").arg(path));
}

CloudError storageError(const QString& what, const QString& e)
{
    return CloudError::documents(QStringLiteral("internal"), what + QStringLiteral(": ") + e);
}

// Segments of a slash-separated path; empty when a segment is empty or "." or "..".
QStringList segmentsOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char('\\'))
            || p.contains(QChar(0)))
            return {};
    }
    return parts;
}

QString parentOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2); }

// Document data and the record's lists are kept in Qt's data stream format.
template <class T>
QByteArray encode(const T& value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << value;
    return bytes;
}

template <class T = QVariantMap>
T decode(const QByteArray& bytes)
{
    T value;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> value;
    return value;
}

QString timeText(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }
QDateTime timeFrom(const QString& s) { return QDateTime::fromString(s, Qt::ISODateWithMs); }

QByteArray randomBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < n; ++i) bytes[i] = char(gen->bounded(256));
    return bytes;
}

QString randomId(int length)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) id += QLatin1Char(kAlphabet[gen->bounded(62)]);
    return id;
}

QString randomToken() { return QString::fromLatin1(randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)); }

// Compares without stopping at the first difference, so the time taken tells nothing about
// where two secrets differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kHashBytes);
}

QByteArray tokenHash(const QString& token) { return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256); }

bool plausibleEmail(const QString& email)
{
    const int at = email.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != email.lastIndexOf(QLatin1Char('@'))) return false;
    const QString domain = email.mid(at + 1);
    if (domain.isEmpty() || !domain.contains(QLatin1Char('.')) || domain.startsWith(QLatin1Char('.'))
        || domain.endsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : email)
        if (c.isSpace()) return false;
    return true;
}

bool sameProtectedFields(const QVariantMap& before, const QVariantMap& after)
{
    for (const QString& key : {kRole, kAdminId, kAssigned}) {
        if (before.contains(key) != after.contains(key)) return false;
        if (before.contains(key) && before.value(key) != after.value(key)) return false;
    }
    return true;
}

bool isAccountDocument(const QStringList& segments) { return segments.size() == 2 && segments.value(0) == kUsers; }

} // namespace

LocalCloudBackend::LocalCloudBackend(LocalCloudConfig config, QObject* parent)
    : QObject(parent), _config(std::move(config))
{
    _openError = open();
}

LocalCloudBackend::~LocalCloudBackend() = default;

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
        const QVariantMap document = loadDocument(kUsers + QLatin1Char('/') + uid).value_or(QVariantMap());
        AccountRecord record;
        record.role = document.value(kRole, QStringLiteral("admin")).toString();
        record.adminId = document.value(kAdminId).toString();
        if (document.contains(kAssigned)) record.assigned = document.value(kAssigned).toStringList();
        if (!saveRecord(uid, record)) return CloudError::app(QStringLiteral("internal"), _db.lastError());
    }
    return {};
}

std::optional<LocalCloudBackend::AccountRecord> LocalCloudBackend::loadRecord(const QString& uid)
{
    const auto row = _db.first(QStringLiteral("SELECT role, admin_id, assigned FROM account_roles WHERE uid = ?"), {uid});
    if (row.isEmpty()) return std::nullopt;
    AccountRecord record;
    record.role = row[0].toString();
    record.adminId = row[1].toString();
    if (!row[2].isNull()) record.assigned = decode<QStringList>(row[2].toByteArray());
    return record;
}

bool LocalCloudBackend::saveRecord(const QString& uid, const AccountRecord& record)
{
    return _db.exec(QStringLiteral("INSERT OR REPLACE INTO account_roles(uid, role, admin_id, assigned) VALUES(?, ?, ?, ?)"),
                    {uid, record.role, record.adminId.isEmpty() ? QVariant() : QVariant(record.adminId),
                     record.assigned ? QVariant(encode(*record.assigned)) : QVariant()});
}

namespace {

// The document with the record's values in place of whatever it holds for them.
QVariantMap withRecord(QVariantMap data, const QString& role, const QString& adminId, const std::optional<QStringList>& assigned)
{
    // An empty role (the super administrator cleared it) reads as no role: an owner.
    if (role.isEmpty()) data.remove(kRole);
    else data.insert(kRole, role);
    if (adminId.isEmpty()) data.remove(kAdminId);
    else data.insert(kAdminId, adminId);
    if (assigned) data.insert(kAssigned, *assigned);
    else data.remove(kAssigned);
    return data;
}

} // namespace

std::optional<QVariantMap> LocalCloudBackend::presentedDocument(const QString& path)
{
    std::optional<QVariantMap> stored = loadDocument(path);
    if (!stored || !isAccountDocument(segmentsOf(path))) return stored;
    if (const auto record = loadRecord(path.section(QLatin1Char('/'), 1, 1)))
        return withRecord(*stored, record->role, record->adminId, record->assigned);
    return stored;
}

void LocalCloudBackend::post(std::function<void()> fn)
{
    QTimer::singleShot(0, this, std::move(fn));
}

// ---- instances -----------------------------------------------------------------------------

CloudError LocalCloudBackend::initializeApp(const QString& appName, const CloudOptions& options)
{
    if (_openError) return _openError;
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
    if (_openError) return _openError;
    if (!_apps.contains(appName))
        return CloudError::app(QStringLiteral("no-app"), QStringLiteral("The cloud app \"%1\" has not been created.")
                                                              .arg(appName.isEmpty() ? QStringLiteral("[DEFAULT]") : appName));
    return {};
}

// ---- accounts ------------------------------------------------------------------------------

std::optional<CloudUser> LocalCloudBackend::currentUser(const QString& appName) const
{
    if (requireApp(appName) || !_sessions.contains(appName)) return std::nullopt;
    const Session& s = _sessions[appName];
    return CloudUser{s.uid, s.email};
}

void LocalCloudBackend::startSession(const QString& appName, const QString& uid, const QString& email)
{
    const QDateTime now = _config.now();
    _sessions.insert(appName, Session{uid, email, now, {}, {}});
    if (appName.isEmpty())
        _db.exec(QStringLiteral("INSERT OR REPLACE INTO sessions(app, uid, signed_in_at) VALUES('', ?, ?)"), {uid, timeText(now)});
}

void LocalCloudBackend::endSession(const QString& appName)
{
    _sessions.remove(appName);
    if (appName.isEmpty()) _db.exec(QStringLiteral("DELETE FROM sessions WHERE app = ''"));
}

CloudError LocalCloudBackend::signIn(const QString& email, const QString& password, const QString& appName, CloudUser* user)
{
    if (auto e = requireApp(appName)) return e;
    const QString normalized = email.trimmed().toLower();
    if (normalized.isEmpty() || password.isEmpty())
        return CloudError::account(QStringLiteral("invalid-credential"), QStringLiteral("Enter an e-mail address and a password."));
    QList<LocalSqlite::Row> rows;
    if (!_db.exec(QStringLiteral("SELECT uid, salt, hash, iterations FROM accounts WHERE email = ?"), {normalized}, &rows))
        return storageError(QStringLiteral("Sign-in failed"), _db.lastError());
    // One answer for an unknown address and a wrong password, so sign-in tells nobody which
    // addresses have accounts.
    const CloudError wrong = CloudError::account(QStringLiteral("invalid-credential"),
                                                 QStringLiteral("The e-mail address or the password is incorrect."));
    if (rows.isEmpty()) return wrong;
    const LocalSqlite::Row& account = rows.first();
    const QString uid = account[0].toString();
    if (!sameBytes(derive(password, account[1].toByteArray(), account[3].toInt()), account[2].toByteArray())) return wrong;
    startSession(appName, uid, normalized);
    *user = CloudUser{uid, normalized};
    return {};
}

CloudError LocalCloudBackend::signUp(const QString& email, const QString& password, const QString& appName, CloudUser* user)
{
    if (auto e = requireApp(appName)) return e;
    const QString normalized = email.trimmed().toLower();
    if (!plausibleEmail(normalized))
        return CloudError::account(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    if (password.size() < 6)
        return CloudError::account(QStringLiteral("weak-password"), QStringLiteral("Password should be at least 6 characters"));
    QList<LocalSqlite::Row> taken;
    if (!_db.exec(QStringLiteral("SELECT 1 FROM accounts WHERE email = ?"), {normalized}, &taken))
        return storageError(QStringLiteral("Sign-up failed"), _db.lastError());
    if (!taken.isEmpty())
        return CloudError::account(QStringLiteral("email-already-in-use"),
                                   QStringLiteral("The email address is already in use by another account."));

    // An account made on a named instance while an owner is signed in on the default instance is
    // that owner's team member (rule 4); every other account is an owner.
    AccountRecord record;
    if (!appName.isEmpty() && _sessions.contains(QString())) {
        const QString owner = _sessions.value(QString()).uid;
        if (loadRecord(owner).value_or(AccountRecord()).role != QLatin1String("team")) {
            record.role = QStringLiteral("team");
            record.adminId = owner;
        }
    }
    const QVariantMap accountDocument = withRecord({}, record.role, record.adminId, record.assigned);

    const QString uid = randomId(28);
    const QByteArray salt = randomBytes(kSaltBytes);
    const QString now = timeText(_config.now());
    const bool ok = _db.exec(QStringLiteral("BEGIN IMMEDIATE"))
        && _db.exec(QStringLiteral("INSERT INTO accounts(uid, email, salt, hash, iterations, created_at) VALUES(?, ?, ?, ?, ?, ?)"),
                    {uid, normalized, salt, derive(password, salt, _config.pbkdf2Iterations), _config.pbkdf2Iterations, now})
        && _db.exec(QStringLiteral("INSERT OR REPLACE INTO documents(path, parent, data, create_time, update_time)"
                                   " VALUES(?, ?, ?, ?, ?)"),
                    {kUsers + QLatin1Char('/') + uid, kUsers, encode(accountDocument), now, now})
        && saveRecord(uid, record) && _db.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        const QString error = _db.lastError();
        _db.exec(QStringLiteral("ROLLBACK"));
        return storageError(QStringLiteral("Sign-up failed"), error);
    }
    startSession(appName, uid, normalized);
    *user = CloudUser{uid, normalized};
    return {};
}

CloudError LocalCloudBackend::signOut(const QString& appName)
{
    if (auto e = requireApp(appName)) return e;
    endSession(appName);
    return {};
}

CloudError LocalCloudBackend::checkRecentSignIn(const QString& appName) const
{
    if (auto e = requireApp(appName)) return e;
    if (!_sessions.contains(appName))
        return CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    if (_sessions.value(appName).signedInAt.secsTo(_config.now()) > _config.recentLoginSeconds)
        return CloudError::account(QStringLiteral("requires-recent-login"),
                                   QStringLiteral("This operation is sensitive and requires recent authentication. "
                                                  "Log in again before retrying this request."));
    return {};
}

CloudError LocalCloudBackend::deleteUser(const QString& appName)
{
    if (auto e = requireApp(appName)) return e;
    if (!_sessions.contains(appName))
        return CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    if (auto e = checkRecentSignIn(appName)) return e;
    const Session session = _sessions.value(appName);
    const bool ok = _db.exec(QStringLiteral("BEGIN IMMEDIATE"))
        && _db.exec(QStringLiteral("DELETE FROM accounts WHERE uid = ?"), {session.uid})
        && _db.exec(QStringLiteral("DELETE FROM tokens WHERE uid = ?"), {session.uid})
        && _db.exec(QStringLiteral("DELETE FROM sessions WHERE uid = ?"), {session.uid})
        // The account document and the record go with the account (rule 4).
        && _db.exec(QStringLiteral("DELETE FROM documents WHERE path = ?"), {kUsers + QLatin1Char('/') + session.uid})
        && _db.exec(QStringLiteral("DELETE FROM account_roles WHERE uid = ?"), {session.uid}) && _db.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        const QString error = _db.lastError();
        _db.exec(QStringLiteral("ROLLBACK"));
        return storageError(QStringLiteral("Deletion failed"), error);
    }
    for (auto it = _sessions.begin(); it != _sessions.end();) {
        if (it->uid == session.uid) it = _sessions.erase(it);
        else ++it;
    }
    return {};
}

CloudError LocalCloudBackend::idToken(const QString& appName, bool forceRefresh, QString* token)
{
    if (auto e = requireApp(appName)) return e;
    if (!_sessions.contains(appName))
        return CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    Session& s = _sessions[appName];
    const QDateTime now = _config.now();
    // A token is renewed five minutes before it expires, so a caller never sends one that dies
    // on the way.
    if (forceRefresh || s.token.isEmpty() || now.secsTo(s.tokenExpires) < 300) {
        s.token = randomToken();
        s.tokenExpires = now.addSecs(_config.tokenLifetimeSeconds);
        _db.exec(QStringLiteral("DELETE FROM tokens WHERE expires_at < ?"), {timeText(now)});
        if (!_db.exec(QStringLiteral("INSERT INTO tokens(hash, uid, expires_at) VALUES(?, ?, ?)"),
                      {tokenHash(s.token), s.uid, timeText(s.tokenExpires)}))
            return storageError(QStringLiteral("Token failed"), _db.lastError());
    }
    *token = s.token;
    return {};
}

QString LocalCloudBackend::verifyIdToken(const QString& token)
{
    const auto row = _db.first(QStringLiteral("SELECT uid, expires_at FROM tokens WHERE hash = ?"), {tokenHash(token)});
    if (row.isEmpty() || timeFrom(row[1].toString()) <= _config.now()) return {};
    return row[0].toString();
}

// ---- access rules --------------------------------------------------------------------------

CloudError LocalCloudBackend::callerOrError(Caller* caller)
{
    if (auto e = requireApp(QString())) return e;
    if (!_sessions.contains(QString())) return noUser();
    caller->uid = _sessions.value(QString()).uid;
    caller->superAdmin = !_config.superAdminId.isEmpty() && caller->uid == _config.superAdminId;
    caller->record = loadRecord(caller->uid).value_or(AccountRecord());
    return {};
}

std::optional<QVariantMap> LocalCloudBackend::loadDocument(const QString& path)
{
    const auto row = _db.first(QStringLiteral("SELECT data FROM documents WHERE path = ?"), {path});
    if (row.isEmpty()) return std::nullopt;
    return decode(row[0].toByteArray());
}

bool LocalCloudBackend::mayUseBusinessTree(const Caller& caller, const QString& owner, const QString& businessId) const
{
    if (caller.superAdmin || caller.uid == owner) return true;
    const bool memberOfOwner = caller.record.role == QLatin1String("team") && caller.record.adminId == owner;
    return memberOfOwner && !businessId.isEmpty() && caller.record.assigned.value_or(QStringList()).contains(businessId);
}

bool LocalCloudBackend::mayReadDocument(const Caller& caller, const QStringList& s, const std::optional<AccountRecord>& account) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kUsers) return false;
    const QString uid = s.value(1);
    if (s.size() == 2) return uid == caller.uid || (account && account->adminId == caller.uid);
    if (s.size() >= 4 && s.value(2) == kBusinesses) return mayUseBusinessTree(caller, uid, s.value(3));
    return uid == caller.uid;
}

bool LocalCloudBackend::mayWriteDocument(const Caller& caller, const QStringList& s, const std::optional<AccountRecord>& account,
                                         const std::optional<QVariantMap>& after) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kUsers) return false;
    const QString uid = s.value(1);
    if (s.size() == 2) {
        if (!account) return false; // no such account: only the super administrator writes there
        const bool own = uid == caller.uid;
        const bool ownersMember = !account->adminId.isEmpty() && account->adminId == caller.uid;
        if (!after) return ownersMember || (own && account->adminId.isEmpty());
        if (own) return sameProtectedFields(withRecord({}, account->role, account->adminId, account->assigned), *after);
        return ownersMember && after->value(kAdminId).toString() == caller.uid;
    }
    if (s.size() >= 4 && s.value(2) == kBusinesses) return mayUseBusinessTree(caller, uid, s.value(3));
    return uid == caller.uid;
}

bool LocalCloudBackend::mayUseFile(const Caller& caller, const QStringList& s) const
{
    if (caller.superAdmin) return true;
    if (s.value(0) != kAttachments || s.size() < 2) return false;
    if (s.value(1) == caller.uid) return true;
    return s.size() >= 3 && mayUseBusinessTree(caller, s.value(1), s.value(2));
}

// ---- documents -----------------------------------------------------------------------------

CloudError LocalCloudBackend::get(const QString& path, CloudDocument* document)
{
    const QStringList s = segmentsOf(path);
    if (s.isEmpty() || s.size() % 2 != 0) return badPath(path);
    Caller caller;
    if (auto e = callerOrError(&caller)) return e;
    const std::optional<AccountRecord> account = isAccountDocument(s) ? loadRecord(s.value(1)) : std::nullopt;
    if (!mayReadDocument(caller, s, account)) return denied();
    const auto stored = presentedDocument(path);
    *document = CloudDocument{path, stored.value_or(QVariantMap()), stored.has_value()};
    return {};
}

CloudError LocalCloudBackend::readCollection(const Caller& caller, const QString& collectionPath, const QString& field,
                                             const QVariant* value, QList<CloudDocument>* documents, const QString& after,
                                             int limit, QString* nextAfter)
{
    const QStringList s = segmentsOf(collectionPath);
    if (s.isEmpty() || s.size() % 2 != 1) return badPath(collectionPath);

    // Which documents of the collection the caller may see: all, those of one filter, or none.
    bool filterToAssigned = false;
    if (!caller.superAdmin) {
        const QString account = s.value(1);
        if (s.size() == 1) {
            const bool ownMembersQuery = s.value(0) == kUsers && value && field == kAdminId && value->toString() == caller.uid;
            if (!ownMembersQuery) return denied();
        } else if (s.value(0) != kUsers) {
            return denied();
        } else if (s.size() == 3 && s.value(2) == kBusinesses) {
            if (account != caller.uid) {
                if (!(caller.record.role == QLatin1String("team") && caller.record.adminId == account)) return denied();
                filterToAssigned = true;
            }
        } else if (s.size() >= 5 && s.value(2) == kBusinesses) {
            if (!mayUseBusinessTree(caller, account, s.value(3))) return denied();
        } else if (account != caller.uid) {
            return denied();
        }
    }

    QList<LocalSqlite::Row> rows;
    const QString prefix = collectionPath + QLatin1Char('/');
    // One row more than the page is read, to tell whether another page follows.
    if (!_db.exec(QStringLiteral("SELECT path, data FROM documents WHERE parent = ? AND path > ? ORDER BY path LIMIT ?"),
                  {collectionPath, after.isEmpty() ? prefix : after, limit > 0 ? limit + 1 : -1}, &rows))
        return storageError(QStringLiteral("Read failed"), _db.lastError());
    const bool more = limit > 0 && rows.size() > limit;
    if (more) rows.removeLast();
    if (nextAfter) *nextAfter = more ? rows.last()[0].toString() : QString();
    const QStringList assigned = caller.record.assigned.value_or(QStringList());
    const bool accounts = s.size() == 1 && s.value(0) == kUsers;
    documents->reserve(documents->size() + rows.size());
    for (const LocalSqlite::Row& row : rows) {
        CloudDocument d{row[0].toString(), decode(row[1].toByteArray()), true};
        // Account documents are matched and answered as they are read: with their records.
        if (accounts)
            if (const auto record = loadRecord(d.id())) d.data = withRecord(d.data, record->role, record->adminId, record->assigned);
        if (value && d.data.value(field) != *value) continue;
        if (value && !d.data.contains(field)) continue;
        if (filterToAssigned && !assigned.contains(d.id())) continue;
        documents->append(std::move(d));
    }
    return {};
}

CloudError LocalCloudBackend::list(const QString& collectionPath, QList<CloudDocument>* documents)
{
    Caller caller;
    if (auto e = callerOrError(&caller)) return e;
    return readCollection(caller, collectionPath, {}, nullptr, documents);
}

CloudError LocalCloudBackend::listPage(const QString& collectionPath, const QString& after, int limit,
                                       QList<CloudDocument>* documents, QString* nextAfter)
{
    Caller caller;
    if (auto e = callerOrError(&caller)) return e;
    // A page starts only after a document of this collection.
    if (!after.isEmpty() && parentOf(after) != collectionPath) return badPath(after);
    return readCollection(caller, collectionPath, {}, nullptr, documents, after, std::max(limit, 1), nextAfter);
}

CloudError LocalCloudBackend::query(const QString& collectionPath, const QString& field, const QVariant& value,
                                    QList<CloudDocument>* documents)
{
    Caller caller;
    if (auto e = callerOrError(&caller)) return e;
    if (field.isEmpty()) return CloudError::documents(QStringLiteral("invalid-argument"), QStringLiteral("A query needs a field."));
    return readCollection(caller, collectionPath, field, &value, documents);
}

namespace {

bool holdsServerTimestamp(const QVariant& value)
{
    if (CloudDocuments::isServerTimestamp(value)) return true;
    if (value.typeId() == QMetaType::QVariantMap) {
        for (const QVariant& v : *static_cast<const QVariantMap*>(value.constData()))
            if (holdsServerTimestamp(v)) return true;
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : *static_cast<const QVariantList*>(value.constData()))
            if (holdsServerTimestamp(v)) return true;
    }
    return false;
}

} // namespace

QVariant LocalCloudBackend::resolveServerTimestamps(const QVariant& value, const QDateTime& now) const
{
    // Only a map or list that holds a marker is copied; everything else is shared as it is.
    if (CloudDocuments::isServerTimestamp(value)) return now;
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap& in = *static_cast<const QVariantMap*>(value.constData());
        QVariantMap out = in;
        for (auto it = in.cbegin(); it != in.cend(); ++it)
            if (holdsServerTimestamp(it.value())) out.insert(it.key(), resolveServerTimestamps(it.value(), now));
        return out;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList& in = *static_cast<const QVariantList*>(value.constData());
        QVariantList out = in;
        for (qsizetype i = 0; i < in.size(); ++i)
            if (holdsServerTimestamp(in.at(i))) out[i] = resolveServerTimestamps(in.at(i), now);
        return out;
    }
    return value;
}

CloudError LocalCloudBackend::commit(const QList<CloudWrite>& writes)
{
    if (writes.size() > CloudDocuments::kMaxWritesPerCommit)
        return CloudError::documents(QStringLiteral("invalid-argument"),
                                     QStringLiteral("A commit takes at most %1 writes.").arg(CloudDocuments::kMaxWritesPerCommit));
    Caller caller;
    if (auto e = callerOrError(&caller)) return e;
    const QDateTime now = _config.now();
    const QString nowText = timeText(now);

    if (!_db.exec(QStringLiteral("BEGIN IMMEDIATE"))) return storageError(QStringLiteral("Write failed"), _db.lastError());
    auto fail = [this](CloudError e) {
        _db.exec(QStringLiteral("ROLLBACK"));
        return e;
    };
    const QString upsert = QStringLiteral("INSERT INTO documents(path, parent, data, create_time, update_time) VALUES(?, ?, ?, ?, ?)"
                                          " ON CONFLICT(path) DO UPDATE SET data = excluded.data, update_time = excluded.update_time");
    const QString erase = QStringLiteral("DELETE FROM documents WHERE path = ?");
    QSet<QString> touched;
    for (const CloudWrite& w : writes) {
        const QStringList s = segmentsOf(w.path);
        if (s.isEmpty() || s.size() % 2 != 0) return fail(badPath(w.path));
        // The stored document matters to merges and updates; a plain set needs no read. An
        // account document is merged as it is read, with its record.
        const bool accountDocument = isAccountDocument(s);
        std::optional<AccountRecord> account = accountDocument ? loadRecord(s.value(1)) : std::nullopt;
        const std::optional<QVariantMap> before = w.kind != CloudWrite::Kind::Set ? presentedDocument(w.path) : std::nullopt;
        std::optional<QVariantMap> after;
        switch (w.kind) {
        case CloudWrite::Kind::Set:
            after = resolveServerTimestamps(w.data, now).toMap();
            break;
        case CloudWrite::Kind::Update:
            if (!before)
                return fail(CloudError::documents(QStringLiteral("not-found"), QStringLiteral("No document to update: ") + w.path));
            [[fallthrough]];
        case CloudWrite::Kind::Merge: {
            const QVariantMap fields = resolveServerTimestamps(w.data, now).toMap();
            if (!before) {
                after = fields;
                break;
            }
            QVariantMap merged = *before;
            for (auto it = fields.cbegin(); it != fields.cend(); ++it) merged.insert(it.key(), it.value());
            after = std::move(merged);
            break;
        }
        case CloudWrite::Kind::Delete:
            break;
        }
        if (!mayWriteDocument(caller, s, account, after)) return fail(denied());
        if (account && after) {
            // Only the member's owner and the super administrator get this far with values that
            // differ from the record; the owner never moves a member to another owner (checked
            // above), so only role and assignment change through it.
            if (after->contains(kRole)) account->role = after->value(kRole).toString();
            if (after->contains(kAssigned)) account->assigned = after->value(kAssigned).toStringList();
            if (caller.superAdmin && after->contains(kAdminId)) account->adminId = after->value(kAdminId).toString();
            if (!saveRecord(s.value(1), *account)) return fail(storageError(QStringLiteral("Write failed"), _db.lastError()));
            after = withRecord(*after, account->role, account->adminId, account->assigned);
        }
        const bool written = after ? _db.exec(upsert, {w.path, parentOf(w.path), encode(*after), nowText, nowText})
                                   : _db.exec(erase, {w.path});
        if (!written) return fail(storageError(QStringLiteral("Write failed"), _db.lastError()));
        touched.insert(parentOf(w.path));
        // A change of the caller's own record changes what it may do next in the batch.
        if (account && s.value(1) == caller.uid) caller.record = *account;
    }
    if (!_db.exec(QStringLiteral("COMMIT"))) return fail(storageError(QStringLiteral("Write failed"), _db.lastError()));
    for (auto it = _watches.begin(); it != _watches.end(); ++it)
        if (touched.contains(it->collection)) scheduleWatch(it.key());
    return {};
}

int LocalCloudBackend::watch(const QString& collectionPath, const QString& field, const QVariant& value,
                             CloudDocuments::ListCallback onChange)
{
    const int id = _nextWatchId++;
    _watches.insert(id, Watch{collectionPath, field, value, std::move(onChange), {}, false, false});
    scheduleWatch(id);
    return id;
}

void LocalCloudBackend::unwatch(int watchId) { _watches.remove(watchId); }

void LocalCloudBackend::scheduleWatch(int watchId)
{
    auto it = _watches.find(watchId);
    if (it == _watches.end() || it->pending || it->failed) return;
    it->pending = true;
    post([this, watchId] { runWatch(watchId); });
}

void LocalCloudBackend::runWatch(int watchId)
{
    auto it = _watches.find(watchId);
    if (it == _watches.end()) return;
    it->pending = false;
    QList<CloudDocument> documents;
    const CloudError error = query(it->collection, it->field, it->value, &documents);
    QByteArray answer;
    {
        QDataStream out(&answer, QIODevice::WriteOnly);
        for (const CloudDocument& d : documents) out << d.path << encode(d.data);
    }
    if (!error && !it->lastAnswer.isNull() && answer == it->lastAnswer) return;
    it->lastAnswer = answer.isNull() ? QByteArray("") : answer;
    if (error) it->failed = true;
    const auto onChange = it->onChange; // the callback may unwatch
    onChange(error, documents);
}

// ---- files ---------------------------------------------------------------------------------

namespace {
CloudError fileDenied()
{
    return CloudError::files(QStringLiteral("unauthorized"), QStringLiteral("User does not have permission to access this object."));
}
CloudError fileNotFound(const QString& path)
{
    return CloudError::files(QStringLiteral("object-not-found"), QStringLiteral("No object exists at ") + path);
}
} // namespace

CloudError LocalCloudBackend::putFile(const QString& objectPath, const QString& localFilePath)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    QFile source(localFilePath);
    if (!source.exists()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("No file at ") + localFilePath);
    const QString blob = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString target = QDir(_config.folder).filePath(QStringLiteral("files/") + blob);
    if (!source.copy(target)) return CloudError::files(QStringLiteral("unknown"), source.errorString());

    const QString replaced = _db.first(QStringLiteral("SELECT blob FROM files WHERE path = ?"), {objectPath}).value(0).toString();
    if (!_db.exec(QStringLiteral("INSERT OR REPLACE INTO files(path, blob, token, size, update_time) VALUES(?, ?, ?, ?, ?)"),
                  {objectPath, blob, randomToken(), QFileInfo(target).size(), timeText(_config.now())})) {
        QFile::remove(target);
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    }
    if (!replaced.isEmpty()) QFile::remove(QDir(_config.folder).filePath(QStringLiteral("files/") + replaced));
    return {};
}

CloudError LocalCloudBackend::downloadUrl(const QString& objectPath, QUrl* url)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    const auto row = _db.first(QStringLiteral("SELECT token FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    QUrl made;
    made.setScheme(QString::fromLatin1(kUrlScheme));
    made.setHost(QStringLiteral("files"));
    made.setPath(QLatin1Char('/') + objectPath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), row[0].toString());
    made.setQuery(query);
    *url = made;
    return {};
}

CloudError LocalCloudBackend::listFiles(const QString& folderPath, QStringList* objectPaths)
{
    QString folder = folderPath;
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QStringList s = segmentsOf(folder);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid folder path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    const QString prefix = folder + QLatin1Char('/');
    QList<LocalSqlite::Row> rows;
    if (!_db.exec(QStringLiteral("SELECT path FROM files WHERE substr(path, 1, ?) = ? ORDER BY path"), {prefix.size(), prefix}, &rows))
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    for (const auto& row : rows) objectPaths->append(row[0].toString());
    return {};
}

CloudError LocalCloudBackend::removeFile(const QString& objectPath)
{
    const QStringList s = segmentsOf(objectPath);
    if (s.isEmpty()) return CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("Invalid object path."));
    Caller caller;
    if (auto e = callerOrError(&caller)) return CloudError::files(e.code, e.message);
    if (!mayUseFile(caller, s)) return fileDenied();
    const auto row = _db.first(QStringLiteral("SELECT blob FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    const QString blob = row[0].toString();
    if (!_db.exec(QStringLiteral("DELETE FROM files WHERE path = ?"), {objectPath}))
        return CloudError::files(QStringLiteral("unknown"), _db.lastError());
    QFile::remove(QDir(_config.folder).filePath(QStringLiteral("files/") + blob));
    return {};
}

bool LocalCloudBackend::servesUrl(const QUrl& url)
{
    return url.scheme() == QLatin1String(kUrlScheme) && url.host() == QLatin1String("files");
}

CloudError LocalCloudBackend::readUrl(const QUrl& url, QByteArray* data)
{
    if (!servesUrl(url)) return CloudError::files(QStringLiteral("invalid-url"), QStringLiteral("Not a download URL of this cloud."));
    const QString objectPath = url.path().mid(1);
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    const auto row = _db.first(QStringLiteral("SELECT blob, token FROM files WHERE path = ?"), {objectPath});
    if (row.isEmpty()) return fileNotFound(objectPath);
    if (!sameBytes(token.toUtf8(), row[1].toString().toUtf8())) return fileDenied();
    QFile file(QDir(_config.folder).filePath(QStringLiteral("files/") + row[0].toString()));
    if (!file.open(QIODevice::ReadOnly)) return CloudError::files(QStringLiteral("unknown"), file.errorString());
    *data = file.readAll();
    return {};
}
