// Supplier bills: the exact requests, the identity token rules, every status and failure path.
#include <QJsonDocument>

#include "companion_fixture.h"
#include "services/b2b_service.h"

using Answer = FakeCompanionServer::Answer;

namespace {

B2BService::TimeLimits shortLimits()
{
    return {std::chrono::milliseconds(300), std::chrono::milliseconds(300), std::chrono::milliseconds(300)};
}

} // namespace

// Two list entries come back as two maps, and the second, which holds only an id, is kept as it is
// rather than refused for missing fields.
TEST_F(CompanionTest, PendingInwardsAreAskedForTheBusinessAndComeBackAsMaps)
{
    // Signing in first is what makes the Authorization header below carry the fixture's token.
    signIn();
    // answerAll makes the fake give this same answer to every request until it is replaced.
    answerAll(Answer::json(200, R"([{"id":"in-1","supplier_name":"Asha Traders","total":1180.5,"items":[]},{"id":"in-2"}])"));
    const QList<QVariantMap> inwards = await(B2BService(client()).fetchPendingInwards("biz-42"));

    ASSERT_EQ(inwards.size(), 2);
    EXPECT_EQ(inwards[0].value("supplier_name").toString(), "Asha Traders");
    EXPECT_DOUBLE_EQ(inwards[0].value("total").toDouble(), 1180.5);
    EXPECT_EQ(inwards[1].value("id").toString(), "in-2");

    // Exactly one request shows the list was fetched in a single call with nothing sent before or
    // after it.
    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/api/pending-inwards");
    EXPECT_EQ(r.query, "business_id=biz-42");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer ") + kToken);
    // The GET still names a JSON content type, yet it carries no body at all.
    EXPECT_TRUE(r.body.isEmpty());
}

TEST_F(CompanionTest, InwardDetailsAndAcceptanceUseTheInwardIdAsOnePathSegment)
{
    signIn();
    answerAll(Answer::json(200, R"({"id":"in-7","bill_number":"S/101"})"));
    const QVariantMap details = await(B2BService(client()).fetchInwardDetails("in-7"));
    EXPECT_EQ(details.value("bill_number").toString(), "S/101");

    // QMap orders its keys as integers (0, 2, 10), so the expected body below lists "10" last;
    // ordered as text it would come before "2".
    QMap<int, QString> mapping{{10, "item-k"}, {0, "item-a"}, {2, "item-c"}};
    // acceptInward yields a QFuture<void>, so await here only waits for it to settle without
    // failing.
    await(B2BService(client()).acceptInward("in-7", mapping, "party-9"));

    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0].method, "GET");
    EXPECT_EQ(server.requests[0].path, "/api/pending-inwards/in-7");
    // hasQuery false means the details address carries no "?" at all, not even an empty query.
    EXPECT_FALSE(server.requests[0].hasQuery);
    const auto& accept = server.requests[1];
    EXPECT_EQ(accept.method, "POST");
    EXPECT_EQ(accept.path, "/api/pending-inwards/in-7/accept");
    EXPECT_EQ(accept.header("Content-Type"), "application/json");
    EXPECT_EQ(accept.header("Authorization"), QByteArray("Bearer ") + kToken);
    // Keys in this order, the line positions as text in rising order.
    EXPECT_EQ(accept.body, R"({"party_id":"party-9","items_mapping":{"0":"item-a","2":"item-c","10":"item-k"}})");
}

// An id goes into the address as one segment or one value, whatever it holds.
TEST_F(CompanionTest, IdsAreEncodedSoThatTheyCannotChangeTheRequest)
{
    // "[]" is a valid answer for the pending list but not for details, which need an object; the
    // details call is therefore expected to fail.
    answerAll(Answer::json(200, "[]"));
    struct Case {
        QString id;
        QByteArray segment; // as it must arrive in the path and the query
    };
    // Reserved characters are percent-encoded so they cannot end the segment or the value early,
    // the percent sign itself becomes %25, and non-ASCII text goes as its UTF-8 bytes, each
    // percent-encoded.
    const QList<Case> cases = {
        {"in-7-ABC", "in-7-ABC"},                  // letters, digits and hyphens pass unchanged
        {"../admin", "..%2Fadmin"},
        {"a?b=1#frag", "a%3Fb%3D1%23frag"},
        {"x&business_id=other", "x%26business_id%3Dother"},
        {"a+b c", "a%2Bb%20c"},
        {"50%", "50%25"},
        {QString::fromUtf8("दुकान₹"), "%E0%A4%A6%E0%A5%81%E0%A4%95%E0%A4%BE%E0%A4%A8%E2%82%B9"},
    };
    // One service is reused for every case; clearing the requests at the top of each pass keeps
    // indices 0 and 1 pointing at this case's two calls.
    B2BService b2b(client());
    for (const Case& c : cases) {
        server.requests.clear();
        await(b2b.fetchPendingInwards(c.id));
        (void)failureOf(b2b.fetchInwardDetails(c.id)); // "[]" is no object: only the request counts here
        ASSERT_EQ(server.requests.size(), 2) << c.id.toStdString();
        EXPECT_EQ(server.requests[0].path, "/api/pending-inwards") << c.id.toStdString();
        // Path and query expect the same encoded form, so "a+b c" gives "a%2Bb%20c" in both, and a
        // "+" is never left to be read as a space.
        EXPECT_EQ(server.requests[0].query, "business_id=" + c.segment);
        EXPECT_EQ(server.requests[1].path, "/api/pending-inwards/" + c.segment);
        // A "?" or "#" inside the id must stay in the path segment and never start a query or
        // fragment.
        EXPECT_FALSE(server.requests[1].hasQuery) << c.id.toStdString();
    }
}

// A segment of dots would be resolved before it reaches the server ("/pending-inwards/.." is
// "/"), so such an id is refused unsent; in the query it is only a value.
TEST_F(CompanionTest, AnIdOfDotsIsRefusedAsAPathSegment)
{
    answerAll(Answer::json(200, "[]"));
    B2BService b2b(client());
    // Both ids fail before anything is sent, and each failure text starts with the fixed sentence
    // shown in the check below.
    for (const QString id : {"..", "."}) {
        LogCapture log;
        const QString failure = failureOf(b2b.acceptInward(id, {}, "party-1"));
        EXPECT_TRUE(failure.startsWith("Exception: A segment of dots cannot be sent in a request address: ")) << failure.toStdString();
        // The log line is the operation's prefix followed by the whole failure text, including its
        // "Exception: " part.
        EXPECT_TRUE(log.has("Accept inward failed: " + failure));
    }
    // Neither refused id produced a request at the server.
    EXPECT_TRUE(server.requests.isEmpty());

    // Encoded dots typed as an id are text: the percent sign is encoded in turn.
    await(b2b.acceptInward("%2E%2E", {}, "party-1"));
    // In the query ".." is only a value, so it goes unchanged instead of being refused.
    await(b2b.fetchPendingInwards(".."));
    ASSERT_EQ(server.requests.size(), 2);
    // "%2E%2E" has each percent sign encoded to %25, so the server receives the literal text and
    // never two dots that could be resolved.
    EXPECT_EQ(server.requests[0].path, "/api/pending-inwards/%252E%252E/accept");
    EXPECT_EQ(server.requests[1].query, "business_id=..");
}

// The fake's own base address ends in /api, as the paths in the other tests show; adding "/v2/"
// must not produce a doubled slash before "pending-inwards".
TEST_F(CompanionTest, TheBaseAddressComesWithOrWithoutATrailingSlash)
{
    answerAll(Answer::json(200, "{}"));
    // baseUrl is read only when client() first builds its CompanionClient, so it has to be set
    // before the first client() call.
    baseUrl = QUrl(server.baseUrl().toString() + "/v2/");
    await(B2BService(client()).fetchInwardDetails("in-1"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/api/v2/pending-inwards/in-1");
}

// Without signIn no Authorization header goes out, and tokenRequests staying at 0 shows the token
// was never even asked for.
TEST_F(CompanionTest, WithNobodySignedInNoAuthorizationIsSent)
{
    answerAll(Answer::json(200, "[]"));
    await(B2BService(client()).fetchPendingInwards("biz-1"));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(server.requests[0].header("Authorization").has_value());
    EXPECT_EQ(account.tokenRequests, 0);
}

// An uninitialised cloud client fails the call with the "[no-app]" tag, logs it under the
// operation's prefix, and sends nothing.
TEST_F(CompanionTest, WithoutAnInitialisedCloudClientSupplierRequestsFailUnsent)
{
    signIn();
    app.initialized = false;
    LogCapture log;
    const QString failure = failureOf(B2BService(client()).fetchPendingInwards("biz-1"));
    EXPECT_EQ(failure, "Exception: [no-app] The cloud client is not initialised.");
    EXPECT_TRUE(log.has("Fetch pending inwards failed: Exception: [no-app] The cloud client is not initialised."));
    EXPECT_TRUE(server.requests.isEmpty());
}

// A token error fails the supplier request unsent, with the tag that CloudError::network carries;
// the headless service instead sends an empty bearer.
TEST_F(CompanionTest, ATokenThatCannotBeHadFailsTheSupplierRequestUnsent)
{
    signIn();
    account.tokenError = CloudError::network("Token service unreachable");
    const QString failure = failureOf(B2BService(client()).fetchInwardDetails("in-1"));
    EXPECT_EQ(failure, "Exception: [unavailable] Token service unreachable");
    EXPECT_TRUE(server.requests.isEmpty());
}

// Each status path of the three operations: the failure's text and its log line.
TEST_F(CompanionTest, ErrorStatusesFailWithTheServersTextOrTheFixedOne)
{
    struct Case {
        const char* name;
        Answer answer;
        // The same index also picks the log prefix from the prefixes list, so that list must keep
        // the order 0, 1, 2.
        int operation; // 0 pending, 1 details, 2 accept
        QString failure;
    };
    // An empty body fails to parse at offset 0, whatever its status.
    const QString notJson = "Exception: The companion server's reply is not valid JSON (illegal value at offset 0)";
    // An "error" text from the server is used as it stands; a missing, null or non-text error
    // falls back to the operation's fixed text; a body that is not JSON or not an object fails as
    // decoding, even on an error status; a 200 of the wrong shape fails too.
    const QList<Case> cases = {
        {"404 with error", Answer::json(404, R"({"error":"Inward not found"})"), 1, "Exception: Inward not found"},
        {"403 with error", Answer::json(403, R"({"error":"Not your business"})"), 0, "Exception: Not your business"},
        {"400 without error", Answer::json(400, R"({"message":"bad"})"), 0, "Exception: Failed to fetch pending inwards"},
        {"409 with null error", Answer::json(409, R"({"error":null})"), 2, "Exception: Failed to accept inward"},
        {"500 with a number as error", Answer::json(500, R"({"error":17})"), 1, "Exception: Failed to fetch inward details"},
        {"500 with an empty body", Answer::json(500, ""), 2, notJson},
        {"502 with a list", Answer::json(502, "[1]"), 0, "Exception: The companion server's reply is not a JSON object"},
        {"200 that is no list", Answer::json(200, R"({"id":"x"})"), 0,
         "Exception: The companion server's reply is not a JSON list"},
        {"200 list of texts", Answer::json(200, R"(["in-1"])"), 0,
         "Exception: The companion server's list of pending inwards holds an entry that is not a JSON object"},
        {"200 details that are a list", Answer::json(200, "[]"), 1,
         "Exception: The companion server's reply is not a JSON object"},
        {"200 details that are HTML", Answer::json(200, "<html>"), 1,
         "Exception: The companion server's reply is not valid JSON (illegal value at offset 1)"},
    };
    const QStringList prefixes = {"Fetch pending inwards failed: ", "Fetch inward details failed: ", "Accept inward failed: "};
    B2BService b2b(client());
    for (const Case& c : cases) {
        answerAll(c.answer);
        // The capture is made anew on each pass, so log.has sees only this case's lines.
        LogCapture log;
        QString failure;
        if (c.operation == 0) failure = failureOf(b2b.fetchPendingInwards("biz-1"));
        if (c.operation == 1) failure = failureOf(b2b.fetchInwardDetails("in-1"));
        if (c.operation == 2) failure = failureOf(b2b.acceptInward("in-1", {{0, "item-a"}}, "party-1"));
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_TRUE(log.has(prefixes[c.operation] + c.failure)) << c.name << ": " << log.lines().join('\n').toStdString();
    }
}

// Unlike the "500 with an empty body" case above, which fails as invalid JSON, an empty body after
// 200 counts as a successful acceptance.
TEST_F(CompanionTest, AnAcceptanceAnsweredWithStatus200AndNoBodySucceeds)
{
    answerAll(Answer::json(200, ""));
    const QFuture<void> accepted = B2BService(client()).acceptInward("in-1", {}, "party-1");
    ASSERT_TRUE(settle(accepted));
    // failureOf returns "<no failure>" when waiting rethrows nothing.
    EXPECT_EQ(failureOf(accepted), "<no failure>");
    ASSERT_EQ(server.requests.size(), 1);
    // An empty mapping is still sent, as an empty object.
    EXPECT_EQ(server.requests[0].body, R"({"party_id":"party-1","items_mapping":{}})");
}

TEST_F(CompanionTest, ASilentServerTimesOutAndTheConnectionIsLetGo)
{
    answerAll(Answer::hang());
    LogCapture log;
    // With the 300 ms limits a hanging server fails after 300 ms, and that figure appears in the
    // expected text.
    const QString failure = failureOf(B2BService(client(), shortLimits()).fetchPendingInwards("biz-1"));
    EXPECT_EQ(failure, "Exception: TimeoutException after 300 ms: no reply from the companion server");
    EXPECT_TRUE(log.has("Fetch pending inwards failed: " + failure));
    // The request was aborted: the server does not keep a connection for it.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(CompanionTest, ALateAnswerInsideTheTimeLimitIsTaken)
{
    // Late, but far inside a limit no busy machine reaches.
    Answer late = Answer::json(200, R"([{"id":"in-1"}])");
    // A 300 ms delay equals the short limit, but with 20 s limits the answer must still be taken.
    late.delayMs = 300;
    answerAll(late);
    const B2BService::TimeLimits limits{std::chrono::seconds(20), std::chrono::seconds(20), std::chrono::seconds(20)};
    EXPECT_EQ(await(B2BService(client(), limits).fetchPendingInwards("biz-1")).size(), 1);
}

TEST_F(CompanionTest, AStoppedServerOrADroppedConnectionFailsAsASocketFailure)
{
    // drop makes the fake close the connection without answering.
    answerAll(Answer::drop());
    LogCapture log;
    // The service's own limits, far beyond the waits here: the failure is the socket's.
    const QString dropped = failureOf(B2BService(client()).acceptInward("in-1", {}, "p-1"));
    EXPECT_TRUE(dropped.startsWith("Exception: SocketException: ")) << dropped.toStdString();
    EXPECT_TRUE(log.has("Accept inward failed: " + dropped));

    // After stop() the connection is refused, and the failure text names the port, which
    // server.port() still reports.
    server.stop();
    const QString refused = failureOf(B2BService(client()).fetchInwardDetails("in-1"));
    EXPECT_TRUE(refused.startsWith("Exception: SocketException: ")) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QString("port %1").arg(server.port()))) << refused.toStdString();
}

TEST_F(CompanionTest, AClientThatGoesAwayCancelsItsRequestsWithoutAnswering)
{
    answerAll(Answer::hang());
    const QFuture<QList<QVariantMap>> pending = B2BService(client()).fetchPendingInwards("biz-1");
    // Waiting until the request has reached the server means dropping the client cancels one in
    // flight, not one still unsent.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.requests.size() == 1; }));
    // Destroying the CompanionClient ends the pending future as canceled, neither failed nor left
    // hanging.
    dropClient();
    ASSERT_TRUE(settle(pending));
    EXPECT_TRUE(pending.isCanceled());
}

// An acceptance that may have reached the server but got no answer fails as unanswered, so the
// caller can keep the bill until the server tells; one the server refused, or that never left,
// fails as a plain refusal.
TEST_F(CompanionTest, AnAcceptanceWithoutAnAnswerFailsAsUnansweredAndARefusalDoesNot)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool unanswered;
    };
    // The cases share fixture state and run in order: the not-initialised case leaves
    // app.initialized false, the next one sets it back before stopping the server, and stop comes
    // last because nothing later starts the server again.
    const QList<Case> cases = {
        {"silent past the limit", [&] { answerAll(Answer::hang()); }, true},
        {"connection dropped", [&] { answerAll(Answer::drop()); }, true},
        {"refused with a status", [&] { answerAll(Answer::json(409, R"({"error":"Already accepted"})")); }, false},
        {"server error status", [&] { answerAll(Answer::json(500, "")); }, false},
        {"cloud client not initialised", [&] { app.initialized = false; }, false},
        {"server stopped", [&] { app.initialized = true; server.stop(); }, false},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Each case gets a new service with the short limits, so the hanging case fails after 300
        // ms.
        const QFuture<void> accepted = B2BService(client(), shortLimits()).acceptInward("in-1", {{0, "item-a"}}, "party-1");
        ASSERT_TRUE(settle(accepted)) << c.name;
        bool unanswered = false;
        bool failed = false;
        try {
            // A copy is waited on because accepted is const; waiting rethrows the failure.
            QFuture<void>(accepted).waitForFinished();
        } catch (const B2BService::Unanswered&) {
            unanswered = failed = true;
        } catch (const AppException&) {
            failed = true;
        }
        // Every case must fail in one way or the other; only the kind of failure differs.
        EXPECT_TRUE(failed) << c.name;
        EXPECT_EQ(unanswered, c.unanswered) << c.name;
    }
}
