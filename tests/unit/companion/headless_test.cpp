// Bill delivery and WhatsApp linking: the exact requests, the multipart parts, and every answer
// and failure turned into the service's own result.
#include "companion_fixture.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/headless_notification_service.h"

using Answer = FakeCompanionServer::Answer;

namespace {

// For the silent server: a limit soon reached.
HeadlessNotificationService::TimeLimits shortLimits()
{
    // Used only with hanging answers; the expected texts name its 300 ms.
    return {std::chrono::milliseconds(300), std::chrono::milliseconds(300), std::chrono::milliseconds(300)};
}

// For every other answer: a limit no busy machine reaches, so the answer is the one asked for.
HeadlessNotificationService::TimeLimits patientLimits()
{
    return {std::chrono::seconds(20), std::chrono::seconds(20), std::chrono::seconds(20)};
}

// Every party gets the same id; only name and contact fields vary.
Party party(const QString& name, std::optional<QString> whatsapp, std::optional<QString> mobile, std::optional<QString> email)
{
    Party p;
    p.id = "party-1";
    p.name = name;
    p.whatsappNumber = std::move(whatsapp);
    p.mobile = std::move(mobile);
    p.email = std::move(email);
    return p;
}

// Maps each part's name to its body; with a repeated name, QMap::insert keeps the last body.
QMap<QByteArray, QByteArray> fields(const QList<FakeCompanionServer::Part>& parts)
{
    QMap<QByteArray, QByteArray> out;
    for (const auto& p : parts) out.insert(p.name, p.body);
    return out;
}

} // namespace

TEST_F(CompanionTest, LinkStatusIsAskedWithTheTokenAndNothingElse)
{
    signIn();
    answerAll(Answer::json(200, R"({"whatsapp":"qr","qrCode":"2@abc,def==","email":"configured"})"));
    const QVariantMap status = await(HeadlessNotificationService(client()).checkStatus());
    // The map holds exactly the reply's keys and values.
    EXPECT_EQ(status, (QVariantMap{{"whatsapp", "qr"}, {"qrCode", "2@abc,def=="}, {"email", "configured"}}));

    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/api/notifications/status");
    EXPECT_FALSE(r.hasQuery);
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer ") + kToken);
    // A GET with no body sends no Content-Type.
    EXPECT_FALSE(r.header("Content-Type").has_value());
}

// No user, an uninitialised app and a failing token each still send the request, with "Bearer "
// and nothing after it.
TEST_F(CompanionTest, WithNobodySignedInTheHeadlessRequestsSendAnEmptyBearer)
{
    app.initialized = false; // not ready counts as nobody signed in here
    answerAll(Answer::json(200, R"({"code":"ABCD-1234"})"));
    await(HeadlessNotificationService(client()).checkStatus());
    // No user has been signed in yet, so this request has no token either.
    app.initialized = true;
    await(HeadlessNotificationService(client()).requestPairingCode("919876543210"));
    // A user is now present, but the token error makes the third request go out without a token
    // anyway.
    account.user = CloudUser{"uid-1", "a@b.in"};
    account.tokenError = CloudError::network("offline");
    await(HeadlessNotificationService(client()).sendBill(Party{}, "%PDF", TransactionRecord{}));
    ASSERT_EQ(server.requests.size(), 3);
    for (const auto& r : server.requests) EXPECT_EQ(r.header("Authorization"), "Bearer ") << r.path.toStdString();
}

TEST_F(CompanionTest, EveryLinkStatusAnswerBecomesAMapTheScreenCanRead)
{
    struct Case {
        const char* name;
        Answer answer;
        QVariantMap status;
    };
    // Any error status gives this fixed map, whatever the body holds.
    const QVariantMap offline{{"whatsapp", "offline"}, {"email", "unconfigured"}};
    // A null QR code is left out of the map; a reply that is not JSON, is not an object, or holds
    // a field of the wrong type gives only an "error" entry, without the "Exception: " prefix.
    const QList<Case> cases = {
        {"ready", Answer::json(200, R"({"whatsapp":"ready","email":"configured"})"), {{"whatsapp", "ready"}, {"email", "configured"}}},
        {"null QR code left out", Answer::json(200, R"({"whatsapp":"qr","qrCode":null,"email":"none"})"), {{"whatsapp", "qr"}, {"email", "none"}}},
        {"503", Answer::json(503, R"({"error":"WhatsApp client down"})"), offline},
        {"401 without a body", Answer::json(401, ""), offline},
        {"not JSON", Answer::json(200, "ready"),
         {{"error", "The companion server's reply is not valid JSON (illegal value at offset 1)"}}},
        {"a list", Answer::json(200, "[]"), {{"error", "The companion server's reply is not a JSON object"}}},
        {"mistyped whatsapp", Answer::json(200, R"({"whatsapp":true})"),
         {{"error", "The companion server's reply holds a true/false value under \"whatsapp\", not a text"}}},
        {"mistyped QR code", Answer::json(200, R"({"whatsapp":"qr","qrCode":{"data":"x"}})"),
         {{"error", "The companion server's reply holds an object under \"qrCode\", not a text"}}},
    };
    HeadlessNotificationService headless(client());
    for (const Case& c : cases) {
        answerAll(c.answer);
        EXPECT_EQ(await(headless.checkStatus()), c.status) << c.name;
    }
}

// A timeout and a refused connection both give a map whose only key is "error".
TEST_F(CompanionTest, LinkStatusOfAStoppedOrSilentServerIsAnErrorMapOnly)
{
    answerAll(Answer::hang());
    HeadlessNotificationService headless(client(), shortLimits());
    EXPECT_EQ(await(headless.checkStatus()),
              (QVariantMap{{"error", "TimeoutException after 300 ms: no reply from the companion server"}}));

    // After stop() the fake no longer answers, so the patient limits ensure the failure is the
    // socket's, not a timeout.
    server.stop();
    const QVariantMap stopped = await(HeadlessNotificationService(client(), patientLimits()).checkStatus());
    ASSERT_EQ(stopped.keys(), QStringList{"error"});
    EXPECT_TRUE(stopped.value("error").toString().startsWith("SocketException: ")) << stopped.value("error").toString().toStdString();
}

TEST_F(CompanionTest, APairingCodeIsAskedForThePhoneAsTyped)
{
    signIn();
    answerAll(Answer::json(200, R"({"code":"K7PQ-Z2M4"})"));
    EXPECT_EQ(await(HeadlessNotificationService(client()).requestPairingCode("919876543210")), QString("K7PQ-Z2M4"));
    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/notifications/request-pairing-code");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer ") + kToken);
    // The phone goes exactly as typed, as a one-field JSON body.
    EXPECT_EQ(r.body, R"({"phone":"919876543210"})");
}

TEST_F(CompanionTest, NoPairingCodeForAnyOtherAnswer)
{
    struct Case {
        const char* name;
        Answer answer;
        // An error status and a missing or null code return nothing silently; a code of the wrong
        // type, a reply that is not JSON, and a timeout are also logged.
        QString logLine; // empty: nothing logged
    };
    const QList<Case> cases = {
        {"500", Answer::json(500, R"({"error":"not ready"})"), {}},
        {"200 without code", Answer::json(200, R"({"status":"pending"})"), {}},
        {"200 with null code", Answer::json(200, R"({"code":null})"), {}},
        {"200 with a number", Answer::json(200, R"({"code":12345678})"),
         "Error requesting pairing code: Exception: The companion server's reply holds a number under \"code\", not a text"},
        {"200 not JSON", Answer::json(200, "OK"),
         "Error requesting pairing code: Exception: The companion server's reply is not valid JSON (illegal value at offset 1)"},
        {"silent", Answer::hang(),
         "Error requesting pairing code: Exception: TimeoutException after 300 ms: no reply from the companion server"},
    };
    // Two services share the client: the hanging case, picked by its expected log text, uses the
    // short limits and every other case the patient ones.
    HeadlessNotificationService quick(client(), shortLimits()), headless(client(), patientLimits());
    for (const Case& c : cases) {
        answerAll(c.answer);
        LogCapture log;
        HeadlessNotificationService& service = c.logLine.contains("TimeoutException") ? quick : headless;
        EXPECT_EQ(await(service.requestPairingCode("919876543210")), std::nullopt) << c.name;
        if (c.logLine.isEmpty()) EXPECT_FALSE(log.hasStarting("Error requesting pairing code")) << c.name;
        else EXPECT_TRUE(log.has(c.logLine)) << c.name << ": " << log.lines().join('\n').toStdString();
    }
    // A stopped server also yields no code, and logs a socket failure.
    server.stop();
    LogCapture log;
    EXPECT_EQ(await(headless.requestPairingCode("919876543210")), std::nullopt);
    EXPECT_TRUE(log.hasStarting("Error requesting pairing code: Exception: SocketException: "));
}

TEST_F(CompanionTest, ABillGoesAsOneMultipartPostWithItsPartsInOrder)
{
    signIn();
    answerAll(Answer::json(200, R"({"ok":true})"));
    // Zero bytes and a boundary-like line arriving byte for byte show the part is framed by the
    // real boundary, not by anything it holds.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(3000, '\0') + QByteArray("\r\n--not-a-boundary\r\n%%EOF");
    const QString name = QString::fromUtf8("रमेश कुमार");
    LogCapture log;
    EXPECT_TRUE(await(HeadlessNotificationService(client()).sendBill(
        party(name, QString("919812345678"), QString("9876543210"), QString("ramesh@mail.in")), pdf,
        billOf(TransactionType::sale, "INV-0042"))));
    EXPECT_TRUE(log.has(QString::fromUtf8("✅ Headless bill delivery request sent successfully")));

    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/notifications/send-bill");
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer ") + kToken);
    EXPECT_TRUE(r.header("Content-Type").value_or("").startsWith("multipart/form-data; boundary="));

    const auto parts = r.parts();
    // Seven parts in this fixed order, the PDF last.
    ASSERT_EQ(parts.size(), 7);
    const QList<QByteArray> names = {"phone", "email", "caption", "subject", "body", "filename", "pdf"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(parts[i].name, names[i]);
    // The WhatsApp number is chosen over the mobile when both are present.
    EXPECT_EQ(parts[0].body, "919812345678");
    EXPECT_EQ(parts[1].body, "ramesh@mail.in");
    EXPECT_EQ(parts[2].body, QString::fromUtf8("Dear रमेश कुमार, please find your bill attached.").toUtf8());
    // The subject is a fixed prefix followed by the bill number.
    EXPECT_EQ(parts[3].body, "Invoice from Quillora - INV-0042");
    EXPECT_EQ(parts[4].body, QString::fromUtf8("Dear रमेश कुमार,\n\nPlease find your invoice #INV-0042 attached.\n\n"
                                               "Thank you for your business!").toUtf8());
    EXPECT_EQ(parts[5].body, "Invoice_INV-0042.pdf");
    // The six text fields carry neither a file name nor a content type; only the PDF part has
    // them.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(parts[i].fileName.has_value()) << parts[i].name.toStdString();
        EXPECT_TRUE(parts[i].contentType.isEmpty()) << parts[i].name.toStdString();
    }
    EXPECT_EQ(parts[6].fileName, "Invoice_INV-0042.pdf");
    EXPECT_EQ(parts[6].contentType, "application/octet-stream");
    EXPECT_EQ(parts[6].body, pdf);
}

TEST_F(CompanionTest, PhoneEmailAndFileNameFollowThePartyAndTheKindOfBill)
{
    struct Case {
        const char* name;
        Party party;
        TransactionType type;
        QByteArray phone, email, fileName;
    };
    // A WhatsApp number is used whenever present, even empty; the mobile only when it is absent; a
    // missing email becomes an empty field. In these cases only a sale gets "Invoice_"; purchase,
    // sale return and purchase return all get "Purchase_".
    const QList<Case> cases = {
        {"WhatsApp number first", party("A", QString("9111"), QString("9222"), std::nullopt), TransactionType::sale, "9111", "", "Invoice_B-1.pdf"},
        {"empty WhatsApp number still counts", party("A", QString(""), QString("9222"), QString("a@b.in")), TransactionType::sale, "", "a@b.in", "Invoice_B-1.pdf"},
        {"mobile without WhatsApp", party("A", std::nullopt, QString("9222"), std::nullopt), TransactionType::purchase, "9222", "", "Purchase_B-1.pdf"},
        {"neither", party("A", std::nullopt, std::nullopt, std::nullopt), TransactionType::saleReturn, "", "", "Purchase_B-1.pdf"},
        {"purchase return", party("A", std::nullopt, std::nullopt, QString("x@y.in")), TransactionType::purchaseReturn, "", "x@y.in", "Purchase_B-1.pdf"},
    };
    answerAll(Answer::json(200, "{}"));
    HeadlessNotificationService headless(client());
    for (const Case& c : cases) {
        // Clearing the requests first keeps index 0 pointing at this case's request.
        server.requests.clear();
        EXPECT_TRUE(await(headless.sendBill(c.party, "%PDF", billOf(c.type, "B-1")))) << c.name;
        ASSERT_EQ(server.requests.size(), 1);
        const auto parts = server.requests[0].parts();
        ASSERT_EQ(parts.size(), 7) << c.name;
        const auto f = fields(parts);
        EXPECT_EQ(f.value("phone"), c.phone) << c.name;
        EXPECT_EQ(f.value("email"), c.email) << c.name;
        // The subject says invoice even where the file name says purchase.
        EXPECT_EQ(f.value("subject"), "Invoice from Quillora - B-1") << c.name; // an invoice for every kind
        EXPECT_EQ(f.value("filename"), c.fileName) << c.name;
        EXPECT_EQ(parts[6].fileName, c.fileName) << c.name;
    }
}

// A bill number may hold what the user typed; a quote or a line break must not end the part's
// header, while the "filename" field keeps the text exactly.
TEST_F(CompanionTest, ABillNumberCannotBreakTheMultipartHeaders)
{
    answerAll(Answer::json(200, "{}"));
    // The number holds a quote, a CR LF pair and text shaped like a header.
    const QString number = "7\"; name=\"phone\r\nX-Evil: 1";
    EXPECT_TRUE(await(HeadlessNotificationService(client()).sendBill(party("A", QString("9111"), std::nullopt, std::nullopt), "%PDF",
                                                                     billOf(TransactionType::sale, number))));
    ASSERT_EQ(server.requests.size(), 1);
    const auto parts = server.requests[0].parts();
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts[5].name, "filename");
    // The "filename" field keeps the number exactly, quote and line break included.
    EXPECT_EQ(parts[5].body, ("Invoice_" + number + ".pdf").toUtf8());
    EXPECT_EQ(parts[6].name, "pdf");
    // In the Content-Disposition header the quote becomes %22 and CR LF becomes %0D%0A, while the
    // semicolon and the spaces stay, so nothing can end the header early.
    EXPECT_EQ(parts[6].fileName, "Invoice_7%22; name=%22phone%0D%0AX-Evil: 1.pdf");
    EXPECT_EQ(parts[6].headers.size(), 2); // Content-Disposition and Content-Type, nothing injected
    // The name="phone" text inside the number adds no second phone field.
    EXPECT_EQ(fields(parts).value("phone"), "9111");
}

TEST_F(CompanionTest, ABillNotDeliveredIsFalseAndLogged)
{
    HeadlessNotificationService quick(client(), shortLimits()), headless(client(), patientLimits());
    const Party p = party("A", QString("9111"), std::nullopt, std::nullopt);
    {
        // An error status gives false and logs only the status, not the server's error text.
        answerAll(Answer::json(500, R"({"error":"WhatsApp not linked"})"));
        LogCapture log;
        EXPECT_FALSE(await(headless.sendBill(p, "%PDF", billOf(TransactionType::sale, "1"))));
        EXPECT_TRUE(log.has(QString::fromUtf8("❌ Headless bill delivery failed with status: 500")));
    }
    {
        // The short-limit service lets the hanging answer end as a timeout after 300 ms.
        answerAll(Answer::hang());
        LogCapture log;
        EXPECT_FALSE(await(quick.sendBill(p, "%PDF", billOf(TransactionType::sale, "1"))));
        EXPECT_TRUE(log.has(QString::fromUtf8("❌ Error in HeadlessNotificationService: TimeoutException after 300 ms: "
                                              "no reply from the companion server")));
    }
    {
        // With the server stopped, the patient limits make the failure a socket one.
        server.stop();
        LogCapture log;
        EXPECT_FALSE(await(headless.sendBill(p, "%PDF", billOf(TransactionType::sale, "1"))));
        EXPECT_TRUE(log.hasStarting(QString::fromUtf8("❌ Error in HeadlessNotificationService: SocketException: ")));
    }
}
