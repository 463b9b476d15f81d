// The network layer's own rules: where the identity token may go, how replies are decoded, and
// that no token or header reaches the log.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include "companion_fixture.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/b2b_service.h"
#include "services/companion_json.h"
#include "services/headless_notification_service.h"

using Answer = FakeCompanionServer::Answer;

// Over http only loopback hosts may get the token (any 127.x.x.x, ::1, localhost in any case);
// https may go to any host, a private address included; hosts that merely begin with a loopback
// name are refused, and so is any other scheme.
TEST(CompanionTokenRule, TheTokenGoesOnlyOverHttpsOrToALoopbackAddress)
{
    const QList<std::pair<const char*, bool>> cases = {
        {"http://127.0.0.1:3000/api", true},
        {"http://127.8.9.10/api", true},
        {"http://[::1]:3000/api", true},
        {"http://localhost:3000/api", true},
        {"http://LOCALHOST/api", true},
        {"https://companion.example.in/api", true},
        {"https://192.168.1.20/api", true},
        {"http://192.168.1.20:3000/api", false},
        {"http://companion.example.in/api", false},
        {"http://127.0.0.1.example.in/api", false},
        {"http://localhost.example.in/api", false},
        {"ftp://127.0.0.1/api", false},
    };
    // mayCarryToken is called statically, with no client built.
    for (const auto& [url, allowed] : cases) EXPECT_EQ(CompanionClient::mayCarryToken(QUrl(url)), allowed) << url;
}

// The fake stands as an http proxy so that the request can name a host that is not a loopback
// address while it still goes to 127.0.0.1.
TEST_F(CompanionTest, APlainHttpServerElsewhereGetsTheRequestWithoutTheToken)
{
    signIn();
    answerAll(Answer::json(200, "{}"));
    // A manager of its own routes every request through the fake acting as proxy, so the address
    // can name a remote host.
    QNetworkAccessManager proxied;
    proxied.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port()));
    // network and baseUrl must both be set before client() first runs, because the client is built
    // once from them.
    network = &proxied;
    baseUrl = QUrl("http://companion.example.in:3000/api");
    LogCapture log;

    await(B2BService(client()).fetchInwardDetails("in-1"));
    // A successful status answer of "{}" comes back as an empty map.
    EXPECT_EQ(await(HeadlessNotificationService(client()).checkStatus()), QVariantMap());

    ASSERT_EQ(server.requests.size(), 2);
    // The supplier request leaves the header out entirely, while the headless one sends an empty
    // bearer.
    EXPECT_FALSE(server.requests[0].header("Authorization").has_value());
    EXPECT_EQ(server.requests[1].header("Authorization"), "Bearer "); // the headless service's "no token"
    // The logged address holds scheme, host and port only, without the path.
    EXPECT_TRUE(log.has("Identity token not sent to http://companion.example.in:3000 - only an https address or a "
                        "loopback address over http may receive it"))
        << log.lines().join('\n').toStdString();
}

TEST_F(CompanionTest, NoTokenOrHeaderReachesTheLog)
{
    signIn();
    account.token = "secret-token-7f3a9c";
    LogCapture log;
    // The 200 ms limits let the hanging answer end each call quickly.
    B2BService b2b(client(), {std::chrono::milliseconds(200), std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
    HeadlessNotificationService headless(client(), {std::chrono::milliseconds(200), std::chrono::milliseconds(200), std::chrono::milliseconds(200)});
    // The answers cover an error body, a reply that is not JSON, a timeout and a dropped
    // connection, so every failure path has the chance to log.
    for (const Answer& answer : {Answer::json(500, R"({"error":"boom"})"), Answer::json(200, "not json"), Answer::hang(), Answer::drop()}) {
        answerAll(answer);
        (void)failureOf(b2b.fetchPendingInwards("biz-1"));
        (void)failureOf(b2b.acceptInward("in-1", {{0, "i"}}, "p"));
        // The headless calls turn failures into results rather than failing, so they are awaited
        // instead of being passed to failureOf.
        await(headless.checkStatus());
        await(headless.requestPairingCode("919876543210"));
        await(headless.sendBill(Party{}, "%PDF", TransactionRecord{}));
    }
    // Requests must really have gone out; otherwise an empty log would prove nothing.
    ASSERT_FALSE(server.requests.isEmpty());
    const QString all = log.lines().join('\n');
    EXPECT_FALSE(all.contains("secret-token-7f3a9c")) << all.toStdString();
    EXPECT_FALSE(all.contains("Bearer", Qt::CaseInsensitive)) << all.toStdString();
    EXPECT_FALSE(all.contains("Authorization", Qt::CaseInsensitive)) << all.toStdString();
}

TEST_F(CompanionTest, RepliesAreReadAsUtf8UnlessTheyNameAnotherCharacterSet)
{
    const QByteArray utf8 = QString::fromUtf8(R"({"id":"in-1","supplier_name":"श्री गणेश ट्रेडर्स","note":"₹ 1,180.50"})").toUtf8();
    struct Case {
        const char* contentType;
        QByteArray body;
        QString name, note;
    };
    // With no content type, or with utf-8 named with or without quotes in any case, the body is
    // read as UTF-8; the ISO-8859-1 body holds single-byte characters that must come out as the
    // accented texts expected.
    const QList<Case> cases = {
        {"application/json", utf8, QString::fromUtf8("श्री गणेश ट्रेडर्स"), QString::fromUtf8("₹ 1,180.50")},
        {"", utf8, QString::fromUtf8("श्री गणेश ट्रेडर्स"), QString::fromUtf8("₹ 1,180.50")},
        {"application/json; charset=utf-8", utf8, QString::fromUtf8("श्री गणेश ट्रेडर्स"), QString::fromUtf8("₹ 1,180.50")},
        {"application/json;charset=\"UTF-8\"", utf8, QString::fromUtf8("श्री गणेश ट्रेडर्स"), QString::fromUtf8("₹ 1,180.50")},
        {"application/json; charset=ISO-8859-1", QByteArray("{\"supplier_name\":\"Jos\xE9\",\"note\":\"caf\xE9\"}"),
         QString::fromUtf8("José"), QString::fromUtf8("café")},
    };
    // Details are used because they return the whole object, so both fields can be read back.
    B2BService b2b(client());
    for (const Case& c : cases) {
        Answer answer = Answer::json(200, c.body);
        answer.contentType = c.contentType;
        answerAll(answer);
        const QVariantMap inward = await(b2b.fetchInwardDetails("in-1"));
        EXPECT_EQ(inward.value("supplier_name").toString(), c.name) << c.contentType;
        EXPECT_EQ(inward.value("note").toString(), c.note) << c.contentType;
    }
}

// The three bytes in bom are U+FEFF in UTF-8, as the expected texts show.
TEST_F(CompanionTest, ATextThatBeginsWithUFEFFKeepsItWhereverItStands)
{
    // JSON's reader would take a U+FEFF at the start of a text for a byte order mark and drop it;
    // sent raw or escaped, it is part of the text. A mark in front of the whole body is none.
    const QByteArray bom = "\xEF\xBB\xBF";
    const QString code = QString(QChar(0xFEFF)) + "123";
    signIn();
    const struct {
        const char* what;
        QByteArray body;
        const char* contentType;
        QString code;
    } cases[] = {
        {"raw", "{\"code\":\"" + bom + "123\"}", "application/json", code},
        {"raw, the character set named", "{\"code\":\"" + bom + "123\"}", "application/json; charset=utf-8", code},
        {"escaped", R"({"code":"\ufeff123"})", "application/json", code},
        {"alone", "{\"code\":\"" + bom + "\"}", "application/json", QString(QChar(0xFEFF))},
        {"a mark before the body", bom + R"({"code":"123"})", "application/json", "123"},
        {"a mark before the body and in the text", bom + "{\"code\":\"" + bom + "123\"}", "application/json", code},
    };
    // requestPairingCode is used because it returns the "code" text as it was read.
    HeadlessNotificationService headless(client());
    for (const auto& c : cases) {
        Answer answer = Answer::json(200, c.body);
        answer.contentType = c.contentType;
        answerAll(answer);
        EXPECT_EQ(await(headless.requestPairingCode("919876543210")), std::optional<QString>(c.code)) << c.what;
    }

    // The supplier list keeps the mark too, in a top-level field and in a field nested inside the
    // items list.
    answerAll(Answer::json(200, "[{\"id\":\"in-1\",\"supplier_name\":\"" + bom + "Gupta\",\"items\":[{\"name\":\"" + bom + "Tea\"}]}]"));
    const QList<QVariantMap> inwards = await(B2BService(client()).fetchPendingInwards("biz-1"));
    ASSERT_EQ(inwards.size(), 1);
    EXPECT_EQ(inwards[0].value("supplier_name").toString(), QString(QChar(0xFEFF)) + "Gupta");
    EXPECT_EQ(inwards[0].value("items").toList().value(0).toMap().value("name").toString(), QString(QChar(0xFEFF)) + "Tea");
}

// A character set that cannot be read fails the request, and the failure names that set.
TEST_F(CompanionTest, AReplyInACharacterSetThatCannotBeReadFailsWithItsName)
{
    Answer answer = Answer::json(200, "{}");
    answer.contentType = "application/json; charset=x-unknown-set";
    answerAll(answer);
    EXPECT_EQ(failureOf(B2BService(client()).fetchInwardDetails("in-1")),
              "Exception: The companion server's reply is in an unsupported character set: x-unknown-set");
}

// A file address fails each request before sending, and the message names the full address with
// the endpoint joined on.
TEST_F(CompanionTest, ABaseAddressThatIsNotHttpFailsEveryRequestUnsent)
{
    baseUrl = QUrl("file:///etc/api");
    const QString failure = failureOf(B2BService(client()).fetchPendingInwards("biz-1"));
    EXPECT_EQ(failure, "Exception: The companion server address is not an http or https address: file:///etc/api/pending-inwards");
    // The headless service reports the same failure as an "error" entry in its map instead of
    // failing.
    EXPECT_EQ(await(HeadlessNotificationService(client()).checkStatus()).value("error").toString(),
              "The companion server address is not an http or https address: file:///etc/api/notifications/status");
}

// A whole number gains ".0"; 1e21 keeps its exponent form while 123456789012 is written out in
// full; each text must read back as the same double.
TEST(CompanionJsonText, NumbersKeepTheirValueAndAWholeOneIsWrittenWithAPoint)
{
    const QList<std::pair<double, QByteArray>> cases = {
        {250, "250.0"}, {0, "0.0"}, {-12, "-12.0"}, {99.99, "99.99"}, {0.1, "0.1"}, {1180.5, "1180.5"},
        {1e21, "1e+21"}, {123456789012.0, "123456789012.0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(CompanionJson::number(value), text) << value;
        EXPECT_DOUBLE_EQ(QJsonDocument::fromJson("[" + text + "]").array().at(0).toDouble(), value);
    }
    // NaN and infinity have no JSON form, so number() throws for them.
    EXPECT_THROW(CompanionJson::number(std::numeric_limits<double>::quiet_NaN()), AppException);
    EXPECT_THROW(CompanionJson::number(std::numeric_limits<double>::infinity()), AppException);
}

TEST(CompanionJsonText, TextsAreEscapedAndKeysKeepTheirOrder)
{
    const QByteArray body = CompanionJson::object({{"z", CompanionJson::string("say \"hi\"\\\n\t")},
                                                   {"a", CompanionJson::string(QString::fromUtf8("₹ नमस्ते"))}});
    EXPECT_EQ(body, QString::fromUtf8(R"({"z":"say \"hi\"\\\n\t","a":"₹ नमस्ते"})").toUtf8());
    const QJsonObject back = QJsonDocument::fromJson(body).object();
    // Reading the body back with Qt's parser must give the original text, escapes undone.
    EXPECT_EQ(back.value("z").toString(), "say \"hi\"\\\n\t");
}

// A request that changes something goes out once: when the server takes it and the connection
// drops before the answer, it fails as unreachable with "may have arrived", and is not sent again
// on a new connection. Each kind of body (JSON, multipart) is covered.
TEST_F(CompanionTest, ARequestThatChangesSomethingIsNeverSentTwiceOverADroppedConnection)
{
    signIn();
    int posts = 0;
    // Only the first POST is dropped and any later one gets a 409, so a resend would show up as a
    // second request and a 409 reply.
    server.answer = [&](const FakeCompanionServer::Request& r) {
        if (r.method == "POST" && posts++ == 0) return Answer::drop();
        return Answer::json(409, R"({"error":"Already accepted"})");
    };
    // The JSON request authorises when signed in and the multipart one always, so both
    // authorisation modes are covered.
    const QList<std::pair<const char*, CompanionClient::Request>> requests = [&] {
        CompanionClient::Request json = CompanionClient::Request::to(
            "POST", client().endpoint({"pending-inwards", "in-1", "accept"}), CompanionClient::Authorization::whenSignedIn,
            std::chrono::seconds(20), true);
        json.body = R"({"party_id":"p-1","items_mapping":{}})";
        CompanionClient::Request form = CompanionClient::Request::to(
            "POST", client().endpoint({"notifications", "send-bill"}), CompanionClient::Authorization::always, std::chrono::seconds(20));
        // Each part is a name, a value, an optional file name and a content type; the first is a
        // plain field.
        form.formParts = {{"phone", "919876543210", std::nullopt, {}}, {"pdf", "%PDF-1.4", QString("Invoice_1.pdf"), "application/octet-stream"}};
        return QList<std::pair<const char*, CompanionClient::Request>>{{"json", json}, {"multipart", form}};
    }();
    for (const auto& [name, request] : requests) {
        // Resetting the counter gives each kind of body its own dropped first POST.
        posts = 0;
        const qsizetype before = server.requests.size();
        std::optional<CompanionClient::Reply> reply;
        // send reports through a callback; waitUntil keeps the event loop turning until the reply
        // is set.
        client().send(request, [&](const CompanionClient::Reply& r) { reply = r; });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return reply.has_value(); })) << name;
        EXPECT_EQ(reply->outcome, CompanionClient::Reply::Outcome::unreachable) << name;
        // mayHaveArrived is true because the server took the request before the connection
        // dropped.
        EXPECT_TRUE(reply->mayHaveArrived) << name;
        EXPECT_TRUE(reply->failure.startsWith("SocketException: ")) << name << ": " << reply->failure.toStdString();
        // Exactly one new request per kind shows nothing was sent again on a new connection.
        EXPECT_EQ(server.requests.size() - before, 1) << name << ": sent once";
        EXPECT_EQ(server.requests.last().body.isEmpty(), false) << name << ": the body went with it";
    }
    // The multipart body reads as the parts it was made of.
    const QList<FakeCompanionServer::Part> parts = server.requests.last().parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "phone");
    EXPECT_EQ(parts[0].body, "919876543210");
    EXPECT_EQ(parts[1].fileName, QByteArray("Invoice_1.pdf"));
    EXPECT_EQ(parts[1].contentType, "application/octet-stream");
    EXPECT_EQ(parts[1].body, "%PDF-1.4");
}
