/*
 * Talks to a remote cloud over HTTP: an identity API for accounts, a token endpoint that renews
 * sign-ins, a documents API for reads, writes, queries and commits, and a files API for objects.
 * Every request goes through send, and every document or file request first through authed, which
 * takes the default app's ID token from withToken and renews it once when the server answers 401.
 * Apps and their sessions live in _apps keyed by app name, and the default app's session is kept
 * in the secure store between runs. JSON encoding and decoding run on a one-thread pool, and
 * watches are polled queries compared with their last answer.
 */
#include "rest_cloud_client.h"

#include <QFile>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include "rest_values.h"

namespace {

// Key under which the default app's session is kept in the secure store.
const QString kSessionKey = QStringLiteral("cloud_session");
// The most documents one page of a collection read asks for.
constexpr int kListPageSize = 300;

// Percent-encodes everything but unreserved characters, so "/" and spaces are encoded as well.
QByteArray enc(const QString& s) { return QUrl::toPercentEncoding(s); }

// The readable form of an account error of the identity API ("WEAK_PASSWORD : ..." and the like).
CloudError accountError(const QString& raw)
{
    // The text before the first " : " is the key and the rest its detail; "WEAK_PASSWORD : too
    // short" gives key "WEAK_PASSWORD" and detail "too short".
    const QString key = raw.section(QStringLiteral(" : "), 0, 0).trimmed();
    const QString detail = raw.section(QStringLiteral(" : "), 1).trimmed();
    struct Known {
        const char* key;
        const char* code;
        const char* message;
    };
    static const Known known[] = {
        {"EMAIL_NOT_FOUND", "user-not-found", "There is no user record corresponding to this identifier."},
        {"INVALID_PASSWORD", "wrong-password", "The password is invalid or the user does not have a password."},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential", "The supplied auth credential is incorrect, malformed or has expired."},
        {"USER_DISABLED", "user-disabled", "The user account has been disabled by an administrator."},
        {"EMAIL_EXISTS", "email-already-in-use", "The email address is already in use by another account."},
        {"INVALID_EMAIL", "invalid-email", "The email address is badly formatted."},
        {"WEAK_PASSWORD", "weak-password", "Password should be at least 6 characters"},
        {"MISSING_PASSWORD", "missing-password", "A password is required."},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "requires-recent-login",
         "This operation is sensitive and requires recent authentication. Log in again before retrying this request."},
        {"TOKEN_EXPIRED", "user-token-expired", "The user's credential is no longer valid. The user must sign in again."},
        {"INVALID_ID_TOKEN", "invalid-user-token", "The user's credential is no longer valid. The user must sign in again."},
        {"INVALID_REFRESH_TOKEN", "invalid-user-token", "The user's credential is no longer valid. The user must sign in again."},
        {"USER_NOT_FOUND", "user-not-found", "There is no user record corresponding to this identifier."},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", "too-many-requests", "Access has been blocked for a while after too many attempts."},
    };
    for (const Known& k : known) {
        // A known key keeps the server's detail when there is one and falls back to the table's
        // message only when there is not.
        if (key == QLatin1String(k.key))
            return CloudError::account(QString::fromLatin1(k.code), detail.isEmpty() ? QString::fromLatin1(k.message) : detail);
    }
    // An unknown key still becomes a code: "SOME_ERROR" gives "some-error", with the whole raw
    // text as its message.
    return CloudError::account(key.toLower().replace(QLatin1Char('_'), QLatin1Char('-')), raw);
}

CloudError mapError(CloudError::Domain domain, int status, const QByteArray& body)
{
    const QJsonObject error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toObject();
    const QString message = error.value(QStringLiteral("message")).toString();
    // An account error without a message becomes a key such as "HTTP_500", which accountError
    // lowers to the code "http-500".
    if (domain == CloudError::Domain::Account) return accountError(message.isEmpty() ? QStringLiteral("HTTP_%1").arg(status) : message);
    if (domain == CloudError::Domain::Files) {
        if (status == 404) return CloudError::files(QStringLiteral("object-not-found"), message);
        if (status == 401 || status == 403) return CloudError::files(QStringLiteral("unauthorized"), message);
        return CloudError::files(QStringLiteral("unknown"), message.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : message);
    }
    // The documents API's status name, such as "NOT_FOUND", becomes "not-found"; only a body
    // without one has its code guessed from the HTTP status.
    QString code = error.value(QStringLiteral("status")).toString().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (code.isEmpty()) {
        // Any status from 500 up counts as unavailable, and unlisted ones such as 400 as
        // invalid-argument.
        code = status == 401 ? QStringLiteral("unauthenticated")
            : status == 403  ? QStringLiteral("permission-denied")
            : status == 404  ? QStringLiteral("not-found")
            : status == 409  ? QStringLiteral("aborted")
            : status == 429  ? QStringLiteral("resource-exhausted")
            : status >= 500  ? QStringLiteral("unavailable")
                             : QStringLiteral("invalid-argument");
    }
    return CloudError(domain, code, message);
}

QString pathOfName(const QString& name)
{
    // Resource names end in ".../documents/users/u1"; the text after the marker is the path, and a
    // name without the marker is kept whole.
    static const QString marker = QStringLiteral("/documents/");
    const int at = name.indexOf(marker);
    return at < 0 ? name : name.mid(at + marker.size());
}

CloudDocument documentFrom(const QJsonObject& json)
{
    // Documents built from an answer always have exists set; get builds the missing case itself.
    return CloudDocument{pathOfName(json.value(QStringLiteral("name")).toString()),
                         rest_values::fromFields(json.value(QStringLiteral("fields")).toObject()), true};
}

QByteArray answerSignature(const QList<CloudDocument>& documents)
{
    // The signature is the compact JSON of each path with its fields in answer order, so a change
    // of order alone also counts as a change.
    QJsonArray all;
    for (const CloudDocument& d : documents)
        all.append(QJsonObject{{QStringLiteral("p"), d.path}, {QStringLiteral("f"), rest_values::toFields(d.data)}});
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

template <class Fn>
void later(QObject* context, Fn fn)
{
    // A queued call runs on a later turn of the event loop, so callbacks never fire inside the
    // call that asked for them, and not at all once context is destroyed.
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

} // namespace

RestCloudClient::RestCloudClient(SecureStore* secureStore, QObject* parent) : QObject(parent), _secureStore(secureStore)
{
    // With one thread the encodings and decodings run one after another in the order they were
    // submitted.
    _encoder.setMaxThreadCount(1);
}

RestCloudClient::~RestCloudClient() = default;

template <typename Result>
void RestCloudClient::onEncoderThread(std::function<Result()> work, std::function<void(Result)> done, const char* failure)
{
    // Nothing thrown leaves the encoder's thread: a failure becomes the request's error. (The
    // plug-ins are linked into the host, beside the application library, so they use Qt's own
    // watcher rather than the application's async kit.)
    auto safe = [work = std::move(work), failure]() -> Result {
        // Result must have an error member; a thrown failure becomes a documents error even for
        // decodes.
        const auto failed = [](const QString& why) {
            Result out;
            out.error = CloudError::documents(QStringLiteral("internal"), why);
            return out;
        };
        try {
            return work();
        } catch (const std::exception& e) {
            return failed(QString::fromUtf8(e.what()));
        } catch (...) {
            return failed(QString::fromLatin1(failure));
        }
    };
    auto* watcher = new QFutureWatcher<Result>(this);
    // The watcher belongs to this client, so if the client is destroyed first the watcher goes
    // with it and done is never called.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)] {
        // deleteLater rather than delete, because the watcher is still emitting finished here.
        watcher->deleteLater();
        done(watcher->result());
    });
    // The work runs on _encoder's thread; done runs back on this client's thread through the
    // finished connection.
    watcher->setFuture(QtConcurrent::run(&_encoder, std::move(safe)));
}

void RestCloudClient::encodeThen(std::function<Encoded()> encode, std::function<void(Encoded)> send)
{
    onEncoderThread<Encoded>(std::move(encode), std::move(send), "The documents could not be encoded");
}

void RestCloudClient::decodeThen(std::function<Decoded()> decode, std::function<void(Decoded)> done)
{
    onEncoderThread<Decoded>(std::move(decode), std::move(done), "The answer could not be read");
}

// ---- transport -----------------------------------------------------------------------------

void RestCloudClient::send(const QByteArray& method, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                           const QString& bearer, CloudError::Domain domain, Reply done)
{
    QNetworkRequest request(url);
    // The timeout bounds a stretch in which no data moves, not the length of the whole transfer.
    request.setTransferTimeout(timeoutMs);
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // An empty bearer sends no Authorization header, as account calls and token renewals do.
    if (!bearer.isEmpty()) request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    // sendCustomRequest carries any verb, PATCH included, with the given body.
    QNetworkReply* reply = _network.sendCustomRequest(request, method, body);
    connect(reply, &QNetworkReply::finished, this, [reply, domain, url, done = std::move(done)] {
        reply->deleteLater();
        // Status 0 means no HTTP answer came at all, such as after a failed connection or a
        // timeout.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray answer = reply->readAll();
        if (status == 0) {
            // No answer at all. The address's query may hold the project key: name it without.
            QString text = reply->errorString();
            text.replace(url.toString(), url.toDisplayString(QUrl::RemoveQuery));
            // Account calls report network-request-failed and the other domains unavailable.
            const QString code = domain == CloudError::Domain::Account ? QStringLiteral("network-request-failed")
                                                                        : QStringLiteral("unavailable");
            return done(CloudError(domain, code, text), 0, {});
        }
        // Error answers still pass their status and body on, so callers can treat a 404 or 401
        // apart.
        if (status >= 400) return done(mapError(domain, status, answer), status, answer);
        done({}, status, answer);
    });
}

void RestCloudClient::withToken(const QString& appName, bool forceRefresh, TokenReady done)
{
    auto app = _apps.find(appName);
    // Without a session nothing can be renewed; the error still arrives on a later turn, like
    // every answer.
    if (app == _apps.end() || !app->session) {
        return later(this, [done] { done(CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in.")), {}); });
    }
    const Session& s = *app->session;
    // A cached token is reused only with more than 300 seconds left: one expiring in 600 seconds
    // is returned as is, one expiring in 200 is renewed first. A restored session has no token and
    // always renews.
    if (!forceRefresh && !s.idToken.isEmpty() && QDateTime::currentDateTimeUtc().secsTo(s.expiresAt) > 300) {
        const QString token = s.idToken;
        return later(this, [done, token] { done({}, token); });
    }
    const CloudOptions o = app->options;
    QUrl url(o.tokenUrl + QStringLiteral("/token"));
    url.setQuery(QStringLiteral("key=") + QString::fromLatin1(enc(o.apiKey)));
    // Renewal sends a form body holding only the refresh token.
    const QByteArray body = "grant_type=refresh_token&refresh_token=" + enc(s.refreshToken);
    // The uid is kept so the answer can be matched to the session that asked for it.
    const QString uid = s.uid;
    QPointer<RestCloudClient> self(this);
    send("POST", url, body, "application/x-www-form-urlencoded", {}, CloudError::Domain::Account,
         [self, appName, uid, done](CloudError e, int, QByteArray answer) {
             if (!self) return;
             if (e) return done(e, {});
             auto app = self->_apps.find(appName);
             // A sign-out, or another user's sign-in, during the renewal voids its answer.
             if (app == self->_apps.end() || !app->session || app->session->uid != uid)
                 return done(CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in.")), {});
             const QJsonObject json = QJsonDocument::fromJson(answer).object();
             app->session->idToken = json.value(QStringLiteral("id_token")).toString();
             // When the answer holds no new refresh token the old one is kept.
             app->session->refreshToken = json.value(QStringLiteral("refresh_token")).toString(app->session->refreshToken);
             // Going through QVariant reads expires_in whether it comes as a number or as a
             // numeric string: "3600" gives an expiry one hour from now.
             app->session->expiresAt =
                 QDateTime::currentDateTimeUtc().addSecs(json.value(QStringLiteral("expires_in")).toVariant().toLongLong());
             // Only the default app's session is written to the secure store.
             if (appName.isEmpty()) self->saveDefaultSession();
             done({}, app->session->idToken);
         });
}

void RestCloudClient::authed(const QByteArray& method, const QUrl& url, const QByteArray& body, const QByteArray& contentType,
                             CloudError::Domain domain, Reply done)
{
    // Document and file calls always act for the default app, which must exist first.
    if (!_apps.contains(QString())) {
        return later(this, [done, domain] {
            done(CloudError(domain, QStringLiteral("no-app"), QStringLiteral("The cloud app \"[DEFAULT]\" has not been created.")), 0, {});
        });
    }
    QPointer<RestCloudClient> self(this);
    // attempt gets a token, renewed when forceRefresh is set, then sends; it runs at most twice
    // for one request.
    auto attempt = [self, method, url, body, contentType, domain](bool forceRefresh, Reply reply) {
        self->withToken(QString(), forceRefresh, [self, method, url, body, contentType, domain, reply](CloudError e, QString token) {
            if (!self) return;
            // With nobody signed in, file calls report unauthenticated and document calls
            // permission-denied; other token errors pass on unchanged.
            if (e) return reply(e.code == QLatin1String("no-current-user")
                                    ? CloudError(domain, domain == CloudError::Domain::Files ? QStringLiteral("unauthenticated")
                                                                                              : QStringLiteral("permission-denied"),
                                                 QStringLiteral("Missing or insufficient permissions: nobody is signed in."))
                                    : e,
                                0, {});
            self->send(method, url, body, contentType, token, domain, reply);
        });
    };
    // A token the server no longer takes is renewed once and the call made again.
    attempt(false, [attempt, done](CloudError e, int status, QByteArray answer) {
        // The retry is handed done itself, so a second 401 reaches the caller instead of renewing
        // again.
        if (status == 401) return attempt(true, done);
        done(e, status, answer);
    });
}

// ---- instances -----------------------------------------------------------------------------

void RestCloudClient::initializeApp(const QString& appName, const CloudOptions& options, CloudApp::DoneCallback done)
{
    // Asking again for an existing name succeeds when the options are equal and fails with
    // duplicate-app when they differ.
    if (_apps.contains(appName)) {
        const CloudError e = _apps.value(appName).options == options
            ? CloudError()
            : CloudError::app(QStringLiteral("duplicate-app"), QStringLiteral("A cloud app named \"%1\" already exists with other options.").arg(appName));
        return later(this, [done, e] { done(e); });
    }
    // These five options are required; the files address and bucket are not checked here.
    if (options.apiKey.isEmpty() || options.projectId.isEmpty() || options.identityUrl.isEmpty() || options.tokenUrl.isEmpty()
        || options.documentsUrl.isEmpty()) {
        return later(this, [done] {
            done(CloudError::app(QStringLiteral("invalid-options"),
                                 QStringLiteral("The cloud options of this installation are incomplete.")));
        });
    }
    _apps.insert(appName, App{options, std::nullopt});
    // Named apps, and any app of a client without a secure store, are ready at once; only the
    // default app looks for a kept session.
    if (!appName.isEmpty() || !_secureStore) return later(this, [done] { done({}); });
    // The default instance takes up the session kept from the last run, if any.
    QPointer<RestCloudClient> self(this);
    _secureStore->read(kSessionKey, [self, done](std::optional<QString> kept, QString) {
        // The app may have been deleted while the store was read, so it is looked up again.
        if (self && kept && self->_apps.contains(QString())) {
            const QJsonObject json = QJsonDocument::fromJson(kept->toUtf8()).object();
            const QString uid = json.value(QStringLiteral("uid")).toString();
            const QString refresh = json.value(QStringLiteral("refresh_token")).toString();
            // A kept session needs both a uid and a refresh token; without either the app stays
            // signed out.
            if (!uid.isEmpty() && !refresh.isEmpty())
                self->_apps[QString()].session = Session{uid, json.value(QStringLiteral("email")).toString(), {}, refresh, {},
                    QDateTime::fromString(json.value(QStringLiteral("signed_in_at")).toString(), Qt::ISODateWithMs)};
        }
        // done succeeds even when nothing was kept or the store could not be read.
        done({});
    });
}

void RestCloudClient::deleteApp(const QString& appName, CloudApp::DoneCallback done)
{
    // Removing an unknown name is not an error.
    _apps.remove(appName);
    later(this, [done] { done({}); });
}

// ---- accounts ------------------------------------------------------------------------------

std::optional<CloudUser> RestCloudClient::currentUser(const QString& appName) const
{
    const auto app = _apps.find(appName);
    // An unknown app and a signed-out app both give no user.
    if (app == _apps.end() || !app->session) return std::nullopt;
    return CloudUser{app->session->uid, app->session->email};
}

void RestCloudClient::accountCall(const QString& appName, const QString& endpoint, const QJsonObject& body,
                                  std::function<void(CloudError, QJsonObject)> done)
{
    // Account calls fail with no-app until initializeApp has made the named app.
    if (!_apps.contains(appName)) {
        return later(this, [done, appName] {
            done(CloudError::app(QStringLiteral("no-app"), QStringLiteral("The cloud app \"%1\" has not been created.").arg(appName)), {});
        });
    }
    const CloudOptions o = _apps.value(appName).options;
    // The endpoint follows "accounts:", so "signUp" gives ".../accounts:signUp".
    QUrl url(o.identityUrl + QStringLiteral("/accounts:") + endpoint);
    url.setQuery(QStringLiteral("key=") + QString::fromLatin1(enc(o.apiKey)));
    send("POST", url, QJsonDocument(body).toJson(QJsonDocument::Compact), "application/json", {}, CloudError::Domain::Account,
         [done](CloudError e, int, QByteArray answer) { done(e, QJsonDocument::fromJson(answer).object()); });
}

void RestCloudClient::startSession(const QString& appName, const QJsonObject& answer)
{
    auto app = _apps.find(appName);
    // An app deleted during the sign-in gets no session.
    if (app == _apps.end()) return;
    app->session = Session{answer.value(QStringLiteral("localId")).toString(), answer.value(QStringLiteral("email")).toString(),
                           answer.value(QStringLiteral("idToken")).toString(), answer.value(QStringLiteral("refreshToken")).toString(),
                           QDateTime::currentDateTimeUtc().addSecs(answer.value(QStringLiteral("expiresIn")).toVariant().toLongLong()),
                           QDateTime::currentDateTimeUtc()};
    if (appName.isEmpty()) saveDefaultSession();
}

void RestCloudClient::saveDefaultSession()
{
    // Without a secure store nothing is kept between runs.
    if (!_secureStore) return;
    const auto app = _apps.find(QString());
    // With no session the kept one is removed, so a signed-out user stays signed out after a
    // restart.
    if (app == _apps.end() || !app->session) {
        _secureStore->remove(kSessionKey, [](bool, QString) {});
        return;
    }
    // Only the long-lived refresh token is kept, not the ID token.
    const QJsonObject kept{{QStringLiteral("uid"), app->session->uid},
                           {QStringLiteral("email"), app->session->email},
                           {QStringLiteral("refresh_token"), app->session->refreshToken},
                           {QStringLiteral("signed_in_at"), app->session->signedInAt.toString(Qt::ISODateWithMs)}};
    // Write results are ignored; the session in memory is unaffected either way.
    _secureStore->write(kSessionKey, QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)), [](bool, QString) {});
}

void RestCloudClient::passwordCall(const QString& endpoint, const QString& email, const QString& password,
                                   const QString& appName, CloudAccount::UserCallback done)
{
    QPointer<RestCloudClient> self(this);
    // returnSecureToken asks for the ID and refresh tokens that startSession stores.
    accountCall(appName, endpoint,
                {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}, {QStringLiteral("returnSecureToken"), true}},
                [self, appName, done](CloudError e, QJsonObject answer) {
                    if (!self) return;
                    if (e) return done(e, std::nullopt);
                    // A successful answer replaces any earlier session of this app.
                    self->startSession(appName, answer);
                    done({}, self->currentUser(appName));
                });
}

void RestCloudClient::signIn(const QString& email, const QString& password, const QString& appName, CloudAccount::UserCallback done)
{
    passwordCall(QStringLiteral("signInWithPassword"), email, password, appName, std::move(done));
}

void RestCloudClient::signUp(const QString& email, const QString& password, const QString& appName, CloudAccount::UserCallback done)
{
    passwordCall(QStringLiteral("signUp"), email, password, appName, std::move(done));
}

void RestCloudClient::signOut(const QString& appName, CloudAccount::DoneCallback done)
{
    auto app = _apps.find(appName);
    if (app == _apps.end()) {
        return later(this, [done, appName] {
            done(CloudError::app(QStringLiteral("no-app"), QStringLiteral("The cloud app \"%1\" has not been created.").arg(appName)));
        });
    }
    // Signing out forgets the session locally; no request is sent.
    app->session.reset();
    if (appName.isEmpty()) saveDefaultSession();
    later(this, [done] { done({}); });
}

void RestCloudClient::deleteUser(const QString& appName, CloudAccount::DoneCallback done)
{
    QPointer<RestCloudClient> self(this);
    // The delete call needs a valid ID token, so the current one is fetched, or renewed, first.
    withToken(appName, false, [self, appName, done](CloudError e, QString token) {
        if (!self) return;
        if (e) return done(e);
        // The user is noted now so that only this user's session is cleared afterwards.
        const QString uid = self->currentUser(appName).value_or(CloudUser{}).uid;
        self->accountCall(appName, QStringLiteral("delete"), {{QStringLiteral("idToken"), token}},
                          [self, appName, uid, done](CloudError e, QJsonObject) {
                              if (!self) return;
                              if (e) return done(e);
                              auto app = self->_apps.find(appName);
                              // If another user signed in meanwhile, that session stays.
                              if (app != self->_apps.end() && app->session && app->session->uid == uid) {
                                  app->session.reset();
                                  if (appName.isEmpty()) self->saveDefaultSession();
                              }
                              done({});
                          });
    });
}

void RestCloudClient::checkRecentSignIn(const QString& appName, CloudAccount::DoneCallback done)
{
    const auto app = _apps.find(appName);
    if (app == _apps.end() || !app->session)
        return later(this, [done] { done(CloudError::account(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."))); });
    const QDateTime at = app->session->signedInAt;
    // An unknown sign-in time counts as old; otherwise a sign-in stays recent for
    // kRecentSignInSeconds seconds.
    if (!at.isValid() || at.secsTo(QDateTime::currentDateTimeUtc()) > kRecentSignInSeconds)
        return later(this, [done] {
            done(CloudError::account(QStringLiteral("requires-recent-login"),
                QStringLiteral("This operation is sensitive and requires recent authentication. Log in again before retrying this request.")));
        });
    later(this, [done] { done({}); });
}

void RestCloudClient::idToken(const QString& appName, bool forceRefresh, CloudAccount::TokenCallback done)
{
    withToken(appName, forceRefresh, std::move(done));
}

// ---- documents -----------------------------------------------------------------------------

QString RestCloudClient::documentName(const QString& path) const
{
    // The resource name used inside commit bodies: with project P, path "users/u1" gives
    // "projects/P/databases/(default)/documents/users/u1", and an empty path names the document
    // root.
    return QStringLiteral("projects/") + options(QString()).projectId + QStringLiteral("/databases/(default)/documents")
        + (path.isEmpty() ? QString() : QLatin1Char('/') + path);
}

QUrl RestCloudClient::documentUrl(const QString& path, const QString& suffix) const
{
    QByteArray encoded;
    // Each segment is encoded on its own, so slashes stay separators while "my doc" becomes
    // "my%20doc"; empty segments from doubled slashes are dropped.
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) encoded += '/' + enc(segment);
    const QByteArray base = (options(QString()).documentsUrl + QStringLiteral("/projects/") + options(QString()).projectId
                             + QStringLiteral("/databases/(default)/documents"))
                                .toUtf8();
    // fromEncoded keeps the encoding as built; a suffix such as ":runQuery" is appended as it is.
    return QUrl::fromEncoded(base + encoded + suffix.toUtf8());
}

void RestCloudClient::get(const QString& path, CloudDocuments::DocumentCallback done)
{
    authed("GET", documentUrl(path), {}, {}, CloudError::Domain::Documents, [path, done](CloudError e, int status, QByteArray body) {
        // A missing document is an answer, not an error: it comes back with exists false and no
        // data.
        if (status == 404) return done({}, CloudDocument{path, {}, false});
        if (e) return done(e, {});
        CloudDocument d = documentFrom(rest_values::parse(body).object());
        // The path asked for replaces the one read from the name.
        d.path = path;
        done({}, d);
    });
}

void RestCloudClient::write(const CloudWrite& w, CloudDocuments::DoneCallback done)
{
    encodeThen(
        [w, database = documentName({})] {
            Encoded out;
            if (w.kind == CloudWrite::Kind::Delete) return out; // no body, but sent in its turn
            // Values the REST encoding cannot carry are refused before anything is sent.
            if (const QString why = rest_values::unsendable(w.data); !why.isEmpty()) {
                out.error = CloudError::documents(QStringLiteral("invalid-argument"), why);
                return out;
            }
            if (rest_values::containsServerTimestamp(w.data)) { // transforms exist only in commits
                // The single write is then sent as a one-write commit.
                out = commitBody({w}, database);
                out.viaCommit = true;
                return out;
            }
            QUrlQuery query;
            // Writes other than Set send a mask of their top-level keys, so unnamed fields keep
            // their values; a Set sends none and replaces the whole document.
            if (w.kind != CloudWrite::Kind::Set) {
                for (const QString& key : w.data.keys())
                    query.addQueryItem(QStringLiteral("updateMask.fieldPaths"), QString::fromLatin1(enc(rest_values::quotedFieldPath({key}))));
            }
            // Update also requires the document to exist already.
            if (w.kind == CloudWrite::Kind::Update) query.addQueryItem(QStringLiteral("currentDocument.exists"), QStringLiteral("true"));
            out.query = query.query(QUrl::FullyEncoded);
            out.body = QJsonDocument(QJsonObject{{QStringLiteral("fields"), rest_values::toFields(w.data)}}).toJson(QJsonDocument::Compact);
            return out;
        },
        [this, path = w.path, remove = w.kind == CloudWrite::Kind::Delete, done](Encoded encoded) {
            if (encoded.error) return done(encoded.error);
            // A delete has no body and is sent as DELETE on the document.
            if (remove)
                return authed("DELETE", documentUrl(path), {}, {}, CloudError::Domain::Documents,
                              [done](CloudError e, int, QByteArray) { done(e); });
            if (encoded.viaCommit) return sendCommit(encoded.body, done);
            QUrl url = documentUrl(path);
            // StrictMode takes the query as already encoded.
            url.setQuery(encoded.query, QUrl::StrictMode);
            authed("PATCH", url, encoded.body, "application/json", CloudError::Domain::Documents,
                   [done](CloudError e, int, QByteArray) { done(e); });
        });
}

void RestCloudClient::list(const QString& collectionPath, CloudDocuments::ListCallback done)
{
    // Pages gather here and are handed over together once the last one has arrived.
    auto all = std::make_shared<QList<CloudDocument>>();
    listPages(collectionPath, kListPageSize,
              [all, done = std::move(done)](CloudError e, QList<CloudDocument> page, std::function<void()> next) {
        if (e) return done(e, {});
        all->append(std::move(page));
        // Each next is called at once, so list reads the whole collection in pages of
        // kListPageSize.
        if (next) return next();
        done({}, std::move(*all));
    });
}

void RestCloudClient::listPages(const QString& collectionPath, int pageSize, CloudDocuments::PageCallback onPage)
{
    // Each page is asked for only when the reader calls next; next holds the page reader, which
    // holds itself only weakly, so a read that its caller stops is let go.
    auto readPage = std::make_shared<std::function<void(const QString&)>>();
    std::weak_ptr<std::function<void(const QString&)>> self = readPage;
    QPointer<RestCloudClient> client(this);
    // The size is held between 1 and kListPageSize: 0 becomes 1 and 1000 becomes 300.
    const int size = std::clamp(pageSize, 1, kListPageSize);
    *readPage = [client, collectionPath, size, onPage = std::move(onPage), self](const QString& pageToken) {
        if (!client) return;
        QUrl url = client->documentUrl(collectionPath);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("pageSize"), QString::number(size));
        if (!pageToken.isEmpty()) query.addQueryItem(QStringLiteral("pageToken"), pageToken);
        url.setQuery(query);
        client->authed("GET", url, {}, {}, CloudError::Domain::Documents,
                       [client, onPage, reader = self.lock()](CloudError e, int, QByteArray body) {
            // An error ends the read with no next.
            if (e) return onPage(e, {}, {});
            if (!client) return;
            client->decodeThen(
                [body] {
                    Decoded out;
                    const QJsonObject json = rest_values::parse(body).object();
                    for (const QJsonValue& d : json.value(QStringLiteral("documents")).toArray())
                        out.documents.append(documentFrom(d.toObject()));
                    out.nextPageToken = json.value(QStringLiteral("nextPageToken")).toString();
                    return out;
                },
                [onPage, reader](Decoded page) {
                    if (page.error) return onPage(page.error, {}, {});
                    std::function<void()> next;
                    // Without a nextPageToken next stays empty, which tells the caller this page
                    // was the last.
                    if (!page.nextPageToken.isEmpty()) next = [reader, token = page.nextPageToken] { (*reader)(token); };
                    onPage({}, std::move(page.documents), std::move(next));
                });
        });
    };
    (*readPage)(QString());
}

void RestCloudClient::query(const QString& collectionPath, const QString& field, const QVariant& value,
                            CloudDocuments::ListCallback done)
{
    // A value the REST encoding cannot carry fails before any request.
    if (const QString why = rest_values::unsendableValue(value, field); !why.isEmpty())
        return later(this, [done, why] { done(CloudError::documents(QStringLiteral("invalid-argument"), why), {}); });
    // The parent is the path without its last segment, which is the collection id:
    // "users/u1/notes" gives "users/u1" and "notes", and a top-level "users" gives an empty
    // parent, the root.
    const QString parent = collectionPath.section(QLatin1Char('/'), 0, -2);
    const QString collectionId = collectionPath.section(QLatin1Char('/'), -1);
    const QJsonObject structured{
        {QStringLiteral("from"), QJsonArray{QJsonObject{{QStringLiteral("collectionId"), collectionId}}}},
        {QStringLiteral("where"),
         QJsonObject{{QStringLiteral("fieldFilter"),
                      QJsonObject{{QStringLiteral("field"), QJsonObject{{QStringLiteral("fieldPath"), rest_values::quotedFieldPath({field})}}},
                                  {QStringLiteral("op"), QStringLiteral("EQUAL")},
                                  {QStringLiteral("value"), rest_values::toValue(value)}}}}},
        {QStringLiteral("orderBy"),
         QJsonArray{QJsonObject{{QStringLiteral("field"), QJsonObject{{QStringLiteral("fieldPath"), QStringLiteral("__name__")}}},
                                {QStringLiteral("direction"), QStringLiteral("ASCENDING")}}}},
    };
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("structuredQuery"), structured}}).toJson(QJsonDocument::Compact);
    authed("POST", documentUrl(parent, QStringLiteral(":runQuery")), body, "application/json", CloudError::Domain::Documents,
           [this, done](CloudError e, int, QByteArray answer) {
               if (e) return done(e, {});
               decodeThen(
                   [answer] {
                       Decoded out;
                       for (const QJsonValue& entry : rest_values::parse(answer).array()) {
                           const QJsonObject d = entry.toObject().value(QStringLiteral("document")).toObject();
                           // Entries without a document are skipped, so a query that matches
                           // nothing gives an empty list.
                           if (!d.isEmpty()) out.documents.append(documentFrom(d));
                       }
                       return out;
                   },
                   [done](Decoded read) { done(read.error, std::move(read.documents)); });
           });
}

int RestCloudClient::watch(const QString& collectionPath, const QString& field, const QVariant& value, CloudDocuments::ListCallback onChange)
{
    // Ids count up from _nextWatchId and are never handed out twice by this client.
    const int id = _nextWatchId++;
    auto* timer = new QTimer(this);
    timer->setInterval(pollIntervalMs);
    connect(timer, &QTimer::timeout, this, [this, id] { pollWatch(id); });
    // lastAnswer starts null and running false, so the first poll always reports.
    _watches.insert(id, Watch{collectionPath, field, value, std::move(onChange), timer, {}, false});
    timer->start();
    // The first poll is queued at once instead of waiting a whole interval.
    later(this, [this, id] { pollWatch(id); });
    return id;
}

void RestCloudClient::unwatch(int watchId)
{
    const auto it = _watches.find(watchId);
    if (it == _watches.end()) return;
    // deleteLater is used since unwatch can run from inside this client's own callbacks.
    it->timer->deleteLater();
    _watches.erase(it);
}

void RestCloudClient::pollWatch(int watchId)
{
    auto it = _watches.find(watchId);
    // A poll still waiting on its query skips this tick, so polls of one watch never overlap; a
    // removed id is ignored.
    if (it == _watches.end() || it->running) return;
    it->running = true;
    QPointer<RestCloudClient> self(this);
    query(it->collection, it->field, it->value, [self, watchId](CloudError e, QList<CloudDocument> documents) {
        if (!self) return;
        auto it = self->_watches.find(watchId);
        // The watch may have been removed while its query ran; the answer is then dropped.
        if (it == self->_watches.end()) return;
        it->running = false;
        // onChange is copied because unwatch below erases the entry that holds it.
        const auto onChange = it->onChange;
        if (e) {
            // A failed query answers once and stays silent.
            self->unwatch(watchId);
            return onChange(e, {});
        }
        const QByteArray signature = answerSignature(documents);
        // An answer equal to the last one is not reported; the first answer, even an empty list,
        // always is, since its signature "[]" is not null.
        if (!it->lastAnswer.isNull() && signature == it->lastAnswer) return;
        it->lastAnswer = signature;
        onChange({}, documents);
    });
}

QJsonObject RestCloudClient::restWrite(const CloudWrite& w, const QString& database, CloudError* error)
{
    // An empty path names the document root itself.
    const QString name = w.path.isEmpty() ? database : database + QLatin1Char('/') + w.path;
    // A delete needs only the resource name.
    if (w.kind == CloudWrite::Kind::Delete) return {{QStringLiteral("delete"), name}};
    if (const QString why = rest_values::unsendable(w.data); !why.isEmpty()) {
        *error = CloudError::documents(QStringLiteral("invalid-argument"), why);
        return {};
    }
    QVariantMap data = w.data;
    QStringList transforms;
    // Server time stamps are taken out of the data and listed as field paths for the server to
    // fill.
    if (!rest_values::takeServerTimestamps(&data, &transforms)) {
        *error = CloudError::documents(QStringLiteral("invalid-argument"), QStringLiteral("A server time stamp cannot stand inside a list."));
        return {};
    }
    QJsonObject out{{QStringLiteral("update"),
                     QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("fields"), rest_values::toFields(data)}}}};
    // The mask is built from the data after the time stamps were taken out, so it names only the
    // keys left in it.
    if (w.kind != CloudWrite::Kind::Set) {
        QJsonArray mask;
        for (const QString& key : data.keys()) mask.append(rest_values::quotedFieldPath({key}));
        out.insert(QStringLiteral("updateMask"), QJsonObject{{QStringLiteral("fieldPaths"), mask}});
    }
    if (!transforms.isEmpty()) {
        QJsonArray list;
        for (const QString& path : transforms)
            list.append(QJsonObject{{QStringLiteral("fieldPath"), path}, {QStringLiteral("setToServerValue"), QStringLiteral("REQUEST_TIME")}});
        out.insert(QStringLiteral("updateTransforms"), list);
    }
    // Update requires the document to exist, as in write.
    if (w.kind == CloudWrite::Kind::Update) out.insert(QStringLiteral("currentDocument"), QJsonObject{{QStringLiteral("exists"), true}});
    return out;
}

void RestCloudClient::commit(const QList<CloudWrite>& writes, CloudDocuments::DoneCallback done)
{
    // Too many writes fail before any encoding.
    if (writes.size() > CloudDocuments::kMaxWritesPerCommit) {
        return later(this, [done] {
            done(CloudError::documents(QStringLiteral("invalid-argument"),
                                       QStringLiteral("A commit takes at most %1 writes.").arg(CloudDocuments::kMaxWritesPerCommit)));
        });
    }
    encodeThen([writes, database = documentName({})] { return commitBody(writes, database); },
               [this, done](Encoded encoded) {
                   if (encoded.error) return done(encoded.error);
                   sendCommit(encoded.body, done);
               });
}

RestCloudClient::Encoded RestCloudClient::commitBody(const QList<CloudWrite>& writes, const QString& database)
{
    Encoded out;
    QJsonArray list;
    for (const CloudWrite& w : writes) {
        list.append(restWrite(w, database, &out.error));
        // The first write that cannot be encoded stops the whole commit with its error.
        if (out.error) return out;
    }
    out.body = QJsonDocument(QJsonObject{{QStringLiteral("writes"), list}}).toJson(QJsonDocument::Compact);
    return out;
}

void RestCloudClient::sendCommit(const QByteArray& body, CloudDocuments::DoneCallback done)
{
    // All writes go in one POST to the database's ":commit" address.
    authed("POST", documentUrl({}, QStringLiteral(":commit")), body, "application/json", CloudError::Domain::Documents,
           [done](CloudError e, int, QByteArray) { done(e); });
}

// ---- files ---------------------------------------------------------------------------------

QUrl RestCloudClient::filesUrl(const QString& objectPath) const
{
    const CloudOptions o = options(QString());
    // The bucket and the whole object path are each encoded as one segment, so "img/a.png" becomes
    // "img%2Fa.png".
    QByteArray url = (o.filesUrl + QStringLiteral("/b/")).toUtf8() + enc(o.storageBucket) + "/o";
    if (!objectPath.isEmpty()) url += '/' + enc(objectPath);
    return QUrl::fromEncoded(url);
}

void RestCloudClient::putFile(const QString& objectPath, const QString& localFilePath, CloudFiles::DoneCallback done)
{
    QFile file(localFilePath);
    // A file that cannot be opened fails before any request.
    if (!file.open(QIODevice::ReadOnly)) {
        return later(this, [done, localFilePath] {
            done(CloudError::files(QStringLiteral("invalid-argument"), QStringLiteral("No file at ") + localFilePath));
        });
    }
    QUrl url = filesUrl();
    // The object name travels encoded in the query.
    url.setQuery(QByteArray("uploadType=media&name=") + enc(objectPath));
    // The content type is guessed from the local file.
    const QByteArray type = QMimeDatabase().mimeTypeForFile(localFilePath).name().toUtf8();
    // The whole file is read into memory and sent as the body.
    authed("POST", url, file.readAll(), type, CloudError::Domain::Files, [done](CloudError e, int, QByteArray) { done(e); });
}

void RestCloudClient::downloadUrl(const QString& objectPath, CloudFiles::UrlCallback done)
{
    QPointer<RestCloudClient> self(this);
    authed("GET", filesUrl(objectPath), {}, {}, CloudError::Domain::Files, [self, objectPath, done](CloudError e, int, QByteArray body) {
        if (!self) return;
        if (e) return done(e, {});
        const QString tokens = QJsonDocument::fromJson(body).object().value(QStringLiteral("downloadTokens")).toString();
        // downloadTokens may hold several tokens separated by commas; the first is used.
        const QString token = tokens.section(QLatin1Char(','), 0, 0);
        // An object without a token gets no download address and fails with no-download-url.
        if (token.isEmpty()) return done(CloudError::files(QStringLiteral("no-download-url"), QStringLiteral("The object has no download token.")), {});
        QUrl url = self->filesUrl(objectPath);
        url.setQuery(QByteArray("alt=media&token=") + enc(token));
        done({}, url);
    });
}

void RestCloudClient::listFiles(const QString& folderPath, CloudFiles::ListCallback done)
{
    QString folder = folderPath;
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    auto all = std::make_shared<QStringList>();
    auto page = std::make_shared<std::function<void(QString)>>();
    QPointer<RestCloudClient> self(this);
    *page = [self, folder, all, page, done](QString pageToken) {
        if (!self) return;
        QUrl url = self->filesUrl();
        QByteArray q = "prefix=" + enc(folder + QLatin1Char('/'));
        // Later pages carry the token from the previous answer.
        if (!pageToken.isEmpty()) q += "&pageToken=" + enc(pageToken);
        url.setQuery(q);
        self->authed("GET", url, {}, {}, CloudError::Domain::Files, [all, page, done](CloudError e, int, QByteArray body) {
            if (e) {
                *page = nullptr;
                return done(e, {});
            }
            const QJsonObject json = QJsonDocument::fromJson(body).object();
            for (const QJsonValue& item : json.value(QStringLiteral("items")).toArray())
                all->append(item.toObject().value(QStringLiteral("name")).toString());
            const QString next = json.value(QStringLiteral("nextPageToken")).toString();
            // The next page is read at once, and names from every page gather in all.
            if (!next.isEmpty()) return (*page)(next);
            *page = nullptr;
            done({}, *all);
        });
    };
    (*page)(QString());
}

void RestCloudClient::removeFile(const QString& objectPath, CloudFiles::DoneCallback done)
{
    authed("DELETE", filesUrl(objectPath), {}, {}, CloudError::Domain::Files, [done](CloudError e, int, QByteArray) { done(e); });
}

#include "secure_store/keychain_secure_store.h"

std::shared_ptr<RestCloudClient> RestCloudClient::shared()
{
    // A weak static: while any caller holds the client, shared returns that one, and after the
    // last holder lets go the next call makes a new one.
    static std::weak_ptr<RestCloudClient> instance;
    if (auto existing = instance.lock()) return existing;
    // The client keeps its own handle on the system credential store for the kept session.
    auto* store = new KeychainSecureStore(QStringLiteral("quillora"));
    // The deleter destroys the client before the store, since the client holds a plain pointer to
    // it.
    auto made = std::shared_ptr<RestCloudClient>(new RestCloudClient(store), [store](RestCloudClient* c) {
        delete c;
        delete store;
    });
    instance = made;
    return made;
}
