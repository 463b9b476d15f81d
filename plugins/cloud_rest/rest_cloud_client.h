// The hosted cloud over its public REST APIs: accounts (sign-in, sign-up, deletion, token
// refresh), documents (get, patch with field masks, commit with server time stamps, list,
// structured query) and file storage (upload, metadata, list, delete). The endpoints' base
// addresses and the project, key and bucket come from the cloud options of the installation.
// Each cloud instance (default or named) has its own session; the default one is kept in the
// secure store, when there is one, so it survives a restart. Document and file calls carry the
// default session's ID token, renewed with its refresh token when it is about to expire.
// The change-notified query is a query repeated on a timer that reports only changed answers.
#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/cloud_account.h"
#include "platform/cloud_app.h"
#include "platform/cloud_documents.h"
#include "platform/cloud_files.h"
#include "platform/secure_store.h"

class RestCloudClient : public QObject {
    Q_OBJECT
public:
    // secureStore: where the default session is kept (may be null: no session survives a restart).
    explicit RestCloudClient(SecureStore* secureStore, QObject* parent = nullptr);
    ~RestCloudClient() override;

    static std::shared_ptr<RestCloudClient> shared();

    int pollIntervalMs = 5000; // of the change-notified query
    int timeoutMs = 30000;

    // Instances
    void initializeApp(const QString& appName, const CloudOptions& options, CloudApp::DoneCallback done);
    bool hasApp(const QString& appName) const { return _apps.contains(appName); }
    void deleteApp(const QString& appName, CloudApp::DoneCallback done);
    CloudOptions options(const QString& appName) const { return _apps.value(appName).options; }

    // Accounts
    std::optional<CloudUser> currentUser(const QString& appName) const;
    void signIn(const QString& email, const QString& password, const QString& appName, CloudAccount::UserCallback done);
    void signUp(const QString& email, const QString& password, const QString& appName, CloudAccount::UserCallback done);
    void signOut(const QString& appName, CloudAccount::DoneCallback done);
    void deleteUser(const QString& appName, CloudAccount::DoneCallback done);
    // The hosted service refuses to delete a login account whose password sign-in is older than
    // this; a session kept from a run that did not record its sign-in time counts as too old.
    static constexpr int kRecentSignInSeconds = 300;
    void checkRecentSignIn(const QString& appName, CloudAccount::DoneCallback done);
    void idToken(const QString& appName, bool forceRefresh, CloudAccount::TokenCallback done);

    // Documents
    void get(const QString& path, CloudDocuments::DocumentCallback done);
    void write(const CloudWrite& write, CloudDocuments::DoneCallback done);
    void list(const QString& collectionPath, CloudDocuments::ListCallback done);
    void listPages(const QString& collectionPath, int pageSize, CloudDocuments::PageCallback onPage);
    void query(const QString& collectionPath, const QString& field, const QVariant& value, CloudDocuments::ListCallback done);
    int watch(const QString& collectionPath, const QString& field, const QVariant& value, CloudDocuments::ListCallback onChange);
    void unwatch(int watchId);
    void commit(const QList<CloudWrite>& writes, CloudDocuments::DoneCallback done);

    // Files
    void putFile(const QString& objectPath, const QString& localFilePath, CloudFiles::DoneCallback done);
    void downloadUrl(const QString& objectPath, CloudFiles::UrlCallback done);
    void listFiles(const QString& folderPath, CloudFiles::ListCallback done);
    void removeFile(const QString& objectPath, CloudFiles::DoneCallback done);

private:
    struct Session {
        QString uid;
        QString email;
        QString idToken;
        QString refreshToken;
        QDateTime expiresAt;
        QDateTime signedInAt; // the password sign-in (or sign-up) this session comes from
    };
    struct App {
        CloudOptions options;
        std::optional<Session> session;
    };
    struct Watch {
        QString collection, field;
        QVariant value;
        CloudDocuments::ListCallback onChange;
        QTimer* timer = nullptr;
        QByteArray lastAnswer;
        bool running = false;
    };
    using Reply = std::function<void(CloudError error, int status, QByteArray body)>;
    using TokenReady = std::function<void(CloudError error, QString token)>;

    void send(const QByteArray& method, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
              const QString& bearer, CloudError::Domain domain, Reply done);
    void withToken(const QString& appName, bool forceRefresh, TokenReady done);
    void authed(const QByteArray& method, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                CloudError::Domain domain, Reply done);
    void accountCall(const QString& appName, const QString& endpoint, const QJsonObject& body,
                     std::function<void(CloudError, QJsonObject)> done);
    void passwordCall(const QString& endpoint, const QString& email, const QString& password, const QString& appName,
                      CloudAccount::UserCallback done);
    void startSession(const QString& appName, const QJsonObject& answer);
    void saveDefaultSession();
    void pollWatch(int watchId);

    QUrl documentUrl(const QString& path, const QString& suffix = {}) const;
    QString documentName(const QString& path) const;
    QUrl filesUrl(const QString& objectPath = {}) const;
    // A write in the form of a commit; database is the documents' root (documentName of none).
    static QJsonObject restWrite(const CloudWrite& write, const QString& database, CloudError* error);
    // A request body made from the documents, or why they cannot be sent.
    struct Encoded {
        CloudError error;
        QByteArray body;
        QString query;          // of a single write: its field mask and precondition
        bool viaCommit = false; // a single write that holds a server time goes as a commit (this body)
    };
    static Encoded commitBody(const QList<CloudWrite>& writes, const QString& database);
    void sendCommit(const QByteArray& body, CloudDocuments::DoneCallback done);
    // Runs encode on the encoder's thread, then (on this client's thread, while it lives) send.
    void encodeThen(std::function<Encoded()> encode, std::function<void(Encoded)> send);
    // Documents read from an answer's JSON (a page of a list, or a query's), or why they cannot be.
    struct Decoded {
        CloudError error;
        QList<CloudDocument> documents;
        QString nextPageToken;
    };
    // Runs decode on the encoder's thread, then (on this client's thread, while it lives) done.
    void decodeThen(std::function<Decoded()> decode, std::function<void(Decoded)> done);
    // What encodeThen and decodeThen share: work on the encoder's thread, whose failure becomes the
    // result's error (with `failure` when it names none), then done on this client's thread.
    template <typename Result>
    void onEncoderThread(std::function<Result()> work, std::function<void(Result)> done, const char* failure);

    SecureStore* _secureStore;
    QNetworkAccessManager _network;
    // Turning the documents of a write into JSON, and those of a page read back out of it, is
    // work per record and per field (a push's commit and a restore's page hold hundreds of bills
    // with their lines), so it runs here, not on the UI thread; one thread, so that the requests
    // go out in the order they were asked for.
    QThreadPool _encoder;
    QHash<QString, App> _apps;
    QHash<int, Watch> _watches;
    int _nextWatchId = 1;
};
