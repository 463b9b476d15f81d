/*
 * Answers, on a loopback port, the identity, token, documents and files calls that a cloud client
 * sends to the URLs options() gives it. handleRequest records each request, routes it by path to
 * identity, token, documentCall or fileCall, each of which returns a status and a body, and writes
 * that pair back as JSON or as raw bytes. These share the accounts keyed by lower-case email, the
 * ID and refresh tokens that issue maps to a uid, the documents map from relative path to fields,
 * and the files map. Every timestamp is the test-set now. Document and file calls need a Bearer ID
 * token that issue handed out, except a download by its token.
 */
#include "fake_cloud_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QUuid>

namespace {

using Answer = std::pair<int, QByteArray>;

// Compact form, so bodies carry no line breaks.
QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Identity-style errors are always status 400 and carry only a message, such as "EMAIL_EXISTS",
// which is the code the client reads.
Answer identityError(const QString& message)
{
    return {400, json({{"error", QJsonObject{{"code", 400}, {"message", message}}}})};
}

// Document-style errors carry the HTTP code and also a status name such as "NOT_FOUND".
Answer statusError(int code, const QString& status, const QString& message)
{
    return {code, json({{"error", QJsonObject{{"code", code}, {"status", status}, {"message", message}}}})};
}

// Percent-decodes one path piece, so "b%2F1" becomes "b/1" only after the path has been split on
// its real slashes.
QString decoded(const QString& s) { return QUrl::fromPercentEncoding(s.toUtf8()); }

// A request body as the hosted service reads it: every text exactly as sent. Qt's JSON reader
// drops a U+FEFF that begins a string, so it gets that character as an escape.
QJsonObject requestJson(const QByteArray& body)
{
    QByteArray escaped = body;
    // Every occurrence in the body is replaced, not only those at the start of a string.
    escaped.replace("\xEF\xBB\xBF", "\\ufeff");
    return QJsonDocument::fromJson(escaped).object();
}

// Field paths of a mask or transform, back-quotes taken off.
QStringList fieldPath(const QString& path)
{
    QStringList segments;
    // Each dot-separated segment is taken as it stands unless back-quoted; then the quotes go and
    // an escaped back-quote or backslash is unescaped, so "`pay rate`" gives "pay rate".
    for (QString s : path.split('.')) {
        if (s.startsWith('`') && s.endsWith('`')) s = s.mid(1, s.size() - 2).replace("\\`", "`").replace("\\\\", "\\");
        segments << s;
    }
    return segments;
}

// Sets a value at a nested path by rebuilding each mapValue.fields level on the way back out,
// since QJsonObject hands out copies. For the path [meta, stamp] this gives meta = {mapValue:
// {fields: {stamp: value}}} and keeps the other keys already in meta's map; a meta that was not a
// map starts empty.
void setAt(QJsonObject& fields, const QStringList& path, const QJsonObject& value)
{
    if (path.size() == 1) {
        fields.insert(path[0], value);
        return;
    }
    QJsonObject map = fields.value(path[0]).toObject().value("mapValue").toObject().value("fields").toObject();
    setAt(map, path.mid(1), value);
    fields.insert(path[0], QJsonObject{{"mapValue", QJsonObject{{"fields", map}}}});
}

} // namespace

// Port 0 lets the system pick a free port, which options() then puts into every URL.
FakeCloudServer::FakeCloudServer() { _port = listen(QHostAddress::LocalHost, 0); }

CloudOptions FakeCloudServer::options() const
{
    // The project and bucket names here must match the prefixes that handleRequest routes on.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(_port);
    CloudOptions o;
    o.apiKey = apiKey;
    o.projectId = "shop-project";
    o.storageBucket = "shop-project.bucket";
    o.appId = "1:1:desktop:1";
    o.identityUrl = base + "/identity/v1";
    o.tokenUrl = base + "/token/v1";
    o.documentsUrl = base + "/documents/v1";
    o.filesUrl = base + "/files/v0";
    return o;
}

void FakeCloudServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

bool FakeCloudServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // Any other method is recorded as "OTHER" and ends in an unsupported or not-found answer.
    static const QHash<QHttpServerRequest::Method, QByteArray> kMethods = {
        {QHttpServerRequest::Method::Get, "GET"},       {QHttpServerRequest::Method::Post, "POST"},
        {QHttpServerRequest::Method::Patch, "PATCH"},   {QHttpServerRequest::Method::Delete, "DELETE"},
        {QHttpServerRequest::Method::Put, "PUT"},
    };
    const QByteArray method = kMethods.value(request.method(), "OTHER");
    // Kept percent-encoded, so a slash encoded inside a document id does not split it into two
    // segments.
    const QString path = request.url().path(QUrl::FullyEncoded);
    // Recorded before routing, so refused and unknown calls are listed too.
    requests.append({method, path, request.url().query(QUrl::FullyEncoded), request.value("Authorization"), request.body()});

    Answer answer{404, json({{"error", QJsonObject{{"code", 404}, {"message", "No such endpoint"}}}})};
    const QString documentsRoot = "/documents/v1/projects/shop-project/databases/(default)/documents";
    if (path.startsWith("/identity/v1/accounts:")) {
        // The endpoint is the text after the last colon, e.g. "accounts:signUp" gives "signUp"; a
        // key other than apiKey is refused before any endpoint runs.
        answer = QUrlQuery(request.url()).queryItemValue("key") == apiKey ? identity(path.section(':', -1), request)
                                                                            : identityError("API_KEY_INVALID");
    } else if (path == "/token/v1/token") {
        answer = token(request);
    } else if (path.startsWith(documentsRoot)) {
        QString rest = path.mid(documentsRoot.size());
        QString action;
        // A colon counts as an action only when no slash follows it: ":commit" at the database
        // root gives the action "commit" and an empty path, and "/shops/s1:runQuery" gives
        // "runQuery" with the parent "/shops/s1".
        if (const int colon = rest.lastIndexOf(':'); colon >= 0 && rest.indexOf('/', colon) < 0) {
            action = rest.mid(colon + 1);
            rest = rest.left(colon);
        }
        QStringList segments;
        for (const QString& s : rest.split('/', Qt::SkipEmptyParts)) segments << decoded(s);
        // Every document call needs a known Bearer ID token; a missing or unknown token gives 401
        // UNAUTHENTICATED.
        answer = uidOfBearer(request).isEmpty() ? statusError(401, "UNAUTHENTICATED", "Request had invalid authentication credentials.")
                                                : documentCall(method, segments, action, request);
    } else if (path.startsWith("/files/v0/b/shop-project.bucket/o")) {
        // The object name after "/o/" is decoded, so "bills%2Fb1.pdf" becomes "bills/b1.pdf"; a
        // path ending at "/o" gives an empty name, used for uploads and listing.
        const QString object = decoded(path.mid(QString("/files/v0/b/shop-project.bucket/o").size()).mid(1));
        answer = fileCall(method, object, request);
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    // Successful bodies that begin with neither '{' nor '[' are taken as file data and sent as
    // octet-stream; empty bodies, such as a 204, go out as JSON.
    const bool media = answer.first < 400 && !answer.second.isEmpty() && !answer.second.startsWith('{') && !answer.second.startsWith('[');
    responder.write(answer.second, media ? QByteArray("application/octet-stream") : QByteArray("application/json"),
                    QHttpServerResponder::StatusCode(answer.first));
    // Returning true means every request is answered here.
    return true;
}

QJsonObject FakeCloudServer::issue(const Account& account)
{
    // The counter shares _next with new uids, so no two tokens or uids ever get the same number.
    // Tokens are never removed, so earlier ones stay valid after a refresh.
    const QString idToken = "id-" + QString::number(_next++) + "-" + QUuid::createUuid().toString(QUuid::Id128);
    const QString refresh = "rt-" + QUuid::createUuid().toString(QUuid::Id128);
    _idTokens.insert(idToken, account.uid);
    _refreshTokens.insert(refresh, account.uid);
    return {{"localId", account.uid}, {"email", account.email}, {"idToken", idToken}, {"refreshToken", refresh}, {"expiresIn", "3600"}};
}

QString FakeCloudServer::uidOfBearer(const QHttpServerRequest& request) const
{
    const QByteArray header = request.value("Authorization");
    // Strips the 7-character "Bearer " prefix; any other scheme, or a token that issue never made,
    // gives an empty uid.
    if (!header.startsWith("Bearer ")) return {};
    return _idTokens.value(QString::fromUtf8(header.mid(7)));
}

FakeCloudServer::Answer FakeCloudServer::identity(const QString& endpoint, const QHttpServerRequest& request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
    // Lower-casing makes email matching case-blind for sign-in and sign-up, while the password
    // must match exactly.
    const QString email = body.value("email").toString().toLower();
    const QString password = body.value("password").toString();
    if (endpoint == "signInWithPassword") {
        const auto it = _accounts.find(email);
        // An unknown email and a wrong password give the same error.
        if (it == _accounts.end() || it->password != password) return identityError("INVALID_LOGIN_CREDENTIALS");
        return {200, json(issue(*it))};
    }
    if (endpoint == "signUp") {
        // The checks run in this order, so a taken email with a three-letter password answers
        // EMAIL_EXISTS.
        if (_accounts.contains(email)) return identityError("EMAIL_EXISTS");
        if (!email.contains('@')) return identityError("INVALID_EMAIL");
        if (password.size() < 6) return identityError("WEAK_PASSWORD : Password should be at least 6 characters");
        const Account account{"uid-" + QString::number(_next++), email, password};
        _accounts.insert(email, account);
        return {200, json(issue(account))};
    }
    if (endpoint == "delete") {
        // The account is named by the idToken in the body, not the header. requireRecentLogin
        // refuses only after that token is known. The deleted account's tokens still map to its
        // uid, but a later refresh answers USER_NOT_FOUND.
        const QString uid = _idTokens.value(body.value("idToken").toString());
        if (uid.isEmpty()) return identityError("INVALID_ID_TOKEN");
        if (requireRecentLogin) return identityError("CREDENTIAL_TOO_OLD_LOGIN_AGAIN");
        for (auto it = _accounts.begin(); it != _accounts.end(); ++it) {
            if (it->uid == uid) {
                _accounts.erase(it);
                break;
            }
        }
        return {200, json({{"kind", "deleted"}})};
    }
    return identityError("UNKNOWN_ENDPOINT");
}

FakeCloudServer::Answer FakeCloudServer::token(const QHttpServerRequest& request)
{
    // The body is form-encoded; each refresh issues a fresh ID and refresh token pair.
    const QUrlQuery form(QString::fromUtf8(request.body()));
    if (form.queryItemValue("grant_type") != "refresh_token") return identityError("INVALID_GRANT_TYPE");
    const QString uid = _refreshTokens.value(form.queryItemValue("refresh_token", QUrl::FullyDecoded));
    if (uid.isEmpty()) return identityError("INVALID_REFRESH_TOKEN");
    for (const Account& a : _accounts) {
        if (a.uid != uid) continue;
        const QJsonObject issued = issue(a);
        return {200, json({{"id_token", issued.value("idToken")}, {"refresh_token", issued.value("refreshToken")},
                           {"expires_in", "3600"}, {"user_id", uid}})};
    }
    return identityError("USER_NOT_FOUND");
}

QString FakeCloudServer::nameOf(const QString& path) const
{
    return "projects/shop-project/databases/(default)/documents/" + path;
}

QJsonObject FakeCloudServer::documentJson(const QString& path) const
{
    // An unknown path gives empty fields, and updateTime is the current now, not the time of the
    // last write.
    return {{"name", nameOf(path)}, {"fields", documents.value(path)}, {"updateTime", now.toString(Qt::ISODateWithMs)}};
}

FakeCloudServer::Answer FakeCloudServer::documentCall(const QByteArray& method, const QStringList& segments, const QString& action,
                                                      const QHttpServerRequest& request)
{
    const QString path = segments.join('/');
    const QUrlQuery query(request.url());
    const QJsonObject body = requestJson(request.body());

    if (action == "commit") {
        // Writes go to this copy, which replaces documents only after every write succeeds; a
        // failed precondition or a bad transform leaves the store as it was.
        QMap<QString, QJsonObject> next = documents; // all or nothing
        for (const QJsonValue& v : body.value("writes").toArray()) {
            const QJsonObject w = v.toObject();
            if (w.contains("delete")) {
                // Writes name documents by full resource name; the part after "/documents/" is the
                // key in the map.
                next.remove(w.value("delete").toString().section("/documents/", 1));
                continue;
            }
            const QJsonObject update = w.value("update").toObject();
            const QString target = update.value("name").toString().section("/documents/", 1);
            // The existence check looks at next, so a document created by an earlier write in the
            // same commit counts as existing.
            if (w.value("currentDocument").toObject().value("exists").toBool() && !next.contains(target))
                return statusError(404, "NOT_FOUND", "No document to update: " + target);
            QJsonObject fields = update.value("fields").toObject();
            // Only the first segment of each mask path is used: with the mask [total, note] and
            // fields {total}, total is set, note is removed and every other stored field is kept.
            if (w.contains("updateMask")) {
                QJsonObject merged = next.value(target);
                for (const QJsonValue& p : w.value("updateMask").toObject().value("fieldPaths").toArray()) {
                    const QString key = fieldPath(p.toString()).first();
                    if (fields.contains(key)) merged.insert(key, fields.value(key));
                    else merged.remove(key);
                }
                fields = merged;
            }
            // Transforms run after the mask; only REQUEST_TIME is accepted, and it writes now as a
            // timestamp at the field path.
            for (const QJsonValue& t : w.value("updateTransforms").toArray()) {
                const QJsonObject transform = t.toObject();
                if (transform.value("setToServerValue").toString() != "REQUEST_TIME") return statusError(400, "INVALID_ARGUMENT", "transform");
                setAt(fields, fieldPath(transform.value("fieldPath").toString()),
                      QJsonObject{{"timestampValue", now.toString(Qt::ISODateWithMs)}});
            }
            // Without a mask the written fields replace the whole document.
            next.insert(target, fields);
        }
        documents = next;
        return {200, json({{"commitTime", now.toString(Qt::ISODateWithMs)}})};
    }
    if (action == "runQuery") {
        const QJsonObject structured = body.value("structuredQuery").toObject();
        // The collection is the parent path joined to collectionId, and only its direct children
        // match, since the key's last segment is cut off for the comparison.
        const QString collection = (path.isEmpty() ? QString() : path + '/')
            + structured.value("from").toArray().first().toObject().value("collectionId").toString();
        const QJsonObject filter = structured.value("where").toObject().value("fieldFilter").toObject();
        const QString field = fieldPath(filter.value("field").toObject().value("fieldPath").toString()).first();
        QJsonArray answer;
        for (auto it = documents.begin(); it != documents.end(); ++it) {
            if (it.key().section('/', 0, -2) != collection) continue;
            // Only a single EQUAL field filter is supported; it compares the typed JSON value as a
            // whole, e.g. {"stringValue": "b1"}.
            if (filter.value("op").toString() != "EQUAL" || it.value().value(field) != filter.value("value")) continue;
            answer.append(QJsonObject{{"document", documentJson(it.key())}, {"readTime", now.toString(Qt::ISODateWithMs)}});
        }
        // With no match the array holds a single element carrying only a readTime.
        if (answer.isEmpty()) answer.append(QJsonObject{{"readTime", now.toString(Qt::ISODateWithMs)}});
        return {200, QJsonDocument(answer).toJson(QJsonDocument::Compact)};
    }
    // An odd count of segments names a collection, e.g. shops/s1/bills. Ids come in key order and
    // pageToken is an index into them: with five documents and a pageSize of 2, no token gives 0
    // and 1 with the next token "2", and the token "4" gives the last document with no next token.
    if (segments.size() % 2 == 1 && method == "GET") { // a collection, page by page
        QStringList ids;
        for (auto it = documents.begin(); it != documents.end(); ++it)
            if (it.key().section('/', 0, -2) == path) ids << it.key();
        const int from = query.queryItemValue("pageToken").toInt();
        const int size = std::min(pageSize, query.queryItemValue("pageSize").toInt());
        QJsonArray page;
        for (int i = from; i < std::min<int>(from + size, ids.size()); ++i) page.append(documentJson(ids[i]));
        QJsonObject out{{"documents", page}};
        if (from + size < ids.size()) out.insert("nextPageToken", QString::number(from + size));
        return {200, json(out)};
    }
    if (method == "GET") {
        if (!documents.contains(path)) return statusError(404, "NOT_FOUND", "Document not found: " + path);
        return {200, json(documentJson(path))};
    }
    if (method == "DELETE") {
        documents.remove(path);
        // Deleting a document that does not exist still answers 200.
        return {200, "{}"};
    }
    if (method == "PATCH") {
        // The existence precondition comes from the query here, not the body; the masked merge
        // works as it does in a commit, and the answer is the stored document.
        if (query.queryItemValue("currentDocument.exists") == "true" && !documents.contains(path))
            return statusError(404, "NOT_FOUND", "No document to update: " + path);
        const QJsonObject fields = body.value("fields").toObject();
        const QStringList mask = query.allQueryItemValues("updateMask.fieldPaths", QUrl::FullyDecoded);
        if (mask.isEmpty()) {
            documents.insert(path, fields);
        } else {
            QJsonObject merged = documents.value(path);
            for (const QString& p : mask) {
                const QString key = fieldPath(p).first();
                if (fields.contains(key)) merged.insert(key, fields.value(key));
                else merged.remove(key);
            }
            documents.insert(path, merged);
        }
        return {200, json(documentJson(path))};
    }
    return statusError(400, "INVALID_ARGUMENT", "Unsupported call");
}

FakeCloudServer::Answer FakeCloudServer::fileCall(const QByteArray& method, const QString& object, const QHttpServerRequest& request)
{
    const QUrlQuery query(request.url());
    auto notFound = [] { return Answer{404, json({{"error", QJsonObject{{"code", 404}, {"message", "Not Found."}}}})}; };
    // The 404 is checked before the token, and a token that does not match the stored one gives
    // 403.
    if (method == "GET" && query.queryItemValue("alt") == "media") {
        // A download URL: its token is all the authority it needs.
        if (!files.contains(object)) return notFound();
        if (query.queryItemValue("token") != files.value(object).token)
            return {403, json({{"error", QJsonObject{{"code", 403}, {"message", "Permission denied."}}}})};
        return {200, files.value(object).data};
    }
    // Every other file call needs a known Bearer ID token.
    if (uidOfBearer(request).isEmpty()) return {401, json({{"error", QJsonObject{{"code", 401}, {"message", "Unauthorized."}}}})};
    auto metadata = [this](const QString& name) {
        return QJsonObject{{"name", name}, {"bucket", "shop-project.bucket"}, {"downloadTokens", files.value(name).token},
                           {"size", QString::number(files.value(name).data.size())}, {"contentType", files.value(name).contentType}};
    };
    if (method == "POST" && object.isEmpty()) {
        const QString name = query.queryItemValue("name", QUrl::FullyDecoded);
        // Each upload replaces any file of that name and draws a new download token, so download
        // URLs made before it stop working.
        files.insert(name, StoredFile{request.body(), QString::fromUtf8(request.value("Content-Type")),
                                      QUuid::createUuid().toString(QUuid::WithoutBraces)});
        return {200, json(metadata(name))};
    }
    if (method == "GET" && object.isEmpty()) {
        const QString prefix = query.queryItemValue("prefix", QUrl::FullyDecoded);
        QJsonArray items;
        for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key().startsWith(prefix)) items.append(metadata(it.key()));
        return {200, json({{"items", items}})};
    }
    if (!files.contains(object)) return notFound();
    if (method == "GET") return {200, json(metadata(object))};
    if (method == "DELETE") {
        files.remove(object);
        // The empty body is sent with status 204.
        return {204, {}};
    }
    return {400, json({{"error", QJsonObject{{"code", 400}, {"message", "Unsupported call"}}}})};
}
