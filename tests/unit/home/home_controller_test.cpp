// The home screen's rules on a real store: the dashboard's figures of a small shop (fixed clock,
// 15 March 2026), only the newest refresh and the newest pending-bill check deciding what shows,
// a failed refresh changing nothing, where each dashboard action leads, salesman mode and the PIN,
// and the A4 document of a recent bill.
#include <QBuffer>
#include <QPdfDocument>
#include <QSignalSpy>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "fake_companion_server.h"
#include "features/home/controllers/home_controller.h"
#include "home_fixture.h"

namespace {

// Each test gets a seeded shop inside a ScreenHarness, plus a controller whose pending-bill checks
// are held in HeldFetches until the test resolves or rejects them one by one.
class HomeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShopFixture::seed(h.db());
        // This is set before any refresh, so checks go to the held fetches and not to the
        // companion server that a plain controller asks.
        controller.setPendingInwardsFetch(fetches.fetch());
    }

    void refresh() { TestEnv::await(controller.refresh()); }
    // Ids keep the controller's order, so comparisons check the newest-first ordering as well as
    // the content.
    QStringList recentIds() const
    {
        QStringList ids;
        for (const QVariantMap& row : controller.figures().recent)
            ids << row.value("id").toString();
        return ids;
    }
    double figure(const QVariantMap& map, const char* key) const { return map.value(key).toDouble(); }

    // Members are built in declaration order, so h exists before controller takes h.scope().
    ScreenHarness h;
    HeldFetches fetches;
    HomeController controller{h.scope()};
};

// The receipt a recent row opens: the bytes and title announced, or nothing.
struct Receipt {
    QByteArray pdf;
    QString title;
    // This separates "never announced" from an announcement that carried empty bytes or an empty
    // title.
    bool announced = false;
};

Receipt openReceipt(HomeController& controller, const QVariantMap& row)
{
    Receipt r;
    // The lambda is connected before openReceipt is called, so an announcement emitted during the
    // call is still caught.
    auto connection = QObject::connect(
        &controller, &HomeController::receiptReady, [&](const QByteArray& pdf, const QString& title) {
            r = {pdf, title, true};
        });
    controller.openReceipt(row);
    // Once the store has answered every read and the document has been built and handed back,
    // the receipt has been announced or never will be.
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        return controller.scope().storeReader().readsUnanswered() == 0 && !controller.isPreparingReceipt();
    }));
    // The lambda captures the local r by reference; disconnecting before returning keeps later
    // emissions from writing into a dead object.
    QObject::disconnect(connection);
    return r;
}

QString pdfText(const QByteArray& pdf)
{
    // The buffer and the document are both locals, so the buffer outlives every read the document
    // makes.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    QString text;
    // Text from all pages is joined so contains() finds words on any page.
    for (int i = 0; i < doc.pageCount(); ++i)
        text += doc.getAllText(i).text();
    return text;
}

} // namespace

TEST_F(HomeControllerTest, FiguresOfTheShopTodayThisMonthAndAllTime)
{
    // No figures exist until the first refresh completes.
    EXPECT_FALSE(controller.hasFigures());
    refresh();
    ASSERT_TRUE(controller.hasFigures());
    const DashboardFigures& f = controller.figures();
    const ShopFixture::Expected& e = ShopFixture::kExpected;
    EXPECT_DOUBLE_EQ(figure(f.monthly, "sales"), e.monthlySales);
    EXPECT_DOUBLE_EQ(figure(f.monthly, "purchases"), e.monthlyPurchases);
    EXPECT_DOUBLE_EQ(figure(f.total, "sales"), e.totalSales);
    EXPECT_DOUBLE_EQ(figure(f.total, "purchases"), e.totalPurchases);
    EXPECT_DOUBLE_EQ(figure(f.today, "in"), e.todayIn);
    EXPECT_DOUBLE_EQ(figure(f.today, "out"), e.todayOut);
    EXPECT_EQ(recentIds(), QStringList({"s2", "sr1", "s1", "s-old"})) << "sales and their returns, newest first";

    // Changing the kind does not wait for the data, so the refresh is awaited explicitly before
    // the list is read.
    controller.chooseRecentKind(HomeController::kPurchase);
    TestEnv::await(controller.refresh());
    EXPECT_EQ(recentIds(), QStringList({"p1", "pr-old"}));
    controller.chooseRecentKind(HomeController::kExpenseIncome);
    TestEnv::await(controller.refresh());
    EXPECT_EQ(recentIds(), QStringList({"pay-today", "pay-yesterday", "interest", "rent"}))
        << "received payments and cashbook entries by date; payments out are not listed";

    // Another day: the day's figures follow the clock the store was given.
    h.clock.at = QDateTime(QDate(2026, 4, 2), QTime(9, 0));
    refresh();
    // 2 April has no entries of its own, and March sales fall outside April; the all-time totals
    // stay the same.
    EXPECT_DOUBLE_EQ(figure(controller.figures().today, "in"), 0);
    EXPECT_DOUBLE_EQ(figure(controller.figures().monthly, "sales"), 0);
    EXPECT_DOUBLE_EQ(figure(controller.figures().total, "sales"), e.totalSales);
}

TEST_F(HomeControllerTest, ANewBusinessShowsZerosAndAnEmptyList)
{
    // A profile with no transactions becomes the active business, so every read comes back empty.
    h.db().saveBusinessProfile(Records::business("biz-new", "New Shop"));
    h.db().setActiveBusinessId("biz-new");
    refresh();
    const DashboardFigures& f = controller.figures();
    for (const QVariantMap* map : {&f.monthly, &f.total})
        for (const char* key : {"sales", "purchases"})
            EXPECT_DOUBLE_EQ(figure(*map, key), 0.0);
    EXPECT_DOUBLE_EQ(figure(f.today, "in"), 0.0);
    EXPECT_TRUE(f.recent.isEmpty());
}

TEST_F(HomeControllerTest, AnOutdatedRefreshNeverShowsItsFigures)
{
    // Every state the view is told about, by the kind of the first recent row.
    QStringList shown;
    // Every changed() emission records what the view would show, including the empty states in
    // between.
    QObject::connect(&controller, &HomeController::changed, [&] {
        shown << (controller.figures().recent.isEmpty()
                ? QString("none")
                : controller.figures().recent.first().value("transaction_type").toString());
    });
    // The sales refresh is started but not awaited, so the purchase refresh begins while it is
    // still running.
    QFuture<void> sales = controller.refresh();
    controller.chooseRecentKind(HomeController::kPurchase); // a newer refresh, of the purchases
    TestEnv::await(sales);
    // Only the older future was awaited, so the test polls until the newer refresh has delivered.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return controller.hasFigures(); }));
    EXPECT_FALSE(shown.contains("sale") || shown.contains("saleReturn"))
        << "the sales refresh ended after the purchases one began: " << shown.join(",").toStdString();
    EXPECT_EQ(recentIds(), QStringList({"p1", "pr-old"}));
    EXPECT_EQ(controller.recentKind(), HomeController::kPurchase);
}

TEST_F(HomeControllerTest, OnlyTheNewestPendingBillCheckSetsTheCount)
{
    refresh();
    refresh();
    // Each refresh starts its own check, in order, so calls[0] is the older one and calls[1] the
    // newer.
    ASSERT_EQ(fetches.calls.size(), 2);
    EXPECT_EQ(fetches.businessIds, QStringList({"biz-1", "biz-1"})) << "asked for the active business's profile id";
    // The newer check is answered first with three bills.
    fetches.calls[1].resolve(HeldFetches::bills(3));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return controller.pendingInwardsCount() == 3; }));
    fetches.calls[0].resolve(HeldFetches::bills(7)); // the older answer, late
    // The harness gets a chance to deliver the late answer before the count is checked.
    h.settle();
    EXPECT_EQ(controller.pendingInwardsCount(), 3);

    // A failing check keeps the count and only logs.
    LogCapture log;
    refresh();
    // The third check fails; the expected log line is exactly the prefix followed by the rejection
    // text.
    fetches.calls[2].reject("SocketException: Connection refused");
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return log.lines().count("Check pending inwards failed: SocketException: Connection refused") == 1; }));
    EXPECT_EQ(controller.pendingInwardsCount(), 3);
}

TEST_F(HomeControllerTest, WithoutABusinessProfileNoPendingBillRequestIsMade)
{
    // An active id with no stored profile gives no business id to ask about.
    h.db().setActiveBusinessId("no-such-business");
    refresh();
    h.settle();
    EXPECT_TRUE(fetches.calls.isEmpty());
    EXPECT_EQ(controller.pendingInwardsCount(), 0);
}

TEST_F(HomeControllerTest, ByDefaultTheCompanionServerIsAskedAndAnUnreachableOneLeavesTheCount)
{
    FakeCompanionServer server;
    // Three bill objects in the JSON array give a count of 3.
    server.answer = [](const FakeCompanionServer::Request&) {
        return FakeCompanionServer::Answer::json(200, R"([{"id":"in-1"},{"id":"in-2"},{"id":"in-3"}])");
    };
    h.settings.companionBaseUrl = server.baseUrl().toString();
    LocalCloud cloud(h);
    cloud.signUp("owner@shop.in");

    // This controller gets no setPendingInwardsFetch call, so its check goes to the server at
    // companionBaseUrl.
    HomeController plain(h.scope());
    TestEnv::await(plain.refresh());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return plain.pendingInwardsCount() == 3; }));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/api/pending-inwards");
    EXPECT_EQ(server.requests[0].query, "business_id=biz-1");
    // After sign-up, the request carries an Authorization header that starts with "Bearer ".
    EXPECT_TRUE(server.requests[0].header("Authorization").value_or("").startsWith("Bearer "));

    // The server gone: the count stays and only the log says why.
    LogCapture log;
    server.stop();
    QSignalSpy checked(&plain, &HomeController::pendingInwardsChecked);
    QSignalSpy failures(&plain, &ScreenController::failed);
    TestEnv::await(plain.refresh());
    // A generous 35-second wait allows for the time it takes to find out the server is gone;
    // pendingInwardsChecked fires even when the check fails.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return checked.size() == 1; }, 35000));
    EXPECT_EQ(plain.pendingInwardsCount(), 3);
    EXPECT_EQ(log.lines().filter("Check pending inwards failed: ").size(), 1);
    // The failure is never raised through ScreenController::failed.
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(HomeControllerTest, AFailedRefreshKeepsTheFiguresAndChecksNoPendingBills)
{
    refresh();
    const DashboardFigures before = controller.figures();
    ASSERT_EQ(fetches.calls.size(), 1);
    // Renaming the payments table makes the next refresh's read fail inside the store.
    h.db().database().execute("ALTER TABLE payments RENAME TO payments_gone");
    QFuture<void> failing = controller.refresh();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return failing.isFinished(); }));
    // The failure reaches the caller as an exception from the future.
    EXPECT_ANY_THROW(failing.waitForFinished());
    EXPECT_EQ(controller.figures().recent, before.recent);
    EXPECT_EQ(controller.figures().today, before.today);
    // A failed refresh starts no pending-bill check, so there is still only one call.
    EXPECT_EQ(fetches.calls.size(), 1);
}

TEST_F(HomeControllerTest, WhereTheDashboardsActionsLead)
{
    using Card = HomeController::Card;
    // The fixture clock reads 15 March 2026, so the month starts on 1 March and the day at
    // midnight on the 15th.
    const QDateTime monthStart(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime dayStart(QDate(2026, 3, 15), QTime(0, 0));
    const QString list = "TransactionsListScreen";
    const struct {
        Card card;
        bool narrow;
        std::optional<Destination> to;
    } cases[] = {
        {Card::TotalSales, true, Destination{list, {{"initialType", "sale"}}}},
        {Card::TotalPurchases, true, Destination{list, {{"initialType", "purchase"}}}},
        {Card::TotalSales, false, std::nullopt},
        {Card::TotalPurchases, false, std::nullopt},
        {Card::MonthlySales, true, Destination{list, {{"initialType", "sale"}, {"fromDate", monthStart}}}},
        {Card::MonthlyPurchases, false, Destination{list, {{"initialType", "purchase"}, {"fromDate", monthStart}}}},
        {Card::TodayIn, true, Destination{list, {{"fromDate", dayStart}}}},
        {Card::TodayOut, false, Destination{list, {{"fromDate", dayStart}}}},
    };
    // The lifetime cards lead somewhere only on a narrow layout; the monthly and today cards lead
    // to the list whatever the width.
    for (const auto& c : cases)
        EXPECT_EQ(controller.cardDestination(c.card, c.narrow), c.to) << int(c.card) << c.narrow;

    // The dates are those of the moment of the tap.
    h.clock.at = QDateTime(QDate(2026, 4, 1), QTime(0, 0, 30));
    // With the clock at 00:00:30 on 1 April, the month start becomes 1 April at midnight, not 1
    // March.
    EXPECT_EQ(controller.cardDestination(Card::MonthlySales, true)->arguments.value("fromDate"),
        QDateTime(QDate(2026, 4, 1), QTime(0, 0)));

    using Section = HomeController::Section;
    // Both summary sections open the reports hub, and the daily cash flow opens the plain
    // transactions list.
    EXPECT_EQ(controller.sectionDestination(Section::LifeTime), (Destination{"ReportsHubScreen", {}}));
    EXPECT_EQ(controller.sectionDestination(Section::Monthly), (Destination{"ReportsHubScreen", {}}));
    EXPECT_EQ(controller.sectionDestination(Section::DailyCashFlow), (Destination{list, {}}));

    // The returns and new-bill targets follow the chosen recent kind, so they are checked before
    // and after switching to purchases.
    EXPECT_EQ(controller.returnsDestination(), (Destination{"SelectTransactionScreen", {{"isPurchase", false}}}));
    EXPECT_EQ(controller.newBillDestination(),
        (Destination{"CheckoutScreen", {{"isPurchase", false}, {"transactionType", "sale"}}, true}));
    controller.chooseRecentKind(HomeController::kPurchase);
    EXPECT_EQ(controller.returnsDestination(), (Destination{"SelectTransactionScreen", {{"isPurchase", true}}}));
    EXPECT_EQ(controller.newBillDestination(),
        (Destination{"CheckoutScreen", {{"isPurchase", true}, {"transactionType", "purchase"}}, true}));
    // These two targets take no arguments, whatever the kind.
    EXPECT_EQ(controller.addEntryDestination(), (Destination{"LedgerScreen", {}}));
    EXPECT_EQ(controller.businessListDestination(), (Destination{"BusinessListScreen", {}}));
}

TEST_F(HomeControllerTest, SalesmanModeGoesOnFreelyAndOffOnlyWithTheInstallationsPin)
{
    h.prefs.setValue("is_salesman_mode", true);
    h.prefs.setValue("user_role", "team");
    // The mode and the role are read from the preferences when start() runs.
    controller.start();
    EXPECT_TRUE(controller.isSalesmanMode());
    EXPECT_EQ(controller.userRole(), "team");

    h.settings.adminPin = "4321";
    const struct {
        const char* pin;
        bool accepted;
    } cases[] = {{"4321", true}, {"4321 ", false}, {"", false}, {"8251", false}, {"432", false}};
    for (const auto& c : cases)
        EXPECT_EQ(controller.verifyAdminPin(c.pin), c.accepted) << c.pin;
    h.settings.adminPin = "";
    EXPECT_TRUE(controller.verifyAdminPin("8251")) << "an empty setting is the default PIN";
    EXPECT_FALSE(controller.verifyAdminPin("")) << "never an empty entry";

    QSignalSpy notices(&controller, &ScreenController::notice);
    // Each switch writes the preference and emits one notice, so two switches give two notices in
    // order.
    controller.switchSalesmanModeOff();
    EXPECT_FALSE(controller.isSalesmanMode());
    EXPECT_FALSE(h.prefs.getBool("is_salesman_mode", true));
    controller.switchSalesmanModeOn();
    EXPECT_TRUE(controller.isSalesmanMode());
    EXPECT_TRUE(h.prefs.getBool("is_salesman_mode", false));
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Admin Mode Active (Full Access)");
    EXPECT_EQ(notices[1][0].toString(), "Salesman Mode Active (Restrictions Enabled)");

    // A fresh device: not in salesman mode, role admin.
    h.prefs.remove("is_salesman_mode");
    h.prefs.remove("user_role");
    // A new controller is needed because the emptied preferences are read only at start().
    HomeController fresh(h.scope());
    fresh.start();
    EXPECT_FALSE(fresh.isSalesmanMode());
    EXPECT_EQ(fresh.userRole(), "admin");
}

TEST_F(HomeControllerTest, ARecentBillOpensItsA4DocumentTitledWithItsNumber)
{
    refresh();
    // Rows are looked up by id, so the checks do not depend on list positions.
    QHash<QString, QVariantMap> rows;
    for (const QVariantMap& row : controller.figures().recent)
        rows.insert(row.value("id").toString(), row);

    const Receipt sale = openReceipt(controller, rows.value("s2"));
    ASSERT_TRUE(sale.announced);
    // The title uses the bill's number, slashes included.
    EXPECT_EQ(sale.title, "Receipt_SH/2526/2.pdf");
    EXPECT_TRUE(sale.pdf.startsWith("%PDF"));
    const QString saleText = pdfText(sale.pdf);
    EXPECT_TRUE(saleText.contains("TAX INVOICE"));
    EXPECT_TRUE(saleText.contains("ASHA STORES")) << "the bill's party";
    EXPECT_TRUE(saleText.contains("BASMATI RICE 5 KG")) << "the bill's lines with the items' names";
    EXPECT_TRUE(saleText.contains("SHARMA GENERAL STORE")) << "the business profile";

    // A sale return builds a credit note.
    const Receipt credit = openReceipt(controller, rows.value("sr1"));
    ASSERT_TRUE(credit.announced);
    EXPECT_EQ(credit.title, "Receipt_SH/2526/1.pdf");
    EXPECT_TRUE(pdfText(credit.pdf).contains("CREDIT NOTE"));

    controller.chooseRecentKind(HomeController::kPurchase);
    TestEnv::await(controller.refresh());
    // The last purchase row is pr-old, a purchase return, which builds a debit note titled with
    // its number.
    const Receipt debit = openReceipt(controller, controller.figures().recent.last());
    ASSERT_TRUE(debit.announced);
    EXPECT_EQ(debit.title, "Receipt_MW-702.pdf");
    EXPECT_TRUE(pdfText(debit.pdf).contains("DEBIT NOTE"));
}

TEST_F(HomeControllerTest, RowsWithoutAPartyOnTheDeviceOpenNothing)
{
    controller.chooseRecentKind(HomeController::kExpenseIncome);
    TestEnv::await(controller.refresh());
    // Received payments and cashbook rows have no party on the device, so none of them produces a
    // document.
    for (const QVariantMap& row : controller.figures().recent)
        EXPECT_FALSE(openReceipt(controller, row).announced) << row.value("id").toString().toStdString();

    controller.chooseRecentKind(HomeController::kSale);
    TestEnv::await(controller.refresh());
    QVariantMap orphan = controller.figures().recent.first();
    // A party id that matches no stored party also opens nothing.
    orphan["party_id"] = "deleted-party";
    EXPECT_FALSE(openReceipt(controller, orphan).announced);

    // A row that is no bill at all fails quietly: logged, nothing opened.
    LogCapture log;
    QVariantMap broken = controller.figures().recent.first();
    broken["transaction_type"] = "gift";
    EXPECT_FALSE(openReceipt(controller, broken).announced);
    // The unknown transaction type is logged exactly once.
    EXPECT_EQ(log.lines().filter("Receipt preview failed: ").size(), 1);
}

TEST_F(HomeControllerTest, WithoutABusinessProfileTheDocumentIsStillMade)
{
    refresh();
    const QVariantMap row = controller.figures().recent.first();
    // The profile is deleted after the refresh, so the row is still known but the document has no
    // business details to print.
    h.db().database().execute("DELETE FROM business_profile");
    const Receipt r = openReceipt(controller, row);
    ASSERT_TRUE(r.announced);
    EXPECT_TRUE(r.pdf.startsWith("%PDF"));
    EXPECT_FALSE(pdfText(r.pdf).contains("SHARMA GENERAL STORE"));
}
