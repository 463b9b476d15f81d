// A loopback fake of the hosted cloud's REST endpoints, in memory, for the REST backend's tests:
// accounts (sign-in, sign-up, delete, token refresh), documents (get, patch with field masks and
// the exists precondition, delete, list with pages, structured query with one equality filter,
// commit with server-time transforms) and file storage (upload, metadata with download token,
// list by prefix, delete, download by URL and token). Document and file calls need a valid ID
// token. Listens on 127.0.0.1 on a free port.
#pragma once

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMap>

#include "platform/cloud_app.h"

class FakeCloudServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;  // percent-encoded, as sent
        QString query; // percent-encoded, as sent
        QByteArray authorization;
        QByteArray body;
    };

    FakeCloudServer();
    quint16 port() const { return _port; }
    // Cloud options that point the REST backend at this server.
    CloudOptions options() const;

    // Makes every ID token issued so far invalid (as after its hour ran out).
    void expireIdTokens() { _idTokens.clear(); }
    // Account deletion answers that the sign-in is too old.
    bool requireRecentLogin = false;
    QDateTime now = QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
    int pageSize = 2; // largest page of a list, so that tests go through several pages

    QList<Request> requests;
    QMap<QString, QJsonObject> documents; // path -> REST fields
    struct StoredFile {
        QByteArray data;
        QString contentType;
        QString token;
    };
    QMap<QString, StoredFile> files;
    QString apiKey = QStringLiteral("test-api-key");

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Account {
        QString uid, email, password;
    };
    using Answer = std::pair<int, QByteArray>;

    Answer identity(const QString& endpoint, const QHttpServerRequest& request);
    Answer token(const QHttpServerRequest& request);
    Answer documentCall(const QByteArray& method, const QStringList& segments, const QString& action,
                        const QHttpServerRequest& request);
    Answer fileCall(const QByteArray& method, const QString& object, const QHttpServerRequest& request);
    QJsonObject issue(const Account& account);
    QString uidOfBearer(const QHttpServerRequest& request) const;
    QJsonObject documentJson(const QString& path) const;
    QString nameOf(const QString& path) const;

    quint16 _port = 0;
    QHash<QString, Account> _accounts; // by e-mail
    QHash<QString, QString> _idTokens;      // token -> uid
    QHash<QString, QString> _refreshTokens; // token -> uid
    int _next = 1;
};
