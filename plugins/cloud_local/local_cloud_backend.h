// The embedded cloud: the default backend, so the program runs with no cloud project at all. It
// keeps, in one SQLite file of its own ("cloud.db" in its folder), the documents, the accounts
// (e-mail and a salted PBKDF2-HMAC-SHA256 hash, never the password), the default instance's
// sign-in (so it survives a restart) and the hashes of the ID tokens it issued; uploaded files lie
// in its "files" folder under random names. It enforces the access rules itself:
//   (1) nobody signed in on the default instance may read or write nothing;
//   (2) an account owns users/{its id} and everything below it;
//   (3) a team member (its account document has role "team" and admin_id = its owner) may use
//       users/{owner}/businesses/{b}/... and attachments/{owner}/{b}/... only for the businesses b
//       listed in its own "assigned_businesses"; reading the owner's business collection answers
//       only those businesses;
//   (4) "role", "admin_id" and "assigned_businesses" of an account are the backend's own record
//       (table account_roles), kept beside the account and outside the document the account
//       writes: the record is made at sign-up (role "admin"; or, for an account made on a named
//       instance while an owner is signed in on the default one, role "team" and admin_id = that
//       owner) and afterwards changed only by the owner of a member (never its admin_id) or by the
//       super administrator, through writes of the account document. Every read of an account
//       document shows the record's values, whatever the stored document holds; any other write
//       must carry them as they are. An account document is deleted with its account, by the
//       account's owner (an owner account is its own) or by the super administrator, never by a
//       team member itself; and making it again can never change the record;
//   (5) an owner may read and change its members' account documents and query "users" by
//       admin_id = its own id; nobody else may list "users";
//   (6) the super administrator (an installation setting; empty: nobody) may read and write all.
// The calls here are synchronous and run on the thread that made the backend; the service objects
// of local_cloud_services.h make them asynchronous. The document service's reads and commits are
// the exception: a push commits hundreds of bills at a time and a restore reads them back, so
// those run, one after another in the order asked for, on a thread of the backend's own over a
// connection of its own (the *InTurn calls), and answer on the backend's thread. The class is
// written in four files: opening and instances (local_cloud_backend.cpp), accounts
// (local_cloud_accounts.cpp), documents (local_cloud_documents.cpp) and files
// (local_cloud_files.cpp).
#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

#include "platform/cloud_account.h"
#include "platform/cloud_app.h"
#include "platform/cloud_documents.h"
#include "platform/cloud_files.h"
#include "local_sqlite.h"

struct LocalCloudConfig {
    QString folder;                 // holds cloud.db and files/
    QString superAdminId;           // empty: nobody
    int pbkdf2Iterations = 210000;  // for new hashes; each hash keeps its own count
    int recentLoginSeconds = 300;   // deleting the login account needs a sign-in this recent
    int tokenLifetimeSeconds = 3600;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

class LocalCloudBackend : public QObject {
    Q_OBJECT
public:
    // Scheme of the download URLs of uploaded files: quillora-cloud://files/{path}?token=...
    static constexpr const char* kUrlScheme = "quillora-cloud";

    explicit LocalCloudBackend(LocalCloudConfig config, QObject* parent = nullptr);
    ~LocalCloudBackend() override;

    // The backend of this process, in the application's data folder, made at first use and kept
    // while a service holds it.
    static std::shared_ptr<LocalCloudBackend> shared(const QString& superAdminId);

    const LocalCloudConfig& config() const { return _config; }

    // Instances
    CloudError initializeApp(const QString& appName, const CloudOptions& options);
    bool hasApp(const QString& appName) const { return _apps.contains(appName); }
    CloudError deleteApp(const QString& appName);
    CloudOptions options(const QString& appName) const { return _apps.value(appName); }

    // Accounts
    std::optional<CloudUser> currentUser(const QString& appName) const;
    CloudError signIn(const QString& email, const QString& password, const QString& appName, CloudUser* user);
    CloudError signUp(const QString& email, const QString& password, const QString& appName, CloudUser* user);
    CloudError signOut(const QString& appName);
    CloudError deleteUser(const QString& appName);
    // "requires-recent-login" when the session is older than recentLoginSeconds.
    CloudError checkRecentSignIn(const QString& appName) const;
    CloudError idToken(const QString& appName, bool forceRefresh, QString* token);
    // The account id an unexpired token was issued to, or empty.
    QString verifyIdToken(const QString& token);

    // Documents (as the default instance's user)
    CloudError get(const QString& path, CloudDocument* document);
    CloudError list(const QString& collectionPath, QList<CloudDocument>* documents);
    // The documents of a collection whose ids come after `after` (all when empty), at most limit
    // of them read; *nextAfter is where the next page starts, empty when the collection has no
    // more. Each page is read with the caller's rights at that moment.
    CloudError listPage(const QString& collectionPath, const QString& after, int limit, QList<CloudDocument>* documents,
                        QString* nextAfter);
    CloudError query(const QString& collectionPath, const QString& field, const QVariant& value,
                     QList<CloudDocument>* documents);
    CloudError commit(const QList<CloudWrite>& writes);
    int watch(const QString& collectionPath, const QString& field, const QVariant& value,
              CloudDocuments::ListCallback onChange);

    // The same, run in turn on the backend's document thread and answered on a later turn of this
    // thread's event loop, in the order they were asked for: each sees what the commits asked for
    // before it wrote, and whoever is signed in when a call is made is who asks. A commit's answer
    // comes once its writes are in the file, where any read then finds them.
    void getInTurn(const QString& path, CloudDocuments::DocumentCallback done);
    void listInTurn(const QString& collectionPath, CloudDocuments::ListCallback done);
    void listPageInTurn(const QString& collectionPath, const QString& after, int limit,
                        std::function<void(CloudError, QList<CloudDocument>, QString nextAfter)> done);
    void queryInTurn(const QString& collectionPath, const QString& field, const QVariant& value,
                     CloudDocuments::ListCallback done);
    void commitInTurn(const QList<CloudWrite>& writes, CloudDocuments::DoneCallback done);
    void unwatch(int watchId);

    // Files (as the default instance's user, except readUrl, which needs only the URL)
    CloudError putFile(const QString& objectPath, const QString& localFilePath);
    CloudError downloadUrl(const QString& objectPath, QUrl* url);
    CloudError listFiles(const QString& folderPath, QStringList* objectPaths);
    CloudError removeFile(const QString& objectPath);
    static bool servesUrl(const QUrl& url);
    CloudError readUrl(const QUrl& url, QByteArray* data);

    // Runs fn on the backend's event loop on a later turn (dropped when the backend is gone).
    void post(std::function<void()> fn);

private:
    struct Session {
        QString uid;
        QString email;
        QDateTime signedInAt;
        QString token;
        QDateTime tokenExpires;
    };
    // The backend's record of an account's standing (rule 4).
    struct AccountRecord {
        QString role = QStringLiteral("admin");
        QString adminId;                       // empty: nobody's team member
        std::optional<QStringList> assigned;   // absent until an owner first assigns
    };
    struct Caller {
        QString uid;
        bool superAdmin = false;
        AccountRecord record;
    };
    // Who asks, as the default instance's sign-in stands when a call is made, or why nobody may;
    // the caller's record is read by the connection that runs the call.
    struct Asker {
        CloudError error;
        QString uid;
        bool superAdmin = false;
    };
    struct Watch {
        QString collection;
        QString field;
        QVariant value;
        CloudDocuments::ListCallback onChange;
        QByteArray lastAnswer;
        bool failed = false;
        bool pending = false;
    };

    // Opening and instances (local_cloud_backend.cpp)
    // The error of opening the file, which is opened by the first call that asks.
    CloudError opened() const;
    CloudError open();
    CloudError migrateRecords();
    CloudError requireApp(const QString& appName) const;

    // Accounts, their records and what a caller may reach (local_cloud_accounts.cpp)
    CloudError callerOrError(Caller* caller);
    Asker asker() const;
    CloudError callerOf(LocalSqlite& db, const Asker& asker, Caller* caller);
    void startSession(const QString& appName, const QString& uid, const QString& email);
    void endSession(const QString& appName);
    std::optional<AccountRecord> loadRecord(const QString& uid) { return loadRecord(_db, uid); }
    std::optional<AccountRecord> loadRecord(LocalSqlite& db, const QString& uid);
    bool saveRecord(const QString& uid, const AccountRecord& record) { return saveRecord(_db, uid, record); }
    bool saveRecord(LocalSqlite& db, const QString& uid, const AccountRecord& record);
    bool mayUseBusinessTree(const Caller& caller, const QString& owner, const QString& businessId) const;

    // Documents (local_cloud_documents.cpp). Each call is made of what the backend's thread knows
    // when it is asked (who asks, the time) and the work over a connection, which runs on
    // whichever thread the call is answered from.
    std::optional<QVariantMap> loadDocument(LocalSqlite& db, const QString& path);
    // A stored document as it is read: an account document carries its account's record.
    std::optional<QVariantMap> presentedDocument(LocalSqlite& db, const QString& path);
    CloudError getAs(LocalSqlite& db, const Asker& asker, const QString& path, CloudDocument* document);
    CloudError listPageAs(LocalSqlite& db, const Asker& asker, const QString& collectionPath, const QString& after,
                          int limit, QList<CloudDocument>* documents, QString* nextAfter);
    CloudError queryAs(LocalSqlite& db, const Asker& asker, const QString& collectionPath, const QString& field,
                       const QVariant& value, QList<CloudDocument>* documents);
    // touched gets the collections the commit changed, whose watches are to be answered again.
    CloudError commitAs(LocalSqlite& db, const Asker& asker, const QDateTime& now, const QList<CloudWrite>& writes,
                        QSet<QString>* touched);
    void answerWatchesOf(const QSet<QString>& touched);
    // Runs work on the document thread with that thread's connection (opened at its first call),
    // then answer on this thread's event loop while the backend lives.
    void inTurn(std::function<void(LocalSqlite& db)> work, std::function<void()> answer);
    bool mayReadDocument(const Caller& caller, const QStringList& segments, const std::optional<AccountRecord>& account) const;
    bool mayWriteDocument(const Caller& caller, const QStringList& segments, const std::optional<AccountRecord>& account,
                          const std::optional<QVariantMap>& after) const;
    // Reads documents after the path `after` (empty: from the start), at most limit (0: all);
    // nextAfter, when given, gets the path of the last document read when more follow.
    CloudError readCollection(LocalSqlite& db, const Caller& caller, const QString& collectionPath, const QString& field,
                              const QVariant* value, QList<CloudDocument>* documents, const QString& after = {},
                              int limit = 0, QString* nextAfter = nullptr);
    QVariant resolveServerTimestamps(const QVariant& value, const QDateTime& now) const;
    void scheduleWatch(int watchId);
    void runWatch(int watchId);

    // Files (local_cloud_files.cpp)
    bool mayUseFile(const Caller& caller, const QStringList& segments) const;

    LocalCloudConfig _config;
    LocalSqlite _db;
    mutable std::optional<CloudError> _openError; // empty until the file is first needed
    QHash<QString, CloudOptions> _apps;
    QHash<QString, Session> _sessions;
    QHash<int, Watch> _watches;
    int _nextWatchId = 1;
    // The document thread's own connection, used by one call at a time, and the one thread that
    // runs them (last, so that it is stopped before the connection goes).
    LocalSqlite _turnDb;
    QThreadPool _turns;
};
