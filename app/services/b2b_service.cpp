// See b2b_service.h.
#include "b2b_service.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

#include "companion_client.h"
#include "companion_json.h"
#include "companion_promise.h"

namespace {

using Reply = CompanionClient::Reply;

// Per-operation settings for exchange, brace-initialised in field order: the fallback failure
// text, the log prefix, and whether an already-accepted refusal gets its own exception type.
struct Operation {
    QString fixedFailure; // the message of an error status whose body names no error
    QString logPrefix;
    bool acceptance = false; // a refusal may say that the bill was accepted already
};

// Only a 4xx status counts, and the text is matched in any case. For example, 409 with "Inward
// Already Accepted" gives true, but 500 with the same text gives false.
bool saysAlreadyAccepted(int status, const QString& error)
{
    return status >= 400 && status < 500 && error.contains(QLatin1String("already accepted"), Qt::CaseInsensitive);
}

// Sends the request and settles the promise: onOk reads a 200 reply (and may throw); everything
// else becomes the operation's failure, logged and passed on.
template <typename T>
void exchange(CompanionClient& client, const CompanionClient::Request& request, const Operation& op,
              CompanionPromise<T> promise, std::function<void(const Reply&, const CompanionPromise<T>&)> onOk)
{
    // The callback runs after exchange has returned, so it captures op, promise and onOk by value.
    client.send(request, [op, promise, onOk = std::move(onOk)](const Reply& reply) {
        try {
            // A request that got no answer fails as Unanswered when it may have reached the
            // server, and as a plain AppException otherwise; both carry the client's plain-words
            // text.
            if (reply.outcome != Reply::Outcome::answered) {
                if (reply.mayHaveArrived) throw B2BService::Unanswered(reply.failure, CompanionClient::plainWords(reply));
                throw AppException(reply.failure, CompanionClient::plainWords(reply));
            }
            // Only 200 counts as success, so any other 2xx status takes the error path below. If
            // onOk throws an AppException, the catch below rejects the promise with it.
            if (reply.status == 200) return onOk(reply, promise);
            const QJsonValue error = CompanionJson::parseObject(reply.body, reply.contentType).value(QStringLiteral("error"));
            // A missing or non-string "error" falls back to the operation's fixed text. For
            // example, {"error": 5} on an acceptance becomes "Failed to accept inward".
            const QString message = error.isString() ? error.toString() : op.fixedFailure;
            // Only acceptInward sets acceptance, so only it can fail with AlreadyAccepted.
            if (op.acceptance && saysAlreadyAccepted(reply.status, message)) throw B2BService::AlreadyAccepted(message);
            throw AppException(message);
        } catch (const AppException& e) {
            qDebug().noquote() << op.logPrefix + e.toString();
            promise.reject(std::current_exception()); // as thrown: an Unanswered or AlreadyAccepted stays one
        }
    });
}

// Every request in this file is built here, with the whenSignedIn authorization and the time limit
// of its operation.
CompanionClient::Request jsonRequest(const QByteArray& method, const QUrl& url, std::chrono::milliseconds limit)
{
    return CompanionClient::Request::to(method, url, CompanionClient::Authorization::whenSignedIn, limit, true);
}

} // namespace

// Delegates with the default limits: 30 s for each fetch and 45 s for an acceptance.
B2BService::B2BService(CompanionClient& client) : B2BService(client, TimeLimits{}) {}

// The client is held by pointer and not owned, so it must outlive this service and every request
// still in flight.
B2BService::B2BService(CompanionClient& client, TimeLimits limits) : _client(&client), _limits(limits) {}

QFuture<QList<QVariantMap>> B2BService::fetchPendingInwards(const QString& businessId) const
{
    CompanionPromise<QList<QVariantMap>> promise;
    const QUrl url = _client->endpoint({QStringLiteral("pending-inwards")}, {{QStringLiteral("business_id"), businessId}});
    exchange<QList<QVariantMap>>(
        *_client, jsonRequest("GET", url, _limits.fetchPendingInwards),
        {QStringLiteral("Failed to fetch pending inwards"), QStringLiteral("Fetch pending inwards failed: ")}, promise,
        [](const Reply& reply, const CompanionPromise<QList<QVariantMap>>& result) {
            const QJsonDocument document = CompanionJson::parse(reply.body, reply.contentType);
            // The top level must be a list, and a single non-object entry fails the whole fetch,
            // so no partial list is ever resolved.
            if (!document.isArray()) throw AppException(QStringLiteral("The companion server's reply is not a JSON list"));
            QList<QVariantMap> inwards;
            for (const QJsonValue& v : document.array()) {
                if (!v.isObject())
                    throw AppException(QStringLiteral("The companion server's list of pending inwards holds an entry that is not a JSON object"));
                inwards.append(v.toObject().toVariantMap());
            }
            result.resolve(inwards);
        });
    return promise.future();
}

QFuture<QVariantMap> B2BService::fetchInwardDetails(const QString& inwardId) const
{
    CompanionPromise<QVariantMap> promise;
    const QUrl url = _client->endpoint({QStringLiteral("pending-inwards"), inwardId});
    exchange<QVariantMap>(*_client, jsonRequest("GET", url, _limits.fetchInwardDetails),
                          {QStringLiteral("Failed to fetch inward details"), QStringLiteral("Fetch inward details failed: ")},
                          promise, [](const Reply& reply, const CompanionPromise<QVariantMap>& result) {
                              // The body must parse as a JSON object, whose fields become the map
                              // unchanged.
                              result.resolve(CompanionJson::parseObject(reply.body, reply.contentType).toVariantMap());
                          });
    return promise.future();
}

QFuture<void> B2BService::acceptInward(const QString& inwardId, const QMap<int, QString>& itemsMapping,
                                       const QString& partyId) const
{
    CompanionPromise<void> promise;
    QList<std::pair<QString, QByteArray>> mapping;
    // QMap iterates in ascending key order, which writes the keys rising. For example, {2:"a",
    // 0:"b"} is sent as {"0":"b","2":"a"}.
    for (auto it = itemsMapping.begin(); it != itemsMapping.end(); ++it)
        mapping.append({QString::number(it.key()), CompanionJson::string(it.value())});
    CompanionClient::Request request =
        jsonRequest("POST", _client->endpoint({QStringLiteral("pending-inwards"), inwardId, QStringLiteral("accept")}),
                    _limits.acceptInward);
    request.body = CompanionJson::object({{QStringLiteral("party_id"), CompanionJson::string(partyId)},
                                          {QStringLiteral("items_mapping"), CompanionJson::object(mapping)}});
    // The body of a 200 reply is ignored; the acceptance resolves with no value.
    exchange<void>(*_client, request, {QStringLiteral("Failed to accept inward"), QStringLiteral("Accept inward failed: "), true},
                   promise, [](const Reply&, const CompanionPromise<void>& result) { result.resolve(); });
    return promise.future();
}
