// The supplier bills received, driven through their controls against the loopback companion
// server: the pending list (cards, empty, error with "RETRY"), the review opened from it with lines
// linked by barcode, by name and by hand through the item picker, "Create New Item" through the
// real item form and back, the acceptance closing the review and reloading the list, the
// error view of a broken document, the "accepted on the server, not yet booked" state and its
// retry, the cloud push that follows an acceptance, and an acceptance whose answer is lost (silent
// server, dropped connection) settled by the pending list, by the next start or by CHECK AGAIN.
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

#include "generated/app_localizations_own.h"
#include "cloud_world.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/empty_notice.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/state_view.h"
#include "fake_companion_server.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/inventory/screens/category_picker_sheet.h"
#include "features/inventory/screens/inward_item_picker.h"
#include "features/inventory/screens/inward_review_screen.h"
#include "features/inventory/screens/pending_inwards_screen.h"
#include "features/inventory/widgets/inward_line_delegate.h"
#include "inward_world.h"
#include "my_app.h"
#include "row_clicks.h"
#include "services/auth_service.h"
#include "services/cloud_layout.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The program started again on the same store and account (the last one closed), run until `done`
// holds; false when it does not in time.
bool startedAgainUntil(InwardWorld& w, const std::function<bool()>& done)
{
    QWidget window;
    window.setLayout(new QVBoxLayout);
    MyApp next(&window, w.h.platform, w.h.settings, w.h.prefs, w.h.clock, QDir(w.h.folder()).filePath("velmora.db"));
    next.start();
    window.show();
    return TestEnv::waitUntil(done);
}

using Phase = InwardReviewController::Phase;

class InwardScreensTest : public ::testing::Test {
protected:
    void SetUp() override { w.seedStock(); }

    PendingInwardsScreen* openList()
    {
        auto* list = new PendingInwardsScreen(w.h.scope());
        w.h.show(list);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
        w.h.settle();
        return list;
    }
    InwardReviewScreen* top() { return qobject_cast<InwardReviewScreen*>(w.h.top()); }
    InwardReviewScreen* waitForReview()
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return top() && !top()->controller().isLoading(); }));
        w.h.settle();
        return top();
    }
    QString text(const char* name) { return w.h.find<QLabel>(name)->text(); }
    // A three-line bill of "Mehta Wholesale" with that GSTIN (JSON) accepted from the pending list
    // with its third line linked to "oil": the supplier party it made.
    QVariantMap acceptThreeLineBillFrom(const char* gstin)
    {
        w.pendingList = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","total_amount":3402.5}])";
        w.documents["in-1"] = InwardWorld::threeLineBill(gstin);
        PendingInwardsScreen* list = openList();
        RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
        InwardReviewScreen* review = waitForReview();
        EXPECT_NE(review, nullptr);
        if (!review) return {};
        review->controller().mapLine(2, "oil");
        w.h.click("acceptButton");
        EXPECT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == list; }));
        return w.h.db().database().queryFirst("SELECT * FROM parties WHERE name = 'Mehta Wholesale'").value_or(QVariantMap());
    }
    int purchases()
    {
        return w.h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'purchase'").toInt();
    }
    // Accepts the review (every line linked) while the store refuses the booking, and leaves it:
    // the server holds the bill as accepted and nothing is booked here.
    void acceptUnbookedAndLeave(InwardReviewScreen* review)
    {
        review->controller().mapLine(2, "oil");
        w.h.db().database().execute(
            "CREATE TEMP TRIGGER refuse_bills BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
        w.h.click("acceptButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return review->controller().phase() == Phase::Unbooked; }));
        w.h.navigator().pop(); // the back button, as Alt+Left does
        w.h.settle();
        w.h.db().database().execute("DROP TRIGGER refuse_bills");
    }
    bool shown(const char* name)
    {
        QWidget* widget = w.h.find<QWidget>(name);
        return widget && widget->isVisibleTo(&w.h.window());
    }

    InwardWorld w;
};

} // namespace

TEST_F(InwardScreensTest, TheListShowsItsCardsItsEmptyViewAndItsErrorWithRetry)
{
    EXPECT_TRUE(RouteRegistry::global().contains("PendingInwardsScreen"));
    w.pendingList = R"([{"id":12,"supplier_name":"Mehta Wholesale","sales_bill_number":"S/118","total_amount":3402.5},
                        {"id":"in-2","supplier_name":"Asha Traders","total_amount":99}])";
    PendingInwardsScreen* list = openList();
    auto* view = w.h.find<CardListView>("pendingInwardsList");
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(view->model()->rowCount(), 2);

    w.pendingList = "[]";
    w.h.click("refreshButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    EXPECT_TRUE(shown("noPendingInwards"));
    EXPECT_EQ(w.h.find<QLabel>("noPendingInwardsText")->text(),
              "No pending B2B inwards found\nIncoming bills from suppliers will appear here.");

    w.server.answer = [](const FakeCompanionServer::Request&) {
        return FakeCompanionServer::Answer::json(500, R"({"error":"Server busy"})");
    };
    w.h.click("refreshButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(w.h.find<StateView>("stateView")->state(), StateView::State::Error);
    EXPECT_EQ(w.h.find<QLabel>("stateErrorText")->text(), "Error: Server busy");
    EXPECT_EQ(w.h.find<QPushButton>("retryButton")->text(), "RETRY");

    w.server.answer = [](const FakeCompanionServer::Request&) {
        return FakeCompanionServer::Answer::json(200, R"([{"id":"in-3","supplier_name":"Ravi","total_amount":1}])");
    };
    w.h.click("retryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_TRUE(view->isVisible());

    // A server that does not answer within the limit.
    w.server.answer = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::hang(); };
    B2BService::TimeLimits shortLimits;
    shortLimits.fetchPendingInwards = std::chrono::milliseconds(250);
    auto* slow = new PendingInwardsScreen(w.h.scope(), shortLimits);
    w.h.show(slow);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !slow->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(w.h.find<QLabel>("stateErrorText")->text(), AppLocalizationsOwn::english().companionNoAnswer());
    EXPECT_TRUE(shown("retryButton"));

    // In the user's language, whole: no English prefix before it.
    w.h.setLanguage("hi");
    auto* slowHindi = new PendingInwardsScreen(w.h.scope(), shortLimits);
    w.h.show(slowHindi);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !slowHindi->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(slowHindi->findChild<QLabel*>("stateErrorText")->text(),
              QString::fromUtf8("सहायक सर्वर ने समय पर जवाब नहीं दिया। जाँचें कि वह चल रहा है और यह डिवाइस ऑनलाइन है, फिर से कोशिश करें।"));
}

TEST_F(InwardScreensTest, AReviewLinksLinesByBarcodeNameHandAndANewItemThenAcceptsAndTheListReloads)
{
    w.pendingList = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","total_amount":3402.5}])";
    w.documents["in-1"] = InwardWorld::threeLineBill();
    PendingInwardsScreen* list = openList();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->controller().inwardId(), "in-1");

    EXPECT_EQ(text("supplierName"), "Mehta Wholesale");
    EXPECT_EQ(text("supplierGstin"), "GSTIN: 29ABCDE1234F1Z5");
    EXPECT_EQ(text("billNumber"), "Bill #: S/2026/118");
    EXPECT_EQ(text("billTotal"), "Total: ₹3402.50");
    EXPECT_EQ(text("linkedCount"), "2 of 3 items linked");
    EXPECT_FALSE(w.h.find<QPushButton>("acceptButton")->isEnabled());
    EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "ACCEPT && SAVE");
    EXPECT_FALSE(w.h.find<QProgressBar>("linkedProgress")->property("complete").toBool());
    auto* lineCards = qobject_cast<InwardLineDelegate*>(review->lines()->itemDelegate());
    ASSERT_NE(lineCards, nullptr);
    EXPECT_EQ(lineCards->buttonText(0), "Change");
    EXPECT_EQ(lineCards->buttonText(2), "Link Item");

    // By hand: the sugar line goes to the oil instead.
    RowClicks::clickRow(review->lines(), 1);
    InwardItemPicker* picker = w.h.dialog<InwardItemPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(w.h.find<QLabel>("itemPickerTitle")->text(), "Map to Local Item");
    auto* items = w.h.find<CardListView>("itemPickerList");
    ASSERT_EQ(items->model()->rowCount(), 3);
    EXPECT_GE(picker->height(), w.h.window().height() * 7 / 10 - 1);
    RowClicks::clickRow(items, 2); // "Sunflower Oil 1L"
    w.h.settle();
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr);
    EXPECT_EQ(review->controller().mapping().value(1), "oil");

    // A new item for the dal through the item form: left once without saving, then saved.
    RowClicks::clickRow(review->lines(), 2);
    ASSERT_NE(w.h.dialog<InwardItemPicker>(), nullptr);
    w.h.click("createNewItemButton");
    w.h.settle();
    auto* form = qobject_cast<AddItemScreen*>(w.h.top());
    ASSERT_NE(form, nullptr) << "the item form is on top";
    EXPECT_FALSE(form->controller().isEdit());
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr) << "the sheet waits hidden";
    w.h.navigator().pop();
    w.h.settle();
    ASSERT_EQ(w.h.top(), review);
    ASSERT_NE(w.h.dialog<InwardItemPicker>(), nullptr) << "left without saving: the sheet is back";

    w.h.click("createNewItemButton");
    w.h.settle();
    form = qobject_cast<AddItemScreen*>(w.h.top());
    ASSERT_NE(form, nullptr);
    // Its category sheet comes and goes over the form, not over the review.
    form->openCategoryPicker();
    w.h.settle();
    ASSERT_FALSE(form->pickerSheets().isEmpty());
    form->pickerSheets().first()->reject();
    w.h.settle();
    EXPECT_EQ(w.h.top(), form);
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr);
    w.h.type("itemNameField", "Toor Dal 1kg");
    w.h.type("taxRateField", "5");
    w.h.type("hsnCodeField", "0713");
    w.h.click("saveItemButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == review; }));
    w.h.settle();
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr) << "a saved item closes the sheet";
    const QString dal = review->controller().mapping().value(2);
    EXPECT_EQ(review->controller().items().last().id, dal);
    EXPECT_EQ(review->controller().items().last().name, "Toor Dal 1kg");
    EXPECT_EQ(w.h.db().database().scalar("SELECT name FROM items WHERE id = ?", {dal}).toString(), "Toor Dal 1kg");
    EXPECT_EQ(text("linkedCount"), "3 of 3 items linked");
    EXPECT_TRUE(w.h.find<QProgressBar>("linkedProgress")->property("complete").toBool());
    ASSERT_TRUE(w.h.find<QPushButton>("acceptButton")->isEnabled());

    const int listLoads = int(w.server.requests.size());
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == list; }));
    EXPECT_EQ(w.h.snack(), "Bill accepted and added to Purchases");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.server.requests.size() > listLoads + 1; })) << "the list loads again";
    EXPECT_EQ(w.server.requests.last().path, "/api/pending-inwards");
    EXPECT_EQ(InwardWorld::bodyOf(w.acceptances()[0]).value("items_mapping").toMap(),
              (QVariantMap{{"0", "rice"}, {"1", "oil"}, {"2", dal}}));
    EXPECT_DOUBLE_EQ(w.h.db().database().scalar("SELECT current_stock FROM items WHERE id = ?", {dal}).toDouble(), 12.5);
}

TEST_F(InwardScreensTest, TheKeyboardLinksALineAndAccepts)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.h.show(new QWidget);
    QFuture<QVariant> closed = w.h.push(new InwardReviewScreen(w.h.scope(), "in-1"));
    InwardReviewScreen* review = waitForReview();
    review->lines()->setFocus();
    review->lines()->setCurrentIndex(review->lines()->model()->index(2, 0));
    w.h.key("inwardLinesList", Qt::Key_Return);
    ASSERT_NE(w.h.dialog<InwardItemPicker>(), nullptr);
    w.h.key("itemPickerList", Qt::Key_Down); // from "Basmati Rice 5kg" to "SUGAR 1KG"
    w.h.key("itemPickerList", Qt::Key_Return);
    w.h.settle();
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr);
    EXPECT_EQ(review->controller().mapping().value(2), "sugar");
    w.h.key("acceptButton", Qt::Key_Space);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return closed.isFinished(); }));
    EXPECT_EQ(closed.result(), QVariant(true));
}

TEST_F(InwardScreensTest, ABrokenDocumentShowsTheKeyAndNoAcceptButton)
{
    w.documents["in-1"] = R"({"supplier_name":"Mehta","total_amount":10,"items":[{"item_name":"Sugar","rate":4}]})";
    w.h.show(new InwardReviewScreen(w.h.scope(), "in-1"));
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(w.h.find<StateView>("stateView")->state(), StateView::State::Error);
    EXPECT_EQ(text("stateErrorText"), R"(Error: Line 1 of the supplier bill: "quantity" is missing)");
    EXPECT_FALSE(shown("acceptButton"));
    EXPECT_FALSE(shown("retryButton")) << "the user can only go back";
}

TEST_F(InwardScreensTest, TheHeaderShowsTheGstinOnlyWhileTheBusinessChargesGst)
{
    w.documents["in-1"] = R"({"supplier_name":"Mehta","total_amount":10.005,"items":[]})";
    w.h.show(new InwardReviewScreen(w.h.scope(), "in-1"));
    waitForReview();
    EXPECT_EQ(text("supplierGstin"), "GSTIN: N/A");
    EXPECT_TRUE(shown("supplierGstin"));
    EXPECT_EQ(text("billNumber"), "Bill #: ");
    EXPECT_EQ(text("billTotal"), "Total: ₹10.01");
    EXPECT_EQ(text("linkedCount"), "0 of 0 items linked");
    EXPECT_TRUE(w.h.find<QPushButton>("acceptButton")->isEnabled());

    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{"0", false}, {"NULL", true}, {"1", true}};
    for (const auto& c : cases) {
        w.h.db().database().execute(QStringLiteral("UPDATE business_profile SET is_gst_enabled = %1").arg(c.stored));
        w.h.show(new InwardReviewScreen(w.h.scope(), "in-1"));
        waitForReview();
        EXPECT_EQ(shown("supplierGstin"), c.shown) << c.stored;
    }
}

TEST_F(InwardScreensTest, AcceptedOnTheServerButNotBookedShowsWhyAndTheButtonBooksIt)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.h.show(new QWidget); // the review goes on top of a root
    QFuture<QVariant> closed = w.h.push(new InwardReviewScreen(w.h.scope(), "in-1"));
    InwardReviewScreen* review = waitForReview();
    review->controller().mapLine(2, "oil");
    w.h.db().database().execute(
        "CREATE TEMP TRIGGER refuse_bills BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return review->controller().phase() == Phase::Unbooked; }));
    w.h.settle();
    EXPECT_TRUE(shown("unbookedBanner"));
    EXPECT_TRUE(text("unbookedText").startsWith("Accepted on the server, not yet booked: ")) << text("unbookedText").toStdString();
    EXPECT_TRUE(text("unbookedText").contains("disk I/O error"));
    EXPECT_TRUE(w.h.snack().isEmpty()) << "one story: the banner, not a red snack bar beside it: " << w.h.snack().toStdString();
    EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "RETRY SAVE");
    RowClicks::clickRow(review->lines(), 0);
    EXPECT_EQ(w.h.dialog<InwardItemPicker>(), nullptr) << "the mapping is the server's now";

    w.h.db().database().execute("DROP TRIGGER refuse_bills");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return closed.isFinished(); }));
    EXPECT_EQ(closed.result(), QVariant(true));
    EXPECT_EQ(w.acceptances().size(), 1);
    EXPECT_EQ(w.h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'purchase'").toInt(), 1);
}

TEST(InwardPushTest, AnAcceptedBillGoesUpToTheCloudWithItsSupplier)
{
    CloudWorld cloud;
    const QString uid = cloud.signUpOwner("Sharma", "owner@shop.in");
    cloud.addLocalBusiness("b1", "Sharma General Store");
    FakeCompanionServer server;
    server.answer = [](const FakeCompanionServer::Request& r) {
        if (r.method == "POST") return FakeCompanionServer::Answer::json(200, "{}");
        return FakeCompanionServer::Answer::json(200, R"({"supplier_name":"Mehta Wholesale","sales_bill_number":"S/9",
            "total_amount":100,"items":[{"item_name":"Soap","quantity":5,"rate":20}]})");
    };
    cloud.h.settings.companionBaseUrl = server.baseUrl().toString();
    cloud.h.show(new QWidget);
    QFuture<QVariant> closed = cloud.h.push(new InwardReviewScreen(cloud.h.scope(), "in-1"));
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* r = qobject_cast<InwardReviewScreen*>(cloud.h.top());
        return r && r->controller().phase() == Phase::Mapping;
    }));
    auto* review = qobject_cast<InwardReviewScreen*>(cloud.h.top());
    EXPECT_EQ(review->controller().mapping().value(0), "b1-soap");
    ASSERT_TRUE(server.requests[0].header("Authorization").has_value()) << "the signed-in owner's token goes along";
    cloud.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return closed.isFinished(); }));
    const QVariantMap booked =
        *cloud.h.db().database().queryFirst("SELECT id, party_id FROM transactions WHERE transaction_type = 'purchase'");
    const QString bill = booked.value("id").toString();
    const QString party = booked.value("party_id").toString();
    const QString business = cloud_layout::businessCollection(uid, "b1", "transactions") + "/" + bill;
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cloud.cloudDocument(business).exists; }));
    EXPECT_EQ(cloud.cloudDocument(business).data.value("bill_number").toString(), "S/9");
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return cloud.cloudDocument(cloud_layout::businessCollection(uid, "b1", "parties") + "/" + party).exists; }, 10000));
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        return cloud.cloudDocument(cloud_layout::businessCollection(uid, "b1", "inventory") + "/b1-soap")
                   .data.value("current_stock").toDouble() == 105;
    }, 10000));
}

// A supplier made by the acceptance is where its GSTIN says: its purchase, opened in the checkout,
// is taxed as inter-state (the shop is in Karnataka, the supplier's GSTIN in Maharashtra).
TEST_F(InwardScreensTest, ASupplierMadeByTheAcceptanceIsInTheStateOfItsGstin)
{
    const QVariantMap supplier = acceptThreeLineBillFrom("\"27AAACR4837R1ZP\"");
    EXPECT_EQ(supplier.value("state").toString(), "Maharashtra");
    const QString bill = w.h.db().database().scalar("SELECT id FROM transactions WHERE party_id = ?", {supplier.value("id")}).toString();
    ASSERT_FALSE(bill.isEmpty());
    CheckoutArgs edit;
    edit.isPurchase = true;
    edit.transactionId = bill;
    w.h.navigator().pushNamed(QLatin1String(CheckoutArgs::kRoute), edit.toMap());
    auto* checkout = qobject_cast<CheckoutScreen*>(w.h.top());
    ASSERT_NE(checkout, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return checkout->controller().loadState() == CheckoutController::LoadState::ready; }));
    w.h.settle();
    w.h.click("confirmBillButton");
    ASSERT_NE(w.h.find<QLabel>("igstLine"), nullptr);
    EXPECT_TRUE(w.h.find<QLabel>("igstLine")->isVisible());
    EXPECT_FALSE(w.h.find<QLabel>("gstSplitLine")->isVisible());
}

// The supplier's GSTIN is put to the same check as every GSTIN the owner types, and the review says
// what the check found under it. The bill is the supplier's: it is still accepted, and the supplier
// party keeps the GSTIN as the supplier sent it, so that its next bill finds the same party.
TEST_F(InwardScreensTest, TheReviewSaysWhenTheSuppliersGstinFailsItsCheck)
{
    const struct {
        const char* gstin;
        const char* check; // empty: none shown
    } cases[] = {
        {"\"27AAACR4837R1ZP\"", ""},
        {"\"27AAACR4837R1ZQ\"", "Invalid Checksum (Typo detected)"},
        {"\"27AAACR4837R\"", "Invalid GSTIN format (e.g. 27AAACR4837R1Z1)"},
        {"null", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gstin);
        w.documents["in-1"] = InwardWorld::threeLineBill(c.gstin);
        w.h.show(new InwardReviewScreen(w.h.scope(), "in-1"));
        waitForReview();
        EXPECT_EQ(shown("supplierGstinCheck"), *c.check != 0);
        if (*c.check) {
            EXPECT_EQ(text("supplierGstinCheck"), c.check);
        }
    }
    const QVariantMap supplier = acceptThreeLineBillFrom("\"27AAACR4837R1ZQ\"");
    EXPECT_EQ(supplier.value("gstin").toString(), "27AAACR4837R1ZQ");
    EXPECT_TRUE(supplier.value("state").isNull()) << "a GSTIN that fails its check names no state";
    EXPECT_EQ(purchases(), 1);
}

// The acceptance belongs to the program, not to the review: the owner leaves the review while the
// server holds its answer, the server then accepts, and the purchase is booked once, with no screen
// waiting; the pending list opened again books nothing more.
TEST_F(InwardScreensTest, LeavingTheReviewWhileTheServerWaitsStillBooksTheBillOnceWhenItAccepts)
{
    w.pendingList = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","total_amount":3402.5}])";
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.acceptAnswer = InwardWorld::Answer::json(200, "{}").heldBack();
    PendingInwardsScreen* list = openList();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    review->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.server.heldCount() == 1; }));
    w.h.navigator().pop(); // the back button, as Alt+Left does
    w.h.settle();
    ASSERT_EQ(w.h.top(), list);
    EXPECT_EQ(purchases(), 0);

    w.pendingList = "[]"; // accepted: the server no longer lists it
    ASSERT_EQ(w.server.releaseHeld(), 1);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return purchases() == 1; }));
    EXPECT_DOUBLE_EQ(w.h.db().database().scalar("SELECT current_stock FROM items WHERE id = 'rice'").toDouble(), 7);
    EXPECT_EQ(w.h.db().database().scalar("SELECT bill_number FROM transactions").toString(), "S/2026/118");

    list->controller().load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(purchases(), 1);
    EXPECT_TRUE(list->controller().rows().isEmpty());
    EXPECT_EQ(w.acceptances().size(), 1);
}

// The server accepted, the store could not book, the owner left: the bill is remembered, and is
// booked once when the pending list opens again (with the notice), and never again.
TEST_F(InwardScreensTest, AnAcceptedBillLeftUnbookedIsBookedOnceWhenThePendingListOpensAgain)
{
    w.pendingList = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","total_amount":3402.5}])";
    w.documents["in-1"] = InwardWorld::threeLineBill();
    openList();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    acceptUnbookedAndLeave(review);
    w.pendingList = "[]";
    EXPECT_EQ(purchases(), 0);

    PendingInwardsScreen* again = openList();
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(w.h.snack(), "Bill accepted and added to Purchases");
    again->controller().load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !again->controller().isLoading(); }));
    openList();
    EXPECT_EQ(purchases(), 1);
    EXPECT_DOUBLE_EQ(w.h.db().database().scalar("SELECT current_stock FROM items WHERE id = 'rice'").toDouble(), 7);
    EXPECT_EQ(w.acceptances().size(), 1);
}

// The same bill, left unbooked, and the program closed: the next run books it as it starts, once.
TEST_F(InwardScreensTest, AnAcceptedBillLeftUnbookedIsBookedWhenTheProgramStartsAgain)
{
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.h.show(new QWidget);
    w.h.push(new InwardReviewScreen(w.h.scope(), "in-1"));
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    acceptUnbookedAndLeave(review);
    ASSERT_EQ(purchases(), 0);

    EXPECT_TRUE(startedAgainUntil(w, [&] { return purchases() == 1; }));
    EXPECT_TRUE(w.h.db().rememberedInwards().isEmpty()) << "booked, so never booked again";
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(w.acceptances().size(), 1);
}

// --- An acceptance whose answer is lost ------------------------------------------------------------

namespace {

struct LostAnswer {
    const char* name;
    FakeCompanionServer::Answer answer; // what the acceptance gets instead of the server's answer
    bool serverAccepted;                // what the server did with it all the same
};

void PrintTo(const LostAnswer& c, std::ostream* os) { *os << c.name; }

const QByteArray kOnePending = R"([{"id":"in-1","supplier_name":"Mehta Wholesale","sales_bill_number":"S/2026/118","total_amount":3402.5}])";

class LostAnswerTest : public InwardScreensTest, public ::testing::WithParamInterface<LostAnswer> {
protected:
    void SetUp() override
    {
        InwardScreensTest::SetUp();
        w.pendingList = kOnePending;
        w.documents["in-1"] = InwardWorld::threeLineBill();
        w.acceptAnswer = GetParam().answer;
        limits.acceptInward = std::chrono::milliseconds(400);
    }
    // The review of the bill, every line linked, accepted; the answer is lost and the review says
    // that the outcome is not yet known.
    void acceptAndLoseTheAnswer(InwardReviewScreen* review)
    {
        review->controller().mapLine(2, "oil");
        w.h.click("acceptButton");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !review->controller().isLoading(); }));
        w.h.settle();
        ASSERT_TRUE(shown("unconfirmedBanner"));
        EXPECT_TRUE(text("unconfirmedText").contains("not yet known")) << text("unconfirmedText").toStdString();
        EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "CHECK AGAIN");
        EXPECT_EQ(purchases(), 0);
        sent = w.acceptances().size();
        ASSERT_EQ(sent, 1) << "an acceptance is never sent twice by the network layer";
    }
    // What the server did: a bill it accepted is no longer listed as pending.
    void serverSettles()
    {
        if (GetParam().serverAccepted) {
            w.pendingList = "[]";
            w.documents.remove("in-1");
        }
    }
    double riceStock() { return w.h.db().database().scalar("SELECT current_stock FROM items WHERE id = 'rice'").toDouble(); }

    B2BService::TimeLimits limits;
    qsizetype sent = 0; // acceptances the server got
};

} // namespace

// The owner leaves the review and opens the pending list again: the list's answer settles the
// bill. No longer listed: it was accepted there, and is booked once. Listed again: it was not,
// nothing is booked, and it is accepted again like any other.
TEST_P(LostAnswerTest, ThePendingListOpenedAgainBooksTheBillOnceOrOffersItAgain)
{
    auto* list = new PendingInwardsScreen(w.h.scope(), limits);
    w.h.show(list);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    ASSERT_NO_FATAL_FAILURE(acceptAndLoseTheAnswer(review));
    w.h.navigator().pop(); // the back button
    w.h.settle();
    // While the server's list cannot be read, the list says that an outcome is still unknown.
    const auto serve = w.server.answer;
    w.server.answer = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::json(503, "{}"); };
    w.h.click("refreshButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(w.h.snack(), "No answer yet on 1 bill sent for acceptance: it is checked with the server when this list loads");
    w.server.answer = serve;
    serverSettles();

    PendingInwardsScreen* again = openList();
    if (GetParam().serverAccepted) {
        EXPECT_EQ(purchases(), 1);
        EXPECT_DOUBLE_EQ(riceStock(), 7);
        EXPECT_EQ(w.h.snack(), "Bill accepted and added to Purchases");
    } else {
        EXPECT_EQ(purchases(), 0);
        EXPECT_EQ(w.h.snack(), "Bill S/2026/118 was not accepted by the server: it is pending again");
        EXPECT_EQ(again->controller().rows().size(), 1);
    }
    EXPECT_TRUE(w.h.db().rememberedInwards().isEmpty());
    openList();
    EXPECT_EQ(purchases(), GetParam().serverAccepted ? 1 : 0);
    if (GetParam().serverAccepted) return;

    // Accepted again, and answered this time.
    w.acceptAnswer = InwardWorld::Answer::json(200, "{}");
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* second = waitForReview();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "ACCEPT && SAVE");
    second->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return purchases() == 1 && !qobject_cast<InwardReviewScreen*>(w.h.top()); }));
    EXPECT_DOUBLE_EQ(riceStock(), 7);
    EXPECT_EQ(w.acceptances().size(), sent + 1);
}

// The program is closed after the answer was lost; the next start asks the server's list and
// books the bill once, or forgets it when the server still lists it.
TEST_P(LostAnswerTest, TheNextStartBooksTheBillOnceOrForgetsIt)
{
    w.h.show(new QWidget);
    w.h.push(new InwardReviewScreen(w.h.scope(), "in-1", limits));
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    ASSERT_NO_FATAL_FAILURE(acceptAndLoseTheAnswer(review));
    w.h.navigator().pop();
    w.h.settle();
    serverSettles();
    const qsizetype asked = w.server.requests.size();

    EXPECT_TRUE(startedAgainUntil(w, [&] { return w.h.db().rememberedInwards().isEmpty(); }));
    EXPECT_EQ(purchases(), GetParam().serverAccepted ? 1 : 0);
    EXPECT_DOUBLE_EQ(riceStock(), GetParam().serverAccepted ? 7 : 4);
    ASSERT_GT(w.server.requests.size(), asked);
    EXPECT_EQ(w.server.requests.last().path, "/api/pending-inwards") << "settled by the server's list";
    EXPECT_EQ(w.acceptances().size(), sent);
}

INSTANTIATE_TEST_SUITE_P(
    Lost, LostAnswerTest,
    ::testing::Values(LostAnswer{"silent past the limit, accepted", FakeCompanionServer::Answer::hang(), true},
                      LostAnswer{"silent past the limit, not accepted", FakeCompanionServer::Answer::hang(), false},
                      LostAnswer{"connection dropped, accepted", FakeCompanionServer::Answer::drop(), true},
                      LostAnswer{"connection dropped, not accepted", FakeCompanionServer::Answer::drop(), false}),
    [](const ::testing::TestParamInfo<LostAnswer>& info) {
        return std::string(info.param.answer.mode == FakeCompanionServer::Answer::Mode::hang ? "Silent" : "Dropped")
            + (info.param.serverAccepted ? "Accepted" : "NotAccepted");
    });

// The server takes ACCEPT & SAVE and the connection drops before its answer; the server would
// refuse any second acceptance of the bill as already accepted. The acceptance is sent once, stays
// remembered, and the next start of the program books it, once.
TEST_F(InwardScreensTest, AnAcceptanceTakenOverADroppedConnectionIsSentOnceAndBookedAfterARestart)
{
    w.pendingList = kOnePending;
    w.documents["in-1"] = InwardWorld::threeLineBill();
    int taken = 0;
    w.server.answer = [&, serve = w.server.answer](const FakeCompanionServer::Request& r) {
        if (r.method != "POST") return serve(r);
        if (taken++ > 0) return FakeCompanionServer::Answer::json(409, R"({"error":"Inward already accepted"})");
        w.pendingList = "[]"; // taken: no longer pending there
        return FakeCompanionServer::Answer::drop();
    };
    w.h.show(new QWidget);
    w.h.push(new InwardReviewScreen(w.h.scope(), "in-1"));
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    review->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !review->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(w.acceptances().size(), 1) << "the network layer does not send the acceptance again";
    EXPECT_TRUE(shown("unconfirmedBanner")) << "the outcome is not known yet";
    ASSERT_EQ(w.h.db().rememberedInwards().size(), 1) << "remembered, not forgotten as refused";
    EXPECT_EQ(purchases(), 0);
    w.h.navigator().pop();
    w.h.settle();

    EXPECT_TRUE(startedAgainUntil(w, [&] { return purchases() == 1; }));
    EXPECT_TRUE(w.h.db().rememberedInwards().isEmpty());
    EXPECT_EQ(purchases(), 1);
    EXPECT_DOUBLE_EQ(w.h.db().database().scalar("SELECT current_stock FROM items WHERE id = 'rice'").toDouble(), 7);
    EXPECT_EQ(w.acceptances().size(), 1);
}

// An acceptance answered "already accepted" is this installation's own (the bill is remembered as
// asked for): it is booked, once, and the review closes as accepted.
TEST_F(InwardScreensTest, AnAlreadyAcceptedAnswerToARememberedAcceptanceBooksTheBillOnce)
{
    w.pendingList = kOnePending;
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.acceptAnswer = InwardWorld::Answer::json(409, R"({"error":"Inward bill already accepted"})");
    PendingInwardsScreen* list = openList();
    RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
    InwardReviewScreen* review = waitForReview();
    ASSERT_NE(review, nullptr);
    w.pendingList = "[]";
    review->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == list; }));
    EXPECT_EQ(w.h.snack(), "Bill accepted and added to Purchases");
    EXPECT_EQ(purchases(), 1);
    EXPECT_TRUE(w.h.db().rememberedInwards().isEmpty());
    openList();
    EXPECT_EQ(purchases(), 1) << "booked once";
    EXPECT_EQ(w.acceptances().size(), 1);
}

// Opened again on a bill whose acceptance has no answer, the review sends no second acceptance:
// CHECK AGAIN asks the server's list instead. Still listed: the bill can be accepted again; no
// longer listed: it is booked and the review closes.
TEST_F(InwardScreensTest, AReviewOfABillWithoutAnAnswerChecksWithTheServerInsteadOfAcceptingAgain)
{
    w.pendingList = kOnePending;
    w.documents["in-1"] = InwardWorld::threeLineBill();
    w.acceptAnswer = InwardWorld::Answer::hang();
    B2BService::TimeLimits limits;
    limits.acceptInward = std::chrono::milliseconds(400);
    auto* list = new PendingInwardsScreen(w.h.scope(), limits);
    w.h.show(list);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !list->controller().isLoading(); }));
    w.h.settle();
    const auto openReview = [&] {
        RowClicks::clickRow(w.h.find<CardListView>("pendingInwardsList"), 0);
        return waitForReview();
    };
    InwardReviewScreen* review = openReview();
    ASSERT_NE(review, nullptr);
    review->controller().mapLine(2, "oil");
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !review->controller().isLoading(); }));
    w.h.navigator().pop();
    w.h.settle();

    review = openReview();
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(shown("unconfirmedBanner"));
    EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "CHECK AGAIN");
    ASSERT_TRUE(review->controller().mappedItem(2).has_value()) << "the lines as they were sent";
    EXPECT_EQ(review->controller().mappedItem(2)->id, "oil");
    EXPECT_FALSE(review->controller().canChangeMapping());
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !review->controller().isLoading(); }));
    w.h.settle();
    EXPECT_EQ(w.acceptances().size(), 1) << "no second acceptance while the first has no answer";
    EXPECT_FALSE(shown("unconfirmedBanner"));
    EXPECT_EQ(w.h.snack(), "Bill S/2026/118 was not accepted by the server: it is pending again");
    EXPECT_EQ(w.h.find<QPushButton>("acceptButton")->text(), "ACCEPT && SAVE");

    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !review->controller().isLoading(); }));
    ASSERT_EQ(w.acceptances().size(), 2);
    w.h.settle();
    EXPECT_TRUE(shown("unconfirmedBanner"));
    w.pendingList = "[]"; // the server took this one
    w.h.click("acceptButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return w.h.top() == list; }));
    EXPECT_EQ(purchases(), 1);
    EXPECT_EQ(w.acceptances().size(), 2);
    EXPECT_TRUE(w.h.db().rememberedInwards().isEmpty());
}
