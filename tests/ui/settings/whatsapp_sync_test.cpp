// The WhatsApp linking screen against the loopback fake companion server: the progress indicator
// until the first status answer, linked and not linked (the QR code read back from the screen as
// the server's text), every failing answer shown as not linked and not configured while polling
// goes on, the pairing code and its refusals, no pile of status requests while the server hangs,
// and nothing asked once the screen has closed. Poll intervals and time limits are short.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "core/widgets/app_bar.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/qr_code_view.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/state_view.h"
#include "fake_companion_server.h"
#include "features/settings/screens/whatsapp_sync_screen.h"
#include "qr_text.h"
#include "screen_harness.h"

using Answer = FakeCompanionServer::Answer;
using namespace std::chrono_literals;

namespace {

// Only these two paths get the fixture's answers; every other path gets a 404.
constexpr const char* kStatusPath = "/api/notifications/status";
constexpr const char* kPairingPath = "/api/notifications/request-pairing-code";
// The text the fake server gives out as the QR code; the tests compare the text read back from the
// drawn code with it.
const QString kQrText = "2@Xk3v9QmPq7R+/aZ0bLw==,hV8sYt1uQ2nB4=,k9Pz/Lr5mE3=,Jt6oWq0=";

// Each test gets its own fake companion server. The answer to each request comes from the status
// and pairing members, so a test can change them between polls.
class WhatsAppSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The screen reaches the fake server through the companion base URL in the harness
        // settings.
        h.settings.companionBaseUrl = server.baseUrl().toString();
        // The lambda reads the members at each request, so a new assignment to status affects the
        // next poll, not only the first one.
        server.answer = [this](const FakeCompanionServer::Request& r) {
            if (r.path == kStatusPath) return status;
            if (r.path == kPairingPath) return pairing;
            return Answer::json(404, "{}");
        };
    }

    // By default the screen polls every 20 ms and keeps the controller's default time limits.
    WhatsAppSyncScreen* open(WhatsAppSyncController::Timing timing = {20ms, {}})
    {
        screen = new WhatsAppSyncScreen(h.scope(), timing);
        h.show(screen);
        return screen;
    }
    // hasStatus becomes true after the first answer of any kind, failures included, as the
    // failing-answer test relies on.
    bool answered() { return TestEnv::waitUntil([this] { return screen->controller().hasStatus(); }); }
    // Waits until the server has seen `count` more status requests.
    bool polledAgain(int count = 1)
    {
        // The target counts from the requests seen now, so requests made earlier do not satisfy
        // the wait.
        const int target = statusRequests() + count;
        return TestEnv::waitUntil([&] { return statusRequests() >= target; });
    }
    int statusRequests() const { return requestsTo(kStatusPath); }
    int requestsTo(const char* path) const
    {
        int n = 0;
        for (const auto& r : server.requests) n += r.path == path ? 1 : 0;
        return n;
    }
    QString text(const char* name) const
    {
        auto* l = h.find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    bool shown(const char* name) const
    {
        QWidget* w = h.find(name);
        // A missing widget counts as not shown.
        return w && w->isVisible();
    }
    FakeCompanionServer server;
    // The default answer: not linked, e-mail not configured, and no QR code.
    Answer status = Answer::json(200, R"({"whatsapp":"qr","email":"unconfigured"})");
    Answer pairing = Answer::json(200, R"({"code":"ABCD-1234"})");
    // The harness runs at phone size.
    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    WhatsAppSyncScreen* screen = nullptr;
};

} // namespace

TEST_F(WhatsAppSyncTest, TheRouteOpensTheRealScreenWhichAsksForTheStatusWithTheToken)
{
    EXPECT_TRUE(RouteRegistry::global().contains("WhatsAppSyncScreen"));
    h.navigator().pushNamed("WhatsAppSyncScreen", {});
    h.settle();
    ASSERT_EQ(h.top()->objectName(), "whatsAppSyncScreen");
    EXPECT_EQ(h.top()->findChild<AppBar*>()->title(), "WhatsApp Sync");
    // Opening the screen sends a single first status request.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return statusRequests() == 1; }));
    const auto& request = server.requests.first();
    EXPECT_EQ(request.method, "GET");
    // With nobody signed in, the header carries the "Bearer " prefix and an empty token.
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer ")) << "nobody signed in: an empty token";
}

TEST_F(WhatsAppSyncTest, OnlyAProgressIndicatorUntilTheFirstAnswerThenTheLinkedScreen)
{
    status = Answer::json(200, R"({"whatsapp":"ready","email":"configured"})");
    // A held request gets no answer until releaseHeld, so the loading state can be inspected.
    status.held = true;
    open();
    auto* state = h.find<StateView>("stateView");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
    EXPECT_EQ(state->state(), StateView::State::Loading);
    EXPECT_TRUE(shown("loadingIndicator"));
    EXPECT_FALSE(shown("linkHeading"));
    // held is cleared before the release, so later polls are answered at once.
    status.held = false;
    server.releaseHeld();
    ASSERT_TRUE(answered());
    h.settle();
    EXPECT_EQ(state->state(), StateView::State::Content);
    EXPECT_EQ(text("linkHeading"), "WhatsApp Linked!");
    EXPECT_EQ(text("linkSubheading"), "Your account is ready to send bills automatically.");
    EXPECT_TRUE(shown("successCard"));
    EXPECT_EQ(text("activeStatus"), "Status: ACTIVE");
    EXPECT_EQ(text("autoSendNote"), "You can now enable \"Auto-Send\" in the checkout screen.");
    EXPECT_FALSE(shown("syncOptions"));
    EXPECT_TRUE(shown("emailCard"));
    EXPECT_EQ(text("emailStatus"), "Status: Configured");
    EXPECT_FALSE(shown("emailNote"));
    // The server has no unlink request: the button says where to unlink, and sends nothing.
    const int before = static_cast<int>(server.requests.size());
    h.click("unlinkButton");
    EXPECT_EQ(h.snack(), WhatsAppSyncController::kUnlinkText);
    EXPECT_EQ(requestsTo(kPairingPath), 0);
    // GE, not EQ, because polling may add status requests meanwhile; only the pairing path must
    // stay untouched.
    EXPECT_GE(static_cast<int>(server.requests.size()), before);
}

TEST_F(WhatsAppSyncTest, NotLinkedShowsTheServersQrCodeAndTheNextReadyAnswerTheSuccessCard)
{
    // The QR text is spliced into the JSON body as a string value.
    status = Answer::json(200, R"({"whatsapp":"qr","qrCode":")" + kQrText.toUtf8() + R"(","email":"unconfigured"})");
    open();
    ASSERT_TRUE(answered());
    h.settle();
    EXPECT_EQ(text("linkHeading"), "Link your WhatsApp");
    EXPECT_EQ(text("linkSubheading"), "Link your account to send bills directly from the backend without opening the app.");
    EXPECT_TRUE(shown("syncOptions"));
    EXPECT_FALSE(shown("successCard"));
    EXPECT_EQ(text("pairingHeader"), "Option 1: Pairing Code (Easiest)");
    EXPECT_EQ(h.find<FormField>("phoneField")->label(), "Your WhatsApp Number (with country code)");
    EXPECT_EQ(h.find<QLineEdit>("phoneFieldInput")->placeholderText(), "e.g. 919876543210");
    EXPECT_EQ(text("qrHeader"), "Option 2: QR Code");
    EXPECT_FALSE(shown("qrWaiting"));
    auto* qr = h.find<QrCodeView>("qrCode");
    ASSERT_TRUE(qr && qr->isVisible());
    // The code is drawn at a fixed 200 by 200 px.
    EXPECT_EQ(qr->size(), QSize(200, 200));
    EXPECT_EQ(qrText(qr->image()), kQrText) << "the code drawn carries the server's text";
    // grab reads the painted pixels, so what is on screen is checked as well as the image the view
    // holds.
    EXPECT_EQ(qrText(qr->grab().toImage()), kQrText) << "and so does what is painted on screen";
    EXPECT_EQ(text("qrHint"), "Scan this with WhatsApp QR Scanner");
    EXPECT_EQ(text("emailStatus"), "Status: Not Configured");
    EXPECT_TRUE(shown("emailNote"));
    EXPECT_EQ(text("emailNote"), "Update .env");

    // The phone was scanned: the next answer reports the link.
    status = Answer::json(200, R"({"whatsapp":"ready","email":"configured"})");
    // The next poll picks up the new answer, and the screen switches to the success card.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().isLinked(); }));
    h.settle();
    EXPECT_TRUE(shown("successCard"));
    EXPECT_FALSE(shown("syncOptions"));
    EXPECT_TRUE(shown("emailCard"));
    EXPECT_EQ(text("emailStatus"), "Status: Configured");
}

TEST_F(WhatsAppSyncTest, EveryFailingAnswerShowsNotLinkedAndNotConfiguredAndPollingGoesOn)
{
    const struct {
        const char* what;
        Answer answer;
        const char* error; // part of the failure's text; empty: the answer is not a failure
    } cases[] = {
        {"an error status", Answer::json(500, R"({"error":"boom"})"), ""},
        {"a mistyped key", Answer::json(200, R"({"whatsapp":true,"qrCode":"2@x"})"), "\"whatsapp\""},
        {"a QR code that is not a text", Answer::json(200, R"({"whatsapp":"qr","qrCode":{"v":1}})"), "\"qrCode\""},
        {"a body that is not JSON", Answer::json(200, "<html>gateway</html>"), "JSON"},
        {"an array", Answer::json(200, R"(["ready"])"), "object"},
        {"an empty QR text", Answer::json(200, R"({"whatsapp":"qr","qrCode":"","email":null})"), ""},
        {"a dropped connection", Answer::drop(), "Exception"},
    };
    // Each case opens a new screen over the previous one; the checks read the newest screen
    // through the screen member.
    for (const auto& c : cases) {
        status = c.answer;
        open();
        ASSERT_TRUE(answered()) << c.what;
        // After a failing answer, another status request must still arrive.
        ASSERT_TRUE(polledAgain()) << c.what << ": polling goes on";
        h.settle();
        const WhatsAppSyncController& controller = screen->controller();
        EXPECT_FALSE(controller.isLinked()) << c.what;
        EXPECT_TRUE(shown("syncOptions")) << c.what;
        EXPECT_TRUE(shown("qrWaiting")) << c.what;
        EXPECT_EQ(text("qrWaiting"), "Waiting for QR code from server...") << c.what;
        EXPECT_FALSE(shown("qrBlock")) << c.what;
        EXPECT_EQ(text("emailStatus"), "Status: Not Configured") << c.what;
        // The error is matched as a substring. An error status and an empty QR text leave no error
        // text, yet both still show as not linked.
        if (*c.error) EXPECT_TRUE(controller.statusError().contains(c.error)) << c.what << ": " << controller.statusError().toStdString();
        else EXPECT_TRUE(controller.statusError().isEmpty()) << c.what;
    }

    // The server stopped altogether.
    status = Answer::json(200, R"({"whatsapp":"ready"})");
    open();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().isLinked(); }));
    // Once linked, a server that stops turns the next poll into an error, and the screen falls
    // back to the link options.
    server.stop();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().statusError().isEmpty(); }));
    h.settle();
    EXPECT_TRUE(shown("syncOptions"));
    EXPECT_FALSE(shown("successCard"));
    // Polling goes on after the server has stopped.
    EXPECT_TRUE(screen->controller().isPolling());
}

TEST_F(WhatsAppSyncTest, ThePairingCodeIsAskedForTheTrimmedNumberAndEachRefusalIsSaid)
{
    open();
    ASSERT_TRUE(answered());
    h.settle();
    // An empty or spaces-only number is refused on the device with a snack, and no request is
    // sent.
    for (const char* blank : {"", "   "}) {
        h.type("phoneField", blank);
        h.click("getPairingCodeButton");
        EXPECT_EQ(h.snack(), "Please enter your WhatsApp phone number") << '"' << blank << '"';
    }
    h.settle();
    EXPECT_EQ(requestsTo(kPairingPath), 0) << "nothing sent for an empty number";

    // The number is sent trimmed, as the body check below shows.
    h.type("phoneField", "  919876543210 ");
    h.click("getPairingCodeButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().pairingCode().has_value(); }));
    h.settle();
    ASSERT_EQ(requestsTo(kPairingPath), 1) << "one request, none for the empty numbers before it";
    const auto request = *std::find_if(server.requests.begin(), server.requests.end(),
                                       [](const auto& r) { return r.path == kPairingPath; });
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, R"({"phone":"919876543210"})");
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(shown("pairingCodeBox"));
    EXPECT_EQ(text("pairingCodeLead"), "Enter this code in WhatsApp:");
    EXPECT_EQ(text("pairingCode"), "ABCD-1234");
    EXPECT_EQ(text("pairingCodeHowTo"), "Go to WhatsApp > Settings > Linked Devices > Link a Device > Link with phone number instead");
    // The button is enabled again once the answer has arrived.
    EXPECT_TRUE(h.find<QPushButton>("getPairingCodeButton")->isEnabled());

    // Enter in the field asks too; a refusal of any kind removes the code shown and says so.
    const struct {
        const char* what;
        Answer answer;
    } refusals[] = {
        {"an error status", Answer::json(500, R"({"error":"not ready"})")},
        {"no code in the reply", Answer::json(200, R"({"status":"ok"})")},
        {"a code that is not a text", Answer::json(200, R"({"code":12345678})")},
        {"a body that is not JSON", Answer::json(200, "ok")},
    };
    for (const auto& r : refusals) {
        // Each round first gets a good code on screen, so that the refusal after it can be seen
        // removing that code.
        pairing = Answer::json(200, R"({"code":"WXYZ-9876"})");
        // Return in the field asks for a code just as the button does.
        h.key("phoneFieldInput", Qt::Key_Return);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return text("pairingCode") == "WXYZ-9876"; })) << r.what;
        // The refusal is held back, so the progress indicator can be seen while the request waits.
        pairing = r.answer.heldBack();
        h.click("getPairingCodeButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; })) << r.what;
        EXPECT_TRUE(shown("pairingProgress")) << r.what << ": progress while the request waits";
        server.releaseHeld();
        // The code is cleared once the refusal has arrived.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().pairingCode().has_value(); })) << r.what;
        h.settle();
        EXPECT_EQ(h.snack(), "Failed to generate pairing code. Please try again.") << r.what;
        EXPECT_FALSE(shown("pairingCodeBox")) << r.what;
        EXPECT_FALSE(shown("pairingProgress")) << r.what;
    }
}

TEST_F(WhatsAppSyncTest, AHangingServerNeverGathersAPileOfStatusRequests)
{
    status = Answer::hang();
    // However slow the machine, a request waits out its 150 ms limit (a timer ends at most a
    // twentieth early) before the next may go: never more requests than the time gone allows, at
    // ticks of 20 ms.
    QElapsedTimer clock;
    clock.start();
    // 142 is 150 less its twentieth (7.5), rounded down. Worked example: at 300 ms elapsed,
    // 300/142 + 1 = 3 requests are allowed.
    const auto withinTheLimit = [&] { return statusRequests() <= clock.elapsed() / 142 + 1; };
    // Each status request has a limit of 150 ms, and the poll ticks every 20 ms.
    open({20ms, {150ms, 0ms, 0ms}});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return statusRequests() == 1; }));
    // The first request may already have timed out, so the loading state is checked only if no
    // status has come yet.
    if (!screen->controller().hasStatus())
        EXPECT_EQ(h.find<StateView>("stateView")->state(), StateView::State::Loading) << "while the first request waits";
    // Each time-out is an answer (not linked) and only then may the next request go.
    ASSERT_TRUE(answered());
    h.settle();
    // A time-out counts as an answer, with an error text naming the 150 ms limit.
    EXPECT_TRUE(screen->controller().statusError().startsWith("TimeoutException after 150 ms"))
        << screen->controller().statusError().toStdString();
    EXPECT_TRUE(shown("syncOptions"));
    bool alwaysWithin = withinTheLimit();
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        // The bound is checked at each step of the wait, not only at the end, so a burst of
        // requests at any moment fails the test.
        alwaysWithin = alwaysWithin && withinTheLimit();
        return statusRequests() >= 4;
    }));
    EXPECT_TRUE(alwaysWithin) << "one request per time limit, not one per tick";
    // At most one connection is open at a time.
    EXPECT_LE(server.openConnections(), 1);
}

TEST_F(WhatsAppSyncTest, AClosedScreenAsksNothingMoreAndALateAnswerIsDropped)
{
    // The answer is held back until after the screen has closed.
    status = Answer::json(200, R"({"whatsapp":"ready"})").heldBack();
    // A plain widget goes beneath the screen, so the pop leaves a top screen.
    h.show(new QWidget);
    h.push(screen = new WhatsAppSyncScreen(h.scope(), {20ms, {}}));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
    h.navigator().pop();
    h.settle();
    server.releaseHeld(); // the late answer
    // Ten ticks of 20 ms give the poll many chances to send another request.
    TestEnv::beats(20ms, 10); // many of the poll's ticks
    // Only the first request was ever sent: the closed screen sends no more, and the late answer
    // starts nothing.
    EXPECT_EQ(statusRequests(), 1);
    EXPECT_NE(h.top()->objectName(), "whatsAppSyncScreen");
}
