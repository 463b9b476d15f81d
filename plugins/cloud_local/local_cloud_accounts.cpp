// The embedded cloud's accounts: sign-up, sign-in and sign-out per instance, deleting an
// account, the ID tokens it issues, and the backend's record of each account's standing (rule 4
// of local_cloud_backend.h) with what that standing lets a caller reach.
#include "local_cloud_backend.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>

#include "local_cloud_internals.h"

using namespace local_cloud;

namespace {

// Salt length and derived key length; 32 bytes is one SHA-256 output, which is what derive asks
// for.
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

// Reported by asker when nobody is signed in on the default instance.
CloudError noUser()
{
    return CloudError::documents(QStringLiteral("permission-denied"),
                                 QStringLiteral("Missing or insufficient permissions: nobody is signed in."));
}

QString randomId(int length)
{
    // 62 characters, matching bounded(62), which yields indexes 0 to 61; the system generator
    // picks each one.
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    auto* gen = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) id += QLatin1Char(kAlphabet[gen->bounded(62)]);
    return id;
}

// PBKDF2-HMAC-SHA256 into kHashBytes bytes; signIn passes each account's stored iteration count,
// so accounts made under an older pbkdf2Iterations setting still sign in.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kHashBytes);
}

// Only this digest goes into the tokens table, and verifyIdToken finds a token by it.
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

} // namespace

std::optional<LocalCloudBackend::AccountRecord> LocalCloudBackend::loadRecord(LocalSqlite& db, const QString& uid)
{
    // A uid with no row gives nullopt, not a default record.
    const auto row = db.first(QStringLiteral("SELECT role, admin_id, assigned FROM account_roles WHERE uid = ?"), {uid});
    if (row.isEmpty()) return std::nullopt;
    AccountRecord record;
    record.role = row[0].toString();
    record.adminId = row[1].toString();
    // A NULL column leaves assigned empty, which is not the same as an empty list.
    if (!row[2].isNull()) record.assigned = decode<QStringList>(row[2].toByteArray());
    return record;
}

bool LocalCloudBackend::saveRecord(LocalSqlite& db, const QString& uid, const AccountRecord& record)
{
    // Replaces any earlier row; an empty admin ID and an absent list are stored as NULL, which
    // loadRecord reads back as empty.
    return db.exec(QStringLiteral("INSERT OR REPLACE INTO account_roles(uid, role, admin_id, assigned) VALUES(?, ?, ?, ?)"),
                    {uid, record.role, record.adminId.isEmpty() ? QVariant() : QVariant(record.adminId),
                     record.assigned ? QVariant(encode(*record.assigned)) : QVariant()});
}

std::optional<CloudUser> LocalCloudBackend::currentUser(const QString& appName) const
{
    // A failed app check also gives nullopt, just as a missing session does.
    if (requireApp(appName) || !_sessions.contains(appName)) return std::nullopt;
    const Session& s = _sessions[appName];
    return CloudUser{s.uid, s.email};
}

void LocalCloudBackend::startSession(const QString& appName, const QString& uid, const QString& email)
{
    const QDateTime now = _config.now();
    // Replaces any earlier session of that instance in memory.
    _sessions.insert(appName, Session{uid, email, now, {}, {}});
    // Only the default instance's session is written to the sessions table; named instances keep
    // theirs in memory alone.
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
    // Re-derives the key with the account's stored salt and iteration count and compares it with
    // the stored hash.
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
    // size counts UTF-16 code units, so six such units pass even when they form fewer visible
    // characters.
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
    // The owner is whoever is signed in on the default instance; if that account is itself a team
    // member, the new account stays an owner.
    if (!appName.isEmpty() && _sessions.contains(QString())) {
        const QString owner = _sessions.value(QString()).uid;
        if (loadRecord(owner).value_or(AccountRecord()).role != QLatin1String("team")) {
            record.role = QStringLiteral("team");
            record.adminId = owner;
        }
    }
    // Carries the same role and admin ID as the record saved in the transaction below.
    const QVariantMap accountDocument = withRecord({}, record.role, record.adminId, record.assigned);

    const QString uid = randomId(28);
    const QByteArray salt = randomBytes(kSaltBytes);
    const QString now = timeText(_config.now());
    // BEGIN IMMEDIATE takes the write lock at once; the && chain stops at the first failing step,
    // so the account, its users document and its record are committed together or not at all.
    const bool ok = _db.exec(QStringLiteral("BEGIN IMMEDIATE"))
        && _db.exec(QStringLiteral("INSERT INTO accounts(uid, email, salt, hash, iterations, created_at) VALUES(?, ?, ?, ?, ?, ?)"),
                    {uid, normalized, salt, derive(password, salt, _config.pbkdf2Iterations), _config.pbkdf2Iterations, now})
        && _db.exec(QStringLiteral("INSERT OR REPLACE INTO documents(path, parent, data, create_time, update_time)"
                                   " VALUES(?, ?, ?, ?, ?)"),
                    {kUsers + QLatin1Char('/') + uid, kUsers, encode(accountDocument), now, now})
        && saveRecord(uid, record) && _db.exec(QStringLiteral("COMMIT"));
    if (!ok) {
        // Read before ROLLBACK, which could otherwise replace the error text.
        const QString error = _db.lastError();
        _db.exec(QStringLiteral("ROLLBACK"));
        return storageError(QStringLiteral("Sign-up failed"), error);
    }
    // The new account is signed in on the instance that made it, and only after the commit.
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
    // With recentLoginSeconds 300, a sign-in 301 seconds ago fails here and one 300 seconds ago
    // passes.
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
    // Copied because the loop below erases sessions from the map.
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
    // Ends every instance's session of the deleted account, not only the caller's.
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
        // With tokenLifetimeSeconds 3600, a token issued at second 0 lasts until second 3600; a
        // call at second 3301, 299 seconds before that, gets a new token.
        s.token = randomToken();
        s.tokenExpires = now.addSecs(_config.tokenLifetimeSeconds);
        // Expired rows of every account are purged whenever a token is issued.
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
    if (opened()) return {};
    const auto row = _db.first(QStringLiteral("SELECT uid, expires_at FROM tokens WHERE hash = ?"), {tokenHash(token)});
    // An unknown token, or one at or past its expiry, gives an empty uid.
    if (row.isEmpty() || timeFrom(row[1].toString()) <= _config.now()) return {};
    return row[0].toString();
}

// What a caller may reach

CloudError LocalCloudBackend::callerOrError(Caller* caller)
{
    return callerOf(_db, asker(), caller);
}

LocalCloudBackend::Asker LocalCloudBackend::asker() const
{
    Asker asker;
    // Callers are always judged by the default instance's session.
    asker.error = requireApp(QString());
    if (asker.error) return asker;
    if (!_sessions.contains(QString())) {
        asker.error = noUser();
        return asker;
    }
    asker.uid = _sessions.value(QString()).uid;
    // An empty configured super-admin ID makes nobody a super-admin.
    asker.superAdmin = !_config.superAdminId.isEmpty() && asker.uid == _config.superAdminId;
    return asker;
}

CloudError LocalCloudBackend::callerOf(LocalSqlite& db, const Asker& asker, Caller* caller)
{
    if (asker.error) return asker.error;
    caller->uid = asker.uid;
    caller->superAdmin = asker.superAdmin;
    // A signed-in account with no account_roles row gets a default AccountRecord rather than an
    // error.
    caller->record = loadRecord(db, asker.uid).value_or(AccountRecord());
    return {};
}

bool LocalCloudBackend::mayUseBusinessTree(const Caller& caller, const QString& owner, const QString& businessId) const
{
    // Super-admins and the tree's owner always pass.
    if (caller.superAdmin || caller.uid == owner) return true;
    const bool memberOfOwner = caller.record.role == QLatin1String("team") && caller.record.adminId == owner;
    // Otherwise only a team member of that owner whose assigned list names the business passes: a
    // record with role team, admin "u1" and assigned ["b7"] reaches owner "u1"'s "b7" but not
    // "b8", and an empty business ID or an absent list never passes.
    return memberOfOwner && !businessId.isEmpty() && caller.record.assigned.value_or(QStringList()).contains(businessId);
}
