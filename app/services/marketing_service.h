// MarketingService: the social-media caption that the companion server's AI service writes for an
// item and an occasion. No identity token is sent.
//
// Failures (a MarketingService::Failure, which is an AppException, in the future), each also
// logged as "AI Generation failed: " followed by its text: no reply within the time limit (90 s;
// the text holds "TimeoutException"), no connection or a broken one ("SocketException"), a status
// other than 200 (the server's "error" text, or "AI Service Error"), a reply that is not the
// expected JSON. Each failure carries its kind as the network layer reported it, so a caller
// tells a time-out from an unreachable server without reading the text.
#pragma once

#include <QFuture>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

#include "core/utils/app_exception.h"

class CompanionClient;

class MarketingService {
public:
    enum class FailureKind {
        timedOut,    // no reply within the time limit
        unreachable, // no connection to the companion server, or it broke
        serverError, // the server answered with a status other than 200
        other,       // anything else: a reply that is not the expected JSON, a request not sent
    };
    class Failure : public AppException {
    public:
        Failure(FailureKind kind, const QString& message) : AppException(message), _kind(kind) {}
        FailureKind kind() const { return _kind; }

    private:
        FailureKind _kind;
    };

    explicit MarketingService(CompanionClient& client, std::chrono::milliseconds timeLimit = std::chrono::seconds(90));

    // POST /generate-marketing-post with {"user_prompt", "item_name", "price", "shop_name",
    // "platform_target"} in that order; the prompt goes exactly as typed, a whole price as 250.0.
    // The reply's "generated_caption", or none when the server gives none.
    QFuture<std::optional<QString>> generateAICaption(const QString& itemName, const QString& platform,
                                                      const QString& prompt, const QString& shopName,
                                                      double price) const;

private:
    CompanionClient* _client;
    std::chrono::milliseconds _timeLimit;
};
