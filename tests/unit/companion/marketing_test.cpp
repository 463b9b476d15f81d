// AI captions: the request as the server reads it, and each failure with the words the marketing
// tab looks for.

#include "companion_fixture.h"
#include "services/marketing_service.h"

using Answer = FakeCompanionServer::Answer;

TEST_F(CompanionTest, ACaptionRequestCarriesItsFiveKeysInOrderAndNoToken)
{
    signIn(); // even then no token goes with it
    // The reply mixes Devanagari, a rupee sign and an emoji, and fromUtf8 then toUtf8 keeps them
    // as UTF-8 bytes, so the caption must come back unchanged; the extra "model" key plays no part
    // in the result.
    answerAll(Answer::json(200, QString::fromUtf8(R"({"generated_caption":"दिवाली धमाका! ₹250 only 🪔","model":"x"})").toUtf8()));
    // The prompt keeps its outer spaces and the shop name is not ASCII, so the body check below
    // shows that neither is trimmed nor re-encoded.
    const auto caption = await(MarketingService(client()).generateAICaption(
        QString::fromUtf8("Kaju Katli 500g"), "Facebook", "  Diwali Sale  ", QString::fromUtf8("श्री स्वीट्स"), 250));
    EXPECT_EQ(caption, QString::fromUtf8("दिवाली धमाका! ₹250 only 🪔"));

    // Exactly one request shows that nothing, such as a token fetch or a retry, goes out before or
    // after the POST.
    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/generate-marketing-post");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_FALSE(r.header("Authorization").has_value());
    // A count of zero shows the service never asked the account for a token, rather than fetching
    // one and leaving it out.
    EXPECT_EQ(account.tokenRequests, 0);
    // The body is compared byte for byte, so the key order is fixed: user_prompt, item_name,
    // price, shop_name, platform_target. The whole price 250 is written as 250.0.
    EXPECT_EQ(r.body, QString::fromUtf8(R"({"user_prompt":"  Diwali Sale  ","item_name":"Kaju Katli 500g","price":250.0,)"
                                        R"("shop_name":"श्री स्वीट्स","platform_target":"Facebook"})").toUtf8());
}

TEST_F(CompanionTest, ACaptionReplyWithoutACaptionGivesNone)
{
    MarketingService marketing(client());
    // A missing key and a JSON null both count as "no caption", giving nullopt rather than a
    // failure.
    for (const char* body : {R"({})", R"({"generated_caption":null})"}) {
        answerAll(Answer::json(200, body));
        EXPECT_EQ(await(marketing.generateAICaption("Tea", "Instagram", "Holi", "Shop", 12.5)), std::nullopt) << body;
    }
    ASSERT_EQ(server.requests.size(), 2);
    // A fractional price is written as it stands, 12.5, while a whole price such as 250 gains
    // ".0".
    EXPECT_TRUE(server.requests[0].body.contains(R"("price":12.5,)"));
}

TEST_F(CompanionTest, CaptionFailuresCarryTheTextTheTabInspects)
{
    // Each case pairs a canned reply with the exact failure text the marketing tab compares
    // against.
    struct Case {
        const char* name;
        Answer answer;
        QString failure;
    };
    // A text under "error" becomes the message after "Exception: ". A failed status without one
    // gives "AI Service Error". A body that is not JSON names the parse error and its offset. A
    // caption of the wrong type names the type found.
    const QList<Case> cases = {
        {"missing key", Answer::json(500, R"({"error":"Gemini API Key not configured"})"), "Exception: Gemini API Key not configured"},
        {"400 without error", Answer::json(400, R"({"detail":"bad"})"), "Exception: AI Service Error"},
        {"error not a text", Answer::json(429, R"({"error":["quota"]})"), "Exception: AI Service Error"},
        {"HTML error page", Answer::json(502, "<html>Bad gateway</html>"),
         "Exception: The companion server's reply is not valid JSON (illegal value at offset 1)"},
        {"caption not a text", Answer::json(200, R"({"generated_caption":42})"),
         "Exception: The companion server's reply holds a number under \"generated_caption\", not a text"},
    };
    MarketingService marketing(client());
    for (const Case& c : cases) {
        answerAll(c.answer);
        // A fresh capture on each pass means has() sees only this case's log line.
        LogCapture log;
        EXPECT_EQ(failureOf(marketing.generateAICaption("Tea", "Instagram", "Holi", "Shop", 10)), c.failure) << c.name;
        // Each failure is also logged, as the same text after "AI Generation failed: ".
        EXPECT_TRUE(log.has("AI Generation failed: " + c.failure)) << c.name;
    }
}

TEST_F(CompanionTest, ASilentAIServiceTimesOutWithATimeoutText)
{
    answerAll(Answer::hang());
    LogCapture log;
    // The 250 ms limit replaces the service's own, so the hanging answer fails quickly.
    const QString failure = failureOf(MarketingService(client(), std::chrono::milliseconds(250)).generateAICaption("Tea", "Instagram", "Holi", "Shop", 10));
    EXPECT_TRUE(failure.contains("TimeoutException")) << failure.toStdString();
    EXPECT_TRUE(log.has("AI Generation failed: " + failure));
}

TEST_F(CompanionTest, AStoppedServerFailsAtOnceWithASocketText)
{
    // The server is stopped before the call, so the connection is refused outright rather than
    // left waiting.
    server.stop();
    // failureOf gives up waiting long before the 90 s limit; the text names the connection failure.
    const QString failure = failureOf(MarketingService(client()).generateAICaption("Tea", "Instagram", "Holi", "Shop", 10));
    EXPECT_TRUE(failure.contains("SocketException")) << failure.toStdString();
}

TEST_F(CompanionTest, APriceThatIsNoNumberFailsBeforeAnythingIsSent)
{
    LogCapture log;
    const QString failure =
        failureOf(MarketingService(client()).generateAICaption("Tea", "Instagram", "Holi", "Shop", std::numeric_limits<double>::quiet_NaN()));
    // The NaN price becomes "nan" in the message, and the check happens before any JSON is built.
    EXPECT_EQ(failure, "Exception: The number nan cannot be sent as JSON");
    EXPECT_TRUE(log.has("AI Generation failed: " + failure));
    // No request reached the server, so a bad price is caught before sending.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(CompanionTest, EachCaptionFailureCarriesTheKindTheNetworkLayerReported)
{
    using Kind = MarketingService::FailureKind;
    // Each kind comes from how the network call ended, not from the text. The 500 reply quoting
    // "SocketException" is still serverError.
    const struct {
        const char* name;
        Answer answer;
        Kind kind;
    } cases[] = {
        {"server error", Answer::json(500, R"({"error":"SocketException: quoted by the server"})"), Kind::serverError},
        {"server error page", Answer::json(502, "<html>Bad gateway</html>"), Kind::serverError},
        {"no answer", Answer::hang(), Kind::timedOut},
        {"dropped", Answer::drop(), Kind::unreachable},
        {"caption not a text", Answer::json(200, R"({"generated_caption":42})"), Kind::other},
    };
    // A short limit for the silent server; the service's own, which no busy machine reaches, for the
    // other answers.
    MarketingService quick(client(), std::chrono::milliseconds(250)), marketing(client());
    for (const auto& c : cases) {
        answerAll(c.answer);
        // Only the time-out case uses the 250 ms service.
        MarketingService& service = c.kind == Kind::timedOut ? quick : marketing;
        QFuture<std::optional<QString>> future = service.generateAICaption("Tea", "Instagram", "Holi", "Shop", 10);
        // The future must have ended before waitForFinished is called, so a stuck case fails here
        // instead of blocking the test.
        ASSERT_TRUE(settle(future)) << c.name;
        try {
            // waitForFinished rethrows the stored Failure; reaching the next line means the call
            // did not fail.
            future.waitForFinished();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const MarketingService::Failure& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.message().toStdString();
        }
    }
    // A refused connection must give unreachable, the same kind as a dropped one.
    server.stop();
    QFuture<std::optional<QString>> refused = marketing.generateAICaption("Tea", "Instagram", "Holi", "Shop", 10);
    ASSERT_TRUE(settle(refused));
    try {
        refused.waitForFinished();
        ADD_FAILURE() << "a stopped server did not fail";
    } catch (const MarketingService::Failure& e) {
        EXPECT_EQ(e.kind(), Kind::unreachable) << e.message().toStdString();
    }
}
