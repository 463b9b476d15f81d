// MarketingService: the social-media caption that the companion server's AI service writes for an
// item and an occasion. No identity token is sent.
//
// Failures (an AppException in the future), each also logged as "AI Generation failed: " followed
// by its text: no reply within the time limit (90 s; the text holds "TimeoutException"), no
// connection or a broken one ("SocketException"), a status other than 200 (the server's "error"
// text, or "AI Service Error"), a reply that is not the expected JSON.
#pragma once

#include <QFuture>
#include <QString>

#include <chrono>
#include <optional>

class CompanionClient;

class MarketingService {
public:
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
