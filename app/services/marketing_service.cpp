// See marketing_service.h.
#include "marketing_service.h"

#include <QDebug>
#include <QJsonObject>

#include "companion_client.h"
#include "companion_json.h"
#include "companion_promise.h"

MarketingService::MarketingService(CompanionClient& client, std::chrono::milliseconds timeLimit)
    : _client(&client), _timeLimit(timeLimit)
{
}

QFuture<std::optional<QString>> MarketingService::generateAICaption(const QString& itemName, const QString& platform,
                                                                    const QString& prompt, const QString& shopName,
                                                                    double price) const
{
    using Reply = CompanionClient::Reply;
    CompanionPromise<std::optional<QString>> promise;
    // Each failure is logged before the future is rejected with a Failure, so a caller can read
    // kind() from the exception it catches.
    auto fail = [promise](const Failure& e) {
        qDebug().noquote() << QStringLiteral("AI Generation failed: ") + e.toString();
        promise.reject(std::make_exception_ptr(e));
    };
    // No Authorization header is sent. The request carries this service's time limit.
    CompanionClient::Request request = CompanionClient::Request::to(
        "POST", _client->endpoint({QStringLiteral("generate-marketing-post")}), CompanionClient::Authorization::none,
        _timeLimit, true);
    // If building the body throws an AppException, the request is never sent and the future fails
    // at once with FailureKind::other.
    try {
        request.body = CompanionJson::object({
            {QStringLiteral("user_prompt"), CompanionJson::string(prompt)},
            {QStringLiteral("item_name"), CompanionJson::string(itemName)},
            {QStringLiteral("price"), CompanionJson::number(price)},
            {QStringLiteral("shop_name"), CompanionJson::string(shopName)},
            {QStringLiteral("platform_target"), CompanionJson::string(platform)},
        });
    } catch (const AppException& e) {
        fail(Failure(FailureKind::other, e.message()));
        return promise.future();
    }
    _client->send(request, [promise, fail](const Reply& reply) {
        // The outcomes timedOut, unreachable and failed each map to a FailureKind and end the
        // handler. Only an answered reply reaches the status check below.
        switch (reply.outcome) {
        case Reply::Outcome::answered:
            break;
        case Reply::Outcome::timedOut:
            return fail(Failure(FailureKind::timedOut, reply.failure));
        case Reply::Outcome::unreachable:
            return fail(Failure(FailureKind::unreachable, reply.failure));
        case Reply::Outcome::failed:
            return fail(Failure(FailureKind::other, reply.failure));
        }
        // The kind is chosen before the body is parsed. A 200 reply whose body is not the expected
        // JSON fails as other. A non-200 reply fails as serverError whether or not its body
        // parses: status 500 with {"error":"quota"} gives "quota", and status 500 with an
        // unreadable body gives the parser's message.
        const FailureKind kind = reply.status == 200 ? FailureKind::other : FailureKind::serverError;
        try {
            const QJsonObject body = CompanionJson::parseObject(reply.body, reply.contentType);
            if (reply.status == 200) return promise.resolve(CompanionJson::optionalString(body, QStringLiteral("generated_caption")));
            const QJsonValue error = body.value(QStringLiteral("error"));
            // When "error" is absent or is not a string, the fixed text "AI Service Error" is
            // used.
            fail(Failure(kind, error.isString() ? error.toString() : QStringLiteral("AI Service Error")));
        } catch (const AppException& e) {
            fail(Failure(kind, e.message()));
        }
    });
    return promise.future();
}
