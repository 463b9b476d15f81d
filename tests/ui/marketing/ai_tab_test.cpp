// The AI caption tab against the loopback fake of the companion server: the request as the server
// reads it (platform, occasion as typed, price as 250.0, shop name), the caption in its editable box
// and shared as edited, the check before anything is sent, and each kind of failure with its
// message and "Retry" (a time-out with a short limit, a stopped server, the server's errors).
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "fake_companion_server.h"
#include "features/marketing/screens/ai_promo_generator.h"
#include "features/marketing/screens/item_picker_sheet.h"
#include "features/marketing/screens/marketing_corner_screen.h"
#include "marketing_fixture.h"

using namespace MarketingFixture;
using Answer = FakeCompanionServer::Answer;

namespace {

// The exact snack texts for a time-out, an unreachable server and a missing key. The failure cases
// and the messageFor test both compare against these strings, so any change of wording in the
// controller must be made here as well.
const char* kTimeout = "Error: AI is taking too long. If using a physical phone, ensure MarketingService.serverIp is set to your "
                       "computer's IP and your server is running.";
const char* kUnreachable = "Error: Cannot reach the backend server. 1. Ensure \"npm run dev\" is running. 2. If on a physical "
                           "phone, use your PC's IP (e.g. 192.168.1.x) in MarketingService.";
const char* kNoKey = "Error: AI is not configured. You MUST add a valid GEMINI_API_KEY to your backend/.env file.";

} // namespace

// Each test gets a fresh harness with an active business and two items, and a loopback server.
// Tests that need a reply other than the default caption set `next` before clicking generate.
class AITabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeActive(h, shreeTraders());
        // The two prices are chosen so that the request body can be checked. 250 must reach the
        // server written as 250.0, and 99.5 as 99.5.
        h.db().insertItem(Records::item("tea", "Assam Tea 1kg", 10, 250));
        h.db().insertItem(Records::item("dal", "Toor Dal", 10, 99.5));
        // The screen's server address comes from this setting, so it is set here, before any test
        // calls open().
        h.settings.companionBaseUrl = server.baseUrl().toString();
        // The lambda captures the fixture and returns `next` when a request arrives. Changing
        // `next` between requests therefore changes the reply without touching the server.
        server.answer = [this](const FakeCompanionServer::Request&) { return next; };
    }
    // Builds a new corner screen with the given time limit, shows tab index 2 and keeps its AI tab
    // in `tab`. idle() reads `tab`. Calling open() again, as the failure loop does, points `tab`
    // at the newest screen.
    AIPromoGenerator* open(std::chrono::milliseconds limit = std::chrono::seconds(90))
    {
        auto* screen = new MarketingCornerScreen(h.scope(), limit);
        h.show(screen);
        screen->showTab(2);
        h.settle();
        tab = screen->aiTab();
        return tab;
    }
    // Opens the picker from the item card and clicks the row of that name.
    void pick(const QString& name)
    {
        h.click("itemCard");
        // The sheet may not exist yet right after the click, so the test waits for it before
        // reading its list.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ItemPickerSheet>() != nullptr; }));
        ItemPickerSheet* sheet = h.dialog<ItemPickerSheet>();
        QAbstractItemModel* model = sheet->list()->model();
        // Every row whose first-column text equals the name is chosen. A name that matches no row
        // chooses nothing and leaves the item card unchanged.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == name) sheet->choose(row);
        h.settle();
    }
    void typeOccasion(const QString& text) { h.find<QPlainTextEdit>("occasionInput")->setPlainText(text); }
    QString caption() const { return h.find<QPlainTextEdit>("captionEditor")->toPlainText(); }
    // Reads `tab`, so it needs open() to have run first; otherwise `tab` is still nullptr.
    bool idle() const { return !tab->controller().isBusy(); }
    // Clicks generate and waits until the controller is no longer busy. If the check refuses to
    // send and the controller never becomes busy, the wait ends at once, so the same helper serves
    // the refusal cases.
    void generate()
    {
        h.click("generateButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return idle(); }));
        h.settle();
    }

    ScreenHarness h;
    FakeCompanionServer server;
    // The default reply, a 200 with a caption. Any test that does not set `next` receives it.
    Answer next = Answer::json(200, R"({"generated_caption":"Diwali dhamaka! Assam Tea at Rs 250"})");
    AIPromoGenerator* tab = nullptr;
};

TEST_F(AITabTest, TheRequestCarriesWhatWasChosenAndTheCaptionComesBackEditable)
{
    open();
    EXPECT_EQ(h.find<QLabel>("itemTitle")->text(), "Select Product");
    EXPECT_EQ(h.find<QLabel>("itemSubtitle")->text(), "Which item is this for?");
    auto* platform = h.find<QComboBox>("platformSelector");
    EXPECT_EQ(platform->currentText(), "Instagram");
    EXPECT_EQ(AIPromoController::platforms(), (QStringList{"Instagram", "WhatsApp", "Facebook", "LinkedIn"}));
    EXPECT_FALSE(h.find<QWidget>("draftSection")->isVisible());

    pick("Assam Tea 1kg");
    EXPECT_EQ(h.find<QLabel>("itemTitle")->text(), "Assam Tea 1kg");
    EXPECT_EQ(h.find<QLabel>("itemSubtitle")->text(), QString::fromUtf8("Rate: ₹250.00"));
    // setCurrentIndex does not emit activated, which the screen presumably listens to. The test
    // therefore emits it by hand; index 2 is "Facebook", as platform_target in the body confirms.
    platform->setCurrentIndex(2);
    emit platform->activated(2);
    // The spaces around the occasion are kept, and the body below shows they are sent untrimmed.
    typeOccasion("  Diwali Sale  ");
    generate();

    ASSERT_EQ(server.requests.size(), 1);
    const auto& r = server.requests[0];
    EXPECT_EQ(r.path, "/api/generate-marketing-post");
    // The whole body is compared as text. This fixes the key order and the price written as 250.0,
    // not 250.
    EXPECT_EQ(r.body, R"({"user_prompt":"  Diwali Sale  ","item_name":"Assam Tea 1kg","price":250.0,)"
                      R"("shop_name":"Shree Traders","platform_target":"Facebook"})");
    EXPECT_EQ(caption(), "Diwali dhamaka! Assam Tea at Rs 250");
    EXPECT_TRUE(h.find<QWidget>("draftSection")->isVisible());
    EXPECT_EQ(h.find<QPushButton>("generateButton")->text(), "Generate AI Caption");

    // The caption as edited is what is shared; erased, the section goes.
    h.find<QPlainTextEdit>("captionEditor")->setPlainText("Diwali dhamaka! Only today.");
    h.click("shareCaptionButton");
    ASSERT_EQ(h.share.texts.size(), 1);
    EXPECT_EQ(h.share.texts[0].text, "Diwali dhamaka! Only today.");
    // Erasing the caption hides the draft section again. The settle lets the visibility update
    // before it is checked.
    h.find<QPlainTextEdit>("captionEditor")->setPlainText("");
    h.settle();
    EXPECT_FALSE(h.find<QWidget>("draftSection")->isVisible());
}

TEST_F(AITabTest, NothingIsSentWithoutAnItemAndAnOccasion)
{
    open();
    h.click("generateButton");
    EXPECT_EQ(h.snack(), "Please select an item and enter an occasion");
    pick("Toor Dal");
    h.click("generateButton");
    EXPECT_EQ(h.snack(), "Please select an item and enter an occasion");
    // The occasion is typed but generate is not clicked again. The request list stays empty, so
    // neither refusal reached the server.
    typeOccasion("Holi");
    h.settle();
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(AITabTest, WhileAskingTheButtonWaitsAndAReplyWithoutACaptionChangesNothing)
{
    open();
    pick("Toor Dal");
    typeOccasion("Holi");
    // heldBack keeps the reply until releaseHeld(), so the button can be checked while the request
    // is in flight. A null caption is the reply under test.
    next = Answer::json(200, R"({"generated_caption":null})").heldBack();
    h.click("generateButton");
    auto* button = h.find<QPushButton>("generateButton");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), "AI is thinking... (Can take 1 min on slow data)");
    // Waiting until the server holds the request proves the button stays disabled after the
    // request has really arrived, not only at the moment of the click.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.heldCount() == 1; }));
    EXPECT_FALSE(button->isEnabled()) << "while the server has not answered";
    server.releaseHeld();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return idle(); }));
    EXPECT_TRUE(button->isEnabled());
    // A reply whose caption is null leaves everything unchanged: the caption stays empty, the
    // draft section stays hidden and no snack is shown.
    EXPECT_EQ(caption(), "");
    EXPECT_FALSE(h.find<QWidget>("draftSection")->isVisible());
    EXPECT_EQ(h.snack(), "");
    // Toor Dal's price of 99.5 is written as it is, with no rounding.
    EXPECT_TRUE(server.requests[0].body.contains(R"("price":99.5,)"));
}

TEST_F(AITabTest, EachKindOfFailureHasItsMessageAndRetry)
{
    // Each case pairs a server answer with the exact snack it must produce. hang() never answers;
    // drop() cuts the connection.
    const struct {
        const char* name;
        Answer answer;
        QString shown;
    } cases[] = {
        {"no key", Answer::json(500, R"({"error":"Gemini API Key not configured"})"), kNoKey},
        {"400 without error", Answer::json(400, R"({"detail":"bad"})"), "Error: Exception: AI Service Error"},
        // The server's own words are shown as they are: a text that merely mentions a time-out or a
        // socket is not taken for one.
        {"server words", Answer::json(503, R"({"error":"TimeoutException upstream; SocketException too"})"),
         "Error: Exception: TimeoutException upstream; SocketException too"},
        {"time-out", Answer::hang(), kTimeout},
        {"dropped connection", Answer::drop(), kUnreachable},
    };
    // Each case opens a new screen over the same harness. Picking, typing and the snack check
    // therefore act on the newest screen.
    for (const auto& c : cases) {
        // A short limit for the silent server; for the others the screen's own, which no busy
        // machine reaches, so that the answer shown is the one given.
        open(c.shown == kTimeout ? std::chrono::milliseconds(300) : std::chrono::milliseconds(std::chrono::seconds(90)));
        pick("Assam Tea 1kg");
        typeOccasion("Diwali Sale");
        next = c.answer;
        const qsizetype before = server.requests.size();
        generate();
        // The check is "more than before", not "one more", because a dropped connection may be
        // sent twice.
        EXPECT_GT(server.requests.size(), before) << c.name; // a dropped connection may be tried twice
        EXPECT_EQ(h.snack(), c.shown) << c.name;
        EXPECT_TRUE(h.find<QPushButton>("generateButton")->isEnabled()) << c.name;
        EXPECT_EQ(caption(), "") << c.name;
    }

    // "Retry" asks again.
    next = Answer::json(200, R"({"generated_caption":"Second time lucky"})");
    // The snack still showing is the one from the last case, the dropped connection. Its Retry
    // sends a new request, which now receives the caption set just above.
    auto* retry = h.find<QToolButton>("snackBarAction");
    ASSERT_TRUE(retry && retry->isVisible());
    EXPECT_EQ(retry->text(), "Retry");
    retry->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return caption() == "Second time lucky"; }));
    EXPECT_EQ(h.snack(), "");
}

TEST_F(AITabTest, AStoppedServerIsReportedAtOnce)
{
    open();
    pick("Assam Tea 1kg");
    typeOccasion("Diwali Sale");
    // With the server stopped, the connection is refused. The screen keeps its 90 s limit, so a
    // time-out message here would mean the refusal was not recognised.
    server.stop();
    generate(); // its wait gives up long before the 90 s limit
    EXPECT_EQ(h.snack(), kUnreachable) << "the refused connection, not the time limit";
}

TEST_F(AITabTest, WithoutAnActiveBusinessNothingIsSent)
{
    open();
    pick("Assam Tea 1kg");
    typeOccasion("Diwali Sale");
    // With no active business, the controller fails before sending. The snack shows its own
    // exception text, and the server sees nothing.
    h.scope().businessProvider().clear();
    generate();
    EXPECT_EQ(h.snack(), "Error: Exception: Business profile not found");
    EXPECT_TRUE(server.requests.isEmpty());
}

// messageFor returns the text without the "Error: " prefix; the expected constants include it. For
// an unreachable server or a time-out, the kind alone decides the message. The missing-key message
// needs both the serverError kind and the key text.
TEST(AIMessages, EachKindMapsToItsText)
{
    using Kind = MarketingService::FailureKind;
    EXPECT_EQ("Error: " + AIPromoController::messageFor(Kind::timedOut, "Exception: anything"), kTimeout);
    EXPECT_EQ("Error: " + AIPromoController::messageFor(Kind::unreachable, "Exception: anything"), kUnreachable);
    EXPECT_EQ("Error: " + AIPromoController::messageFor(Kind::serverError, "Exception: Gemini API Key not configured"), kNoKey);
    EXPECT_EQ(AIPromoController::messageFor(Kind::other, "Exception: Gemini API Key not configured"),
              "Exception: Gemini API Key not configured")
        << "only the server's own error says the key is missing";
    EXPECT_EQ(AIPromoController::messageFor(Kind::other, "Exception: SocketException: nope"), "Exception: SocketException: nope");
}

// The picker opens at 70 % of the window. Dragging its handle up by a whole window height stops at
// 90 %. Escape closes it and keeps the earlier choice of Toor Dal.
TEST_F(AITabTest, ThePickerRisesTo70PercentDragsTo90AndEscKeepsTheChoice)
{
    open();
    pick("Toor Dal");
    h.click("itemCard");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ItemPickerSheet>() != nullptr; }));
    ItemPickerSheet* sheet = h.dialog<ItemPickerSheet>();
    h.settle();
    const int window = h.window().height();
    EXPECT_NEAR(sheet->height(), window * 0.7, 2);
    EXPECT_EQ(sheet->list()->model()->rowCount(), 2);
    EXPECT_EQ(sheet->list()->model()->index(0, 0).data().toString(), "Assam Tea 1kg") << "in the store's order, by name";

    QWidget* handle = sheet->findChild<QWidget*>("itemPickerHandle");
    ASSERT_TRUE(handle);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The move event is built by hand so that it carries the left button as held during the drag.
    // It moves the handle up by the full window height.
    QMouseEvent up(QEvent::MouseMove, QPointF(grip) - QPointF(0, window), handle->mapToGlobal(QPointF(grip) - QPointF(0, window)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &up);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, window));
    EXPECT_NEAR(sheet->height(), window * 0.9, 2) << "no taller than 90 %";

    // Escape closes the sheet without choosing, so the item card still shows the earlier pick.
    QTest::keyClick(sheet, Qt::Key_Escape);
    h.settle();
    EXPECT_EQ(h.find<QLabel>("itemTitle")->text(), "Toor Dal") << "closing the sheet keeps the choice";
}
