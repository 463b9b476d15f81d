// The home screen driven through its controls: the app bar and its width classes, the dashboard's
// figures of a small shop and every action it offers, the More tab's switches and entries,
// language, sign-out, the end of acting as another account, the parties and items tabs, and the
// receipt preview of a recent bill. The fixed clock reads 15 March 2026, 10:30.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListView>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "../../unit/home/home_fixture.h"
#include "core/database/database_helper.h"
#include "core/utils/money_formatter.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/toggle_switch.h"
#include "features/auth/screens/login_screen.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/select_transaction_screen.h"
#include "features/home/screens/busy_dialog.h"
#include "features/home/screens/home_screen.h"
#include "features/home/screens/language_dialog.h"
#include "features/home/screens/salesman_pin_dialog.h"
#include "features/home/widgets/chip_button.h"
#include "features/home/widgets/dashboard_tab.h"
#include "features/home/widgets/home_navigation.h"
#include "features/home/widgets/menu_tile.h"
#include "features/home/widgets/summary_block.h"
#include "features/home/widgets/summary_card.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "held_workers.h"
#include "core/database/store_reader.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/reports/widgets/history_row_delegate.h"
#include "generated/app_localizations_own.h"
#include "providers/business_provider.h"
#include "providers/theme_provider.h"
#include "services/sync_service.h"
#include "core/database/pending_kinds.h"

namespace {

class HomeScreenTest : public ::testing::Test {
protected:
    // The home screen over the shop (or a new business), its first figures shown.
    HomeScreen* open(QSize size = ScreenHarness::kPhone, bool seeded = true)
    {
        // The size is set before the screen is shown, so its first layout already picks the width
        // class; tests that resize afterwards check the switch between the rail and the bottom
        // bar.
        h.window().resize(size);
        // Seeding comes before loadBusinesses so the provider finds the shop's business; unseeded,
        // the screen opens with all-zero figures and no recent rows.
        if (seeded) ShopFixture::seed(h.db());
        h.scope().businessProvider().loadBusinesses();
        // The held fetch is handed over before the screen is shown, so the first request for
        // pending inward bills lands in fetches.calls, where tests count it (one after opening a
        // seeded shop) and resolve it when they choose.
        auto* screen = new HomeScreen(h.scope());
        screen->controller().setPendingInwardsFetch(fetches.fetch());
        h.show(screen);
        // EXPECT rather than ASSERT: gtest's ASSERT macros return void and cannot be used in a
        // function that returns a pointer, so a timeout is reported and the screen is still
        // returned.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return screen->controller().hasFigures(); }));
        // Settling after the figures arrive lets layout and pending events finish, so the finds in
        // the tests see the laid-out widgets.
        h.settle();
        return screen;
    }
    // Null whenever the top widget is not a HomeScreen, so the test "home() && home() != before"
    // detects that the home screen was replaced by a new instance.
    HomeScreen* home() const { return qobject_cast<HomeScreen*>(h.top()); }
    void back()
    {
        // Popping then settling returns to the screen below before the next lookup; opens() relies
        // on this to leave the home screen on top after each call.
        h.navigator().pop();
        h.settle();
    }
    // The checkout is a real screen: it says the arguments it was opened with.
    CheckoutScreen* checkout() const { return qobject_cast<CheckoutScreen*>(h.top()); }
    // Clicks and says which screen opened with which arguments (none: ""). A screen already built
    // is named by its class; the checkout's, the return bill picker's and the transaction history's
    // arguments are read back from them, other built screens are opened without arguments.
    std::pair<QString, QVariantMap> opens(const QString& control)
    {
        // The top is recorded before the click; if the click pushed nothing, an empty pair comes
        // back, and a comparison with a screen name fails, showing the empty name.
        QWidget* before = h.top();
        h.click(control);
        if (h.top() == before) return {};
        // The name comes from Qt's meta-object, for example "TransactionsListScreen"; screens
        // other than the three read below keep an empty map.
        std::pair<QString, QVariantMap> seen{QString(h.top()->metaObject()->className()), QVariantMap()};
        if (CheckoutScreen* c = checkout()) {
            // The checkout's arguments are read back whole, for example isPurchase false and
            // transactionType "sale" for a new sale.
            seen.second = c->controller().args().toMap();
        } else if (auto* picker = qobject_cast<SelectTransactionScreen*>(h.top())) {
            seen.second.insert("isPurchase", picker->controller().isPurchase());
        } else if (auto* history = qobject_cast<TransactionsListScreen*>(h.top())) {
            const TransactionsListController& c = history->controller();
            // The "all" filter is left out, so a history opened without a filter (the cash book
            // button, the today cards) yields a map with no initialType, matching the action
            // table.
            if (c.filter() != QLatin1String("all")) seen.second.insert("initialType", c.filter());
            // fromDate is optional and is added only when set, so an unfiltered history gives an
            // empty map.
            if (c.fromDate()) seen.second.insert("fromDate", *c.fromDate());
        }
        // The opened screen is popped so that each call starts from the home screen; the loops
        // over action tables depend on this.
        back();
        return seen;
    }
    // The text as shown on the card, with the rupee sign and no decimals, for example "₹2188".
    QString cardAmount(const char* card) const { return h.find<SummaryCard>(card)->amountText(); }
    void showTab(const char* button)
    {
        // The tab's button is clicked and the switch is settled, so a tab body built on demand
        // exists before it is looked up.
        h.click(button);
        h.settle();
    }
    void clickRow(int row)
    {
        auto* list = h.find<QListView>("recentList");
        // An ASSERT in a void helper returns only from the helper; the calling test goes on and
        // its own waits then fail.
        ASSERT_NE(list, nullptr);
        const QModelIndex index = list->model()->index(row, 0);
        // The row is scrolled into view first; for a row outside the viewport, visualRect lies
        // outside the visible area and the click would miss it.
        list->scrollTo(index);
        // visualRect is in viewport coordinates, so the click goes to the viewport at the row's
        // centre.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // A second business of the account, "Sharma Electronics", with one customer and no bills.
    // The item form opened on the first business's soap from the items tab, and the active
    // business switched to the second one while it is open; the form, or none when it did not open.
    QWidget* editSoapThenSwitch()
    {
        // The second business is saved before open() so the provider loads both businesses when
        // the screen first appears.
        addSecondBusiness();
        HomeScreen* screen = open();
        showTab("navBar_inventory");
        // tabBody gives the widget built for the items tab; the cast yields null if the tab holds
        // no ItemListScreen.
        auto* items = qobject_cast<ItemListScreen*>(screen->tabBody(HomeController::ItemsTab));
        // The wait is for the two seeded items; on a timeout the helper returns null so that the
        // caller's ASSERT_NE stops the test.
        if (!items || !TestEnv::waitUntil([&] { return items->list()->model()->rowCount() == 2; })) return nullptr;
        // indexOf gives -1 when no row reads "Neem Soap", which the next line turns into a null
        // return.
        const int soap = int(rowsOf(items->list()).indexOf("Neem Soap"));
        if (soap < 0) return nullptr;
        // editRow pushes the item form; it is then waited for by its object name rather than taken
        // from the top at once.
        items->editRow(soap);
        if (!TestEnv::waitUntil([&] { return h.find<QWidget>("addItemScreen") != nullptr; })) return nullptr;
        // The form is captured before the switch so that callers can check that it is still on top
        // after a refused save.
        QWidget* form = h.top();
        // The form was opened while biz-1 was active and is still showing when biz-2 becomes
        // active; saving it afterwards is what the refusal tests exercise.
        h.scope().businessProvider().switchBusiness("biz-2"); // elsewhere, while the form is open
        return form;
    }
    void addSecondBusiness()
    {
        // The party is inserted while biz-2 is active, then biz-1 is made active again, so the
        // home screen opens on the first business while the customer belongs to the second, as the
        // switching test's parties list confirms.
        h.db().saveBusinessProfile(Records::business("biz-2", "Sharma Electronics"));
        h.db().setActiveBusinessId("biz-2");
        h.db().insertParty(Records::party("cust-verma", "Verma Hardware"));
        h.db().setActiveBusinessId("biz-1");
    }
    // Avatar, then a tap on the business's card in the list, then back to the home screen.
    void switchTo(const QString& name)
    {
        // The avatar opens the business list screen, whose CardListView carries one row per
        // business.
        h.click("businessAvatar");
        auto* list = h.find<CardListView>("businessList");
        ASSERT_NE(list, nullptr);
        int row = -1;
        // Every row is scanned; if two rows had the same name, the last one would be tapped.
        for (int i = 0; i < list->model()->rowCount(); ++i)
            if (list->model()->index(i, 0).data().toString() == name) row = i;
        // The business name is streamed into the failure message, so a missing card says which one
        // it was.
        ASSERT_GE(row, 0) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        // The snack is checked before popping, so a tap that did not switch stops the test here
        // rather than later on stale figures.
        ASSERT_EQ(h.snack(), "Switched to " + name);
        back();
    }
    static QStringList rowsOf(QAbstractItemView* list)
    {
        // The display text of column 0 of each row, in model order, so whole lists can be compared
        // at once with a QStringList.
        QStringList out;
        for (int i = 0; i < list->model()->rowCount(); ++i) out << list->model()->index(i, 0).data().toString();
        return out;
    }

    ScreenHarness h;
    HeldFetches fetches;
};

// A function-local static: the Hindi strings are looked up once on first use and shared by every
// test; the "hi" locale is the same code the language dialog stores.
const AppLocalizations& hindi()
{
    static const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale("hi"));
    return l;
}

} // namespace

// The title follows the active business; the second line shows only once the account holds more
// than one business.
TEST_F(HomeScreenTest, AppBarShowsTheActiveBusinessAndMultiBusinessLine)
{
    open();
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Sharma General Store");
    EXPECT_FALSE(h.find<QLabel>("homeSubtitle")->isVisible()) << "one business: no second line";
    // The business is written to the store and then loadBusinesses is called, so the open screen
    // updates without being reopened.
    h.db().saveBusinessProfile(Records::business("biz-2", "Sharma Electronics"));
    h.scope().businessProvider().loadBusinesses();
    h.settle();
    EXPECT_TRUE(h.find<QLabel>("homeSubtitle")->isVisible());
    EXPECT_EQ(h.find<QLabel>("homeSubtitle")->text(), "Multi-business Active");

    // opens() reports the class of the pushed screen and pops it again, so the checks below run on
    // the home screen.
    EXPECT_EQ(opens("businessAvatar").first, "BusinessListScreen");
    // Only the first line of the tooltip names the mode; with no salesman flag in the preferences
    // it reads admin mode.
    EXPECT_EQ(h.find<QToolButton>("salesmanModeButton")->toolTip().section(QLatin1Char('\n'), 0, 0), "Admin Mode Active");
}

TEST(HomeScreenWithoutBusiness, TitleReadsQuilloraAndNoPendingBillRequestIsMade)
{
    // The harness is built with its own options here instead of the fixture's; the checks below
    // show a home screen that has no business to load.
    ScreenHarness h(HarnessOptions{ScreenHarness::kPhone, false, "en", false});
    HeldFetches fetches;
    auto* screen = new HomeScreen(h.scope());
    // The held fetch is installed as in open(), so the empty call list below shows that no request
    // for pending inward bills was made.
    screen->controller().setPendingInwardsFetch(fetches.fetch());
    h.show(screen);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().hasFigures(); }));
    h.settle();
    // With no business the title falls back to the application's fixed name.
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Quillora");
    EXPECT_TRUE(fetches.calls.isEmpty());
    EXPECT_FALSE(h.find<QLabel>("pendingInwardsBadge")->isVisible());
    // Zero is formatted like any other amount: rupee sign and no decimals.
    EXPECT_EQ(h.find<SummaryCard>("card_totalSales")->amountText(), "₹0");
}

TEST_F(HomeScreenTest, ARailFrom600PixelsABottomBarBelowWithTheBadgeOnlyThere)
{
    // 599 is one pixel below the 600-pixel width at which the rail replaces the bottom bar.
    open(QSize(599, 800));
    auto* rail = h.find<HomeNavigation>("navigationRail");
    auto* bar = h.find<HomeNavigation>("bottomNavigationBar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(rail->isVisible());
    EXPECT_TRUE(h.find<SummaryBlock>("summaryBlock")->isNarrow());
    // Exactly one request for pending inward bills after the first load.
    ASSERT_EQ(fetches.calls.size(), 1);
    // Resolving the held request with three bills makes the badge show the count "3".
    fetches.calls[0].resolve(HeldFetches::bills(3));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QLabel>("pendingInwardsBadge")->isVisible(); }));
    EXPECT_EQ(h.find<QLabel>("pendingInwardsBadge")->text(), "3");
    // The badge keeps a width of at least 12 pixels even with a single digit.
    EXPECT_GE(h.find<QLabel>("pendingInwardsBadge")->width(), 12);
    // The badge is a child of the bottom bar's More button, so it moves and hides with that
    // button.
    EXPECT_EQ(h.find<QLabel>("pendingInwardsBadge")->parentWidget(), h.find<QToolButton>("navBar_more"));

    // At exactly 600 pixels the rail is used: the threshold includes 600 itself.
    h.window().resize(600, 800);
    h.settle();
    EXPECT_TRUE(rail->isVisible());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(h.find<SummaryBlock>("summaryBlock")->isNarrow());
    // The rail has no badge widget at all, not merely a hidden one.
    EXPECT_EQ(rail->badge(), nullptr) << "the rail carries no badge";
    for (const char* tab : {"navRail_dashboard", "navRail_parties", "navRail_inventory", "navRail_more"})
        EXPECT_TRUE(h.find<QToolButton>(tab)->isVisible()) << tab;
    // Rail buttons carry their text labels, here the inventory tab's.
    EXPECT_EQ(h.find<QToolButton>("navRail_inventory")->text(), "Inventory");
}

TEST(SummaryBlockLayout, WideCardsFlowFourALineWithTheTotalsCentredBelow)
{
    // The boundaries checked: 1000 gives four cards a line, 900 and 601 give three, 600 gives two,
    // so the steps lie between 900 and 1000 and between 600 and 601.
    EXPECT_EQ(SummaryBlock::cardsPerLine(1000), 4);
    EXPECT_EQ(SummaryBlock::cardsPerLine(900), 3);
    EXPECT_EQ(SummaryBlock::cardsPerLine(601), 3);
    EXPECT_EQ(SummaryBlock::cardsPerLine(600), 2);
    SummaryBlock block;
    block.setNarrow(false);
    // The content width is 1000 with kMargin on each side; the height of 100 is too small on
    // purpose, as the block must grow to what it needs.
    block.resize(1000 + 2 * SummaryBlock::kMargin, 100);
    block.show();
    // Processing events lets the layout place the cards before their geometry is read.
    QCoreApplication::processEvents();
    const auto box = [&](const char* name) { return block.findChild<SummaryCard*>(name)->geometry(); };
    // At four a line the first line holds the four monthly and today cards, and the two all-time
    // cards wrap to a second line.
    const QRect monthly = box("card_monthlySales"), todayOut = box("card_todayOut");
    const QRect totalSales = box("card_totalSales"), totalPurchases = box("card_totalPurchases");
    EXPECT_EQ(monthly.top(), todayOut.top()) << "monthly and today cards share the first line";
    EXPECT_LT(box("card_monthlyPurchases").left(), box("card_todayIn").left());
    EXPECT_GT(totalSales.top(), monthly.bottom());
    EXPECT_EQ(totalSales.top(), totalPurchases.top());
    // Worked: four cards with three 16-pixel gaps in 1000 pixels give (1000 − 48) / 4 = 238, less
    // 0.1 gives 237.9, within one pixel.
    EXPECT_NEAR(monthly.width(), (1000 - 3 * 16) / 4.0 - 0.1, 1.0);
    // The cards keep a 2.5 ratio of width to height: 237.9 / 2.5 ≈ 95.2 pixels high.
    EXPECT_NEAR(monthly.height(), monthly.width() / 2.5, 1.0);
    // QRect::right() is the last pixel column, so left minus right is the gap plus one, covered by
    // the 2-pixel tolerance.
    EXPECT_NEAR(box("card_monthlyPurchases").left() - monthly.right(), 16, 2) << "16 pixels between cards";
    // The midpoint of the two all-time cards sits at the centre of the content: kMargin + 1000 /
    // 2.
    EXPECT_NEAR((totalSales.left() + totalPurchases.right()) / 2.0, SummaryBlock::kMargin + 500, 2.0)
        << "the second line is centred";
    // The block's height ends at the last card's bottom plus the margin below it.
    EXPECT_NEAR(block.height(), totalPurchases.bottom() + SummaryBlock::kMargin, 2)
        << "the block takes the height it needs";

    // Narrow: three sections of two equal cards, all-time first.
    block.setNarrow(true);
    // 400 pixels with narrow set: two equal cards per section, stacked.
    block.resize(400, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(box("card_totalSales").top(), box("card_totalPurchases").top());
    EXPECT_EQ(box("card_totalSales").width(), box("card_totalPurchases").width());
    // Top to bottom when narrow: the all-time cards, then the monthly ones, then today's.
    EXPECT_LT(box("card_totalSales").top(), box("card_monthlySales").top());
    EXPECT_LT(box("card_monthlySales").top(), box("card_todayIn").top());
}

TEST_F(HomeScreenTest, DashboardShowsTheShopsFiguresAndRecentSales)
{
    open();
    // For each card of the seeded shop: its object name, its English label and the amount it must
    // show.
    const struct {
        const char* card;
        const char* label;
        const char* amount;
    } cards[] = {
        {"card_totalSales", "Total Sales", "₹2188"},
        {"card_totalPurchases", "Total Purchases", "₹600"},
        {"card_monthlySales", "Monthly Sales", "₹1788"},
        {"card_monthlyPurchases", "Monthly Purchases", "₹700"},
        {"card_todayIn", "Today In", "₹500"},
        {"card_todayOut", "Today Out", "₹250"},
    };
    for (const auto& c : cards) {
        EXPECT_EQ(h.find<SummaryCard>(c.card)->label(), c.label);
        // The amounts hold the rupee sign in a narrow literal, hence fromUtf8 before comparing
        // with the card's QString.
        EXPECT_EQ(cardAmount(c.card), QString::fromUtf8(c.amount)) << c.card;
    }
    EXPECT_EQ(h.find<QPushButton>("lifeTimeButton")->text(), "Interactive");
    EXPECT_EQ(h.find<QPushButton>("monthlyButton")->text(), "View Report");
    EXPECT_EQ(h.find<QLabel>("dailyCashFlowHeading")->text(), "Daily Cash Flow");

    auto* list = h.find<QListView>("recentList");
    // The sale list shows four rows, with a return marked by "(RETURN)" after the party's name.
    ASSERT_EQ(list->model()->rowCount(), 4);
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << list->model()->index(i, 0).data().toString();
    EXPECT_EQ(titles, QStringList({"Asha Stores", "Ravi Traders (RETURN)", "Ravi Traders", "Ravi Traders"}));
    EXPECT_FALSE(h.find<QLabel>("recentEmpty")->isVisible());
    // The sale list is the one chosen when the screen opens, so the bill button reads NEW SALE.
    EXPECT_TRUE(h.find<ChipButton>("chip_sale")->isChecked());
    EXPECT_EQ(h.find<QPushButton>("newBillButton")->text(), "NEW SALE");
    EXPECT_EQ(h.find<QPushButton>("returnsButton")->text(), "RETURNS");
}

TEST_F(HomeScreenTest, ANewBusinessShowsZerosAndNoRecentEntries)
{
    open(ScreenHarness::kTablet, false);
    for (const char* card : {"card_totalSales", "card_totalPurchases", "card_monthlySales", "card_monthlyPurchases",
             "card_todayIn", "card_todayOut"})
        EXPECT_EQ(cardAmount(card), "₹0") << card;
    EXPECT_TRUE(h.find<QLabel>("recentEmpty")->isVisible());
    EXPECT_EQ(h.find<QLabel>("recentEmpty")->text(), "No recent entries");
    EXPECT_FALSE(h.find<QListView>("recentList")->isVisible());
}

TEST_F(HomeScreenTest, ChoosingAListChangesTheActionBarAtOnceAndTheRowsAfterTheRefresh)
{
    HomeScreen* screen = open();
    // Choosing a chip changes the buttons synchronously, checked with no wait; the rows change
    // only after the refresh, which is waited for.
    h.click("chip_purchase");
    EXPECT_EQ(h.find<QPushButton>("newBillButton")->text(), "NEW PURCHASE");
    EXPECT_TRUE(h.find<ChipButton>("chip_purchase")->isChecked());
    EXPECT_FALSE(h.find<ChipButton>("chip_sale")->isChecked());
    // The purchase list has two rows, the second a purchase return.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QListView>("recentList")->model()->rowCount() == 2; }));
    EXPECT_EQ(h.find<QListView>("recentList")->model()->index(1, 0).data().toString(), "Mehta Wholesale (RETURN)");

    h.click("chip_expense_income");
    // The expense and income list hides both bill buttons and shows the single add-entry button.
    EXPECT_TRUE(h.find<QPushButton>("addEntryButton")->isVisible());
    EXPECT_FALSE(h.find<QPushButton>("newBillButton")->isVisible());
    EXPECT_FALSE(h.find<QPushButton>("returnsButton")->isVisible());
    EXPECT_EQ(h.find<QPushButton>("addEntryButton")->text(), "ADD ENTRY");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QListView>("recentList")->model()->rowCount() == 4; }));

    // The chosen chip again: no refresh.
    const int fetchesBefore = int(fetches.calls.size());
    h.click("chip_expense_income");
    h.settle();
    EXPECT_EQ(fetches.calls.size(), fetchesBefore);
    EXPECT_TRUE(h.find<ChipButton>("chip_expense_income")->isChecked());
    // The controller keeps "expense_income" as the chosen list's key.
    EXPECT_EQ(screen->controller().recentKind(), "expense_income");
}

TEST_F(HomeScreenTest, EveryDashboardActionOpensItsScreenWithItsArguments)
{
    open(); // narrow
    // Both dates follow from the fixed clock of 15 March 2026, 10:30: midnight of the 1st for the
    // month, and midnight of the 15th for the day.
    const QDateTime monthStart(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime dayStart(QDate(2026, 3, 15), QTime(0, 0));
    const struct {
        const char* control;
        const char* screen;
        QVariantMap arguments;
    } cases[] = {
        {"card_totalSales", "TransactionsListScreen", {{"initialType", "sale"}}},
        {"card_totalPurchases", "TransactionsListScreen", {{"initialType", "purchase"}}},
        {"card_monthlySales", "TransactionsListScreen", {{"initialType", "sale"}, {"fromDate", monthStart}}},
        {"card_monthlyPurchases", "TransactionsListScreen", {{"initialType", "purchase"}, {"fromDate", monthStart}}},
        {"card_todayIn", "TransactionsListScreen", {{"fromDate", dayStart}}},
        {"card_todayOut", "TransactionsListScreen", {{"fromDate", dayStart}}},
        {"lifeTimeButton", "ReportsHubScreen", {}},
        {"monthlyButton", "ReportsHubScreen", {}},
        {"cashBookButton", "TransactionsListScreen", {}},
        {"returnsButton", "SelectTransactionScreen", {{"isPurchase", false}}},
        {"newBillButton", "CheckoutScreen", {{"isPurchase", false}, {"transactionType", "sale"}}},
    };
    // Each case starts from the home screen, because opens() pops what it opened; a case that
    // opens nothing yields an empty name and map.
    for (const auto& c : cases) {
        const auto [screen, arguments] = opens(c.control);
        EXPECT_EQ(screen, c.screen) << c.control;
        EXPECT_EQ(arguments, c.arguments) << c.control;
    }
    // On the purchase list, the returns picker and the new bill switch to purchases.
    h.click("chip_purchase");
    EXPECT_EQ(opens("returnsButton").second, (QVariantMap{{"isPurchase", true}}));
    EXPECT_EQ(opens("newBillButton").second, (QVariantMap{{"isPurchase", true}, {"transactionType", "purchase"}}));
    h.click("chip_expense_income");
    // The expense and income list's add-entry button opens the ledger, with no arguments read.
    EXPECT_EQ(opens("addEntryButton").first, "LedgerScreen");
}

TEST_F(HomeScreenTest, OnAWideWindowTheAllTimeCardsDoNothing)
{
    HomeScreen* screen = open(ScreenHarness::kDesktop);
    for (const char* card : {"card_totalSales", "card_totalPurchases"}) {
        // The card widget is clicked directly; the home screen staying on top shows that nothing
        // was pushed.
        QTest::mouseClick(h.find<SummaryCard>(card), Qt::LeftButton);
        h.settle();
        EXPECT_EQ(h.top(), screen) << card;
        // The all-time cards keep their icon even though clicking them does nothing on a wide
        // window.
        EXPECT_TRUE(h.find<SummaryCard>(card)->hasIcon());
    }
    EXPECT_FALSE(h.find<QPushButton>("lifeTimeButton")->isVisible()) << "no headings on a wide window";
    // The monthly cards still open the history on a wide window.
    EXPECT_EQ(opens("card_monthlySales").first, "TransactionsListScreen");
}

TEST_F(HomeScreenTest, ABillSavedWhileThePickerIsOpenShowsAndClosingTheCheckoutReadsAgain)
{
    HomeScreen* screen = open();
    // With the sale list chosen, the returns button opens the picker of sale bills.
    h.click("returnsButton");
    ASSERT_NE(qobject_cast<SelectTransactionScreen*>(h.top()), nullptr);
    // A sale of 100 is written straight into the store while the picker is on top: 2188 + 100 =
    // 2288 is the total expected afterwards.
    h.db().saveTransaction(
        ShopFixture::bill("s-new", TransactionType::sale, "cust-asha", 100, "2026-03-15T10:00:00.000", "SH/2526/3"),
        {});
    back();
    h.settle();
    // A bill saved anywhere shows at once, the picker's closing aside.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cardAmount("card_totalSales") == "₹2288"; }));

    h.click("newBillButton");
    ASSERT_NE(checkout(), nullptr);
    // The checkout is popped with an arbitrary result; the dashboard reads its figures again
    // whatever the value is.
    h.navigator().pop(QVariant("saved")); // whatever it returns
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cardAmount("card_totalSales") == "₹2288"; }));
    // The new bill adds a fifth row to the four seeded ones in the sale list.
    EXPECT_EQ(h.find<QListView>("recentList")->model()->rowCount(), 5);
    EXPECT_EQ(h.top(), screen);
}

// A return made in the history opened from a summary card: back on the dashboard, the figures and
// the recent list are those of the store now, without reopening anything.
TEST_F(HomeScreenTest, AReturnMadeInTheHistoryShowsOnTheDashboardAtOnce)
{
    open();
    ASSERT_EQ(cardAmount("card_totalSales"), "₹2188");
    // The current row count is recorded so that the return can be expected to add exactly one.
    const int recent = h.find<QListView>("recentList")->model()->rowCount();
    h.click("card_totalSales");
    auto* history = qobject_cast<TransactionsListScreen*>(h.top());
    ASSERT_NE(history, nullptr);
    // The history's rows are searched only after it has finished loading.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !history->controller().isLoading(); }));
    h.settle();
    int row = -1;
    for (int i = 0; i < history->list()->model()->rowCount(); ++i)
        if (history->list()->model()->index(i, 0).data(HistoryListModel::IdRole).toString() == "s2") row = i;
    ASSERT_GE(row, 0);
    // openMenu gives the row's menu; the return action is found by its object name and triggered
    // without a click.
    QMenu* menu = history->openMenu(row);
    ASSERT_NE(menu, nullptr);
    QAction* returnAction = menu->findChild<QAction*>("menuReturn");
    ASSERT_NE(returnAction, nullptr);
    returnAction->trigger();
    menu->close();
    h.settle();
    // The return asks for confirmation before it is made.
    h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == "Sale Returns processed successfully!"; }));
    back();

    // The expected total is read from the store after the return and formatted with no decimals
    // like the card, instead of being a fixed figure.
    const QString expected = "₹" + MoneyFormatter::format(h.db().getTotalSummary().value("sales").toDouble(), 0);
    // The total must have changed, or the wait below could pass on the old figure.
    ASSERT_NE(expected, "₹2188");
    EXPECT_TRUE(TestEnv::waitUntil([&] { return cardAmount("card_totalSales") == expected; }))
        << cardAmount("card_totalSales").toStdString() << " instead of " << expected.toStdString();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return h.find<QListView>("recentList")->model()->rowCount() == recent + 1; }));
    // The new return is the first row of the recent list.
    EXPECT_EQ(h.find<QListView>("recentList")->model()->index(0, 0).data().toString(), "Asha Stores (RETURN)");
}

TEST_F(HomeScreenTest, SalesmanModeOnWithoutAPinOffOnlyWithIt)
{
    // The team role is stored before the screen opens.
    h.prefs.setValue("user_role", "team");
    HomeScreen* screen = open();
    // Switching salesman mode on asks for no PIN: the mode, tooltip, snack and stored flag all
    // change at once.
    h.click("salesmanModeButton");
    EXPECT_EQ(h.dialog<SalesmanPinDialog>(), nullptr) << "no PIN to switch it on";
    EXPECT_EQ(h.find<QToolButton>("salesmanModeButton")->toolTip().section(QLatin1Char('\n'), 0, 0), "Salesman Mode Active");
    EXPECT_EQ(h.snack(), "Salesman Mode Active (Restrictions Enabled)");
    EXPECT_TRUE(h.prefs.getBool("is_salesman_mode", false));

    h.click("salesmanModeButton");
    auto* dialog = h.dialog<SalesmanPinDialog>();
    ASSERT_NE(dialog, nullptr);
    // The PIN dialog hides what is typed and opens with an empty field.
    EXPECT_EQ(dialog->field()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog->field()->text().isEmpty());
    // Three wrong inputs: another PIN, the right digits with a trailing space, which is not
    // trimmed, and nothing at all; three failures stay below the five that lock.
    for (const char* wrong : {"1234", "8251 ", ""}) {
        h.type("adminPinField", wrong);
        h.click("pinVerifyButton");
        EXPECT_EQ(h.snack(), "Incorrect PIN") << wrong;
        EXPECT_EQ(h.dialog<SalesmanPinDialog>(), dialog) << "stays open";
        EXPECT_EQ(dialog->field()->text(), wrong) << "with the text entered";
    }
    // Cancelling closes the dialog and leaves salesman mode on.
    h.click("pinCancelButton");
    h.settle();
    EXPECT_EQ(h.dialog<SalesmanPinDialog>(), nullptr);
    EXPECT_TRUE(screen->controller().isSalesmanMode());

    h.click("salesmanModeButton");
    ASSERT_NE(h.dialog<SalesmanPinDialog>(), nullptr);
    // The field is cleared each time the dialog opens, not kept from the last attempt.
    EXPECT_TRUE(h.dialog<SalesmanPinDialog>()->field()->text().isEmpty()) << "empty each time";
    h.type("adminPinField", "8251");
    // Return in the field submits the PIN like the verify button.
    h.key("adminPinField", Qt::Key_Return);
    h.settle();
    EXPECT_EQ(h.dialog<SalesmanPinDialog>(), nullptr);
    EXPECT_EQ(h.find<QToolButton>("salesmanModeButton")->toolTip().section(QLatin1Char('\n'), 0, 0), "Admin Mode Active");
    EXPECT_EQ(h.snack(), "Admin Mode Active (Full Access)");
    EXPECT_FALSE(h.prefs.getBool("is_salesman_mode", true));
}

TEST_F(HomeScreenTest, AStoredSalesmanFlagShowsTheOrangeButtonForATeamMember)
{
    // The flag is stored before open(), so the screen starts in salesman mode.
    h.prefs.setValue("is_salesman_mode", true);
    h.prefs.setValue("user_role", "team");
    open();
    EXPECT_EQ(h.find<QToolButton>("salesmanModeButton")->toolTip().section(QLatin1Char('\n'), 0, 0), "Salesman Mode Active");
    showTab("navBar_more");
    // With the team role the manage-team entry is hidden, while the other entries stay visible.
    EXPECT_FALSE(h.find<MenuTile>("menu_manageTeam")->isVisible()) << "a team member manages no team";
    EXPECT_TRUE(h.find<MenuTile>("menu_marketingCorner")->isVisible());
}

TEST_F(HomeScreenTest, TheMoreTabsEntriesOpenTheirScreens)
{
    open();
    showTab("navBar_more");
    // With no role stored, the entry for managing the team is shown.
    EXPECT_TRUE(h.find<MenuTile>("menu_manageTeam")->isVisible()) << "an admin manages the team";
    const struct {
        const char* entry;
        const char* screen;
    } cases[] = {
        {"menu_transactionHistory", "TransactionsListScreen"},
        {"menu_cashbookAndLedger", "LedgerScreen"},
        {"menu_profitAndLossDashboard", "SalesReportScreen"},
        {"menu_financialReportsHub", "ReportsHubScreen"},
        {"menu_manageTeam", "ManageTeamScreen"},
        {"menu_marketingCorner", "MarketingCornerScreen"},
        {"menu_switchBusinesses", "BusinessListScreen"},
        {"menu_quilloraSettings", "BusinessProfileScreen"},
        {"menu_whatsAppSync", "WhatsAppSyncScreen"},
        {"menu_supportFeedback", "SupportScreen"},
        {"menu_aboutAppAndLegal", "AboutAppScreen"},
        {"menu_bulkDataImport", "DataImportScreen"},
    };
    for (const auto& c : cases) {
        h.find<MenuTile>(c.entry)->setFocus(); // brings it into the scrolled view
        const auto [screen, arguments] = opens(c.entry);
        EXPECT_EQ(screen, c.screen) << c.entry;
        // opens() reads arguments only from the checkout, the picker and the history, so for the
        // history entry an empty map means it opened with the "all" filter and no start date.
        EXPECT_TRUE(arguments.isEmpty()) << c.entry;
    }
    // Nobody is signed in to a cloud here, so nothing of the shop has gone up: the sync entry says so.
    const QString waiting = AppLocalizationsOwn::english().waitingWork(PendingKinds::count(h.db()))
        + QStringLiteral(" on this device have been waiting for the cloud since 15 Mar 2026, 10:30 AM. They go up by "
                         "themselves as soon as the cloud can be reached.");
    const struct {
        const char* entry;
        QString snack;
    } notices[] = {{"menu_aiScanBill", "AI Scanning is being upgraded. Check back soon!"}, {"menu_liveCloudSync", waiting}};
    // These two entries push no screen; each only shows its notice in a snack.
    for (const auto& n : notices) {
        h.click(n.entry);
        EXPECT_EQ(h.snack(), n.snack);
        EXPECT_EQ(h.top(), home()) << n.entry;
    }
    // The global admin entry and the acting-as card need a signed-in super administrator, and here
    // nobody is signed in.
    EXPECT_FALSE(h.find<MenuTile>("menu_globalAdminDashboard")->isVisible()) << "nobody signed in";
    EXPECT_FALSE(h.find<QPushButton>("impersonationCard")->isVisible());
}

TEST_F(HomeScreenTest, TheSuperAdministratorSeesItsSectionAndTheOrangeCardWhileActingAsAnother)
{
    // An embedded cloud bound to the harness, in which accounts can be created and acting as
    // another account begun.
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("root@quillora.in");
    // The account just created is named the super administrator in the harness settings, then
    // starts acting as another account.
    h.settings.superAdminId = owner;
    cloud.actAs(owner, "acting-as-account");
    open();
    showTab("navBar_more");
    // Acting as another account shows the card that ends it, with its heading.
    EXPECT_TRUE(h.find<QPushButton>("impersonationCard")->isVisible());
    EXPECT_EQ(h.find<QLabel>("impersonationTitle")->text(), "IMPERSONATION MODE ACTIVE");
    EXPECT_TRUE(h.find<MenuTile>("menu_globalAdminDashboard")->isVisible());
    EXPECT_EQ(h.find<QLabel>("superAdminHeading")->text(), "Super Admin Commands");
    EXPECT_EQ(opens("menu_globalAdminDashboard").first, "SuperAdminDashboardScreen");
}

TEST_F(HomeScreenTest, ThemeAndBiometricSwitchesAreStoredAndTakeEffect)
{
    open();
    showTab("navBar_more");
    // The current mode is read from the provider instead of being assumed, so the test holds from
    // either starting theme.
    const bool dark = h.scope().themeProvider().isDarkMode();
    EXPECT_EQ(h.find<ToggleSwitch>("darkModeSwitch")->isChecked(), dark);
    // One click flips the provider, the stored preference and the switch together.
    h.click("darkModeSwitch");
    EXPECT_EQ(h.scope().themeProvider().isDarkMode(), !dark);
    EXPECT_EQ(h.prefs.getBool("isDarkMode", dark), !dark);
    EXPECT_EQ(h.find<ToggleSwitch>("darkModeSwitch")->isChecked(), !dark);
    // The application's palette follows the provider's theme, not just this screen.
    EXPECT_EQ(qApp->palette().color(QPalette::Window), h.scope().themeProvider().themeData().background())
        << "the whole application took the new theme";

    auto* biometric = h.find<ToggleSwitch>("biometricSwitch");
    // With the harness's biometric check unable to verify, the switch is disabled and its card
    // says so.
    EXPECT_FALSE(biometric->isEnabled());
    auto subtitleShown = [&](const QString& text) {
        for (QLabel* l : h.find("biometricCard")->findChildren<QLabel*>())
            if (l->text() == text) return true;
        return false;
    };
    EXPECT_TRUE(subtitleShown("Biometrics not available on this device"));

    // canVerify is set after the tab was built, so the tab is left and shown again to make it ask
    // anew.
    h.biometric.canVerify = true;
    showTab("navBar_dashboard");
    showTab("navBar_more"); // the tab asks again when it is shown
    ASSERT_TRUE(TestEnv::waitUntil([&] { return biometric->isEnabled(); }));
    EXPECT_TRUE(subtitleShown("Enable local biometric login"));
    h.click("biometricSwitch");
    // The preference is written at the click; the card's subtitle changes later and is waited for.
    EXPECT_TRUE(h.prefs.getBool("biometric_enabled", false));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return subtitleShown("Fingerprint/Face ID enabled"); }));
    EXPECT_TRUE(biometric->isChecked());
}

TEST_F(HomeScreenTest, TheLanguageDialogSwitchesAndRetranslatesTheOpenScreensUrduRightToLeft)
{
    open();
    showTab("navBar_more");
    h.click("menu_language");
    ASSERT_NE(h.dialog<LanguageDialog>(), nullptr);
    // The current language's tile carries the check mark.
    EXPECT_EQ(h.find<MenuTile>("language_en")->trailing(), MenuTile::Trailing::Check);
    EXPECT_EQ(h.find<MenuTile>("language_or")->text(), QString::fromUtf8("Odia (ଓଡ଼ିଆ)"));
    h.click("language_hi");
    h.settle();
    EXPECT_EQ(h.dialog<LanguageDialog>(), nullptr);
    EXPECT_EQ(h.prefs.getString("selectedLanguage"), "hi");
    // If Hindi's word equalled the English one, the retranslation checks below would prove
    // nothing.
    EXPECT_NE(hindi().dashboard(), "Dashboard");
    EXPECT_EQ(h.find<QToolButton>("navBar_dashboard")->text(), hindi().dashboard());
    EXPECT_EQ(h.find<MenuTile>("menu_logout")->text(), hindi().logout());
    // Labels are composed from pieces: monthly, a space, then sales; today plus " In", the "In"
    // staying English.
    EXPECT_EQ(h.find<SummaryCard>("card_monthlySales")->label(), hindi().monthly() + " " + hindi().sales());
    EXPECT_EQ(h.find<SummaryCard>("card_todayIn")->label(), hindi().today() + " In");

    h.click("menu_language");
    EXPECT_EQ(h.find<MenuTile>("language_hi")->trailing(), MenuTile::Trailing::Check);
    EXPECT_EQ(h.find<MenuTile>("language_en")->trailing(), MenuTile::Trailing::None);
    h.click("language_ur");
    h.settle();
    // Choosing Urdu turns the home screen right to left.
    EXPECT_EQ(home()->layoutDirection(), Qt::RightToLeft);
    // The rail and the bottom bar change sides with the reading direction.
    h.window().resize(800, 1000);
    h.settle();
    auto* rail = h.find<HomeNavigation>("navigationRail");
    // The rail's origin, mapped into the home screen, lies in its right half.
    EXPECT_GT(rail->mapTo(home(), QPoint(0, 0)).x(), home()->width() / 2);

    h.click("menu_language");
    h.key("", Qt::Key_Escape);
    h.settle();
    EXPECT_EQ(h.dialog<LanguageDialog>(), nullptr);
    EXPECT_EQ(h.prefs.getString("selectedLanguage"), "ur") << "closing without a choice changes nothing";
}

TEST_F(HomeScreenTest, SignOutAsksFirstAndReturnsToTheSignInScreen)
{
    LocalCloud cloud(h);
    cloud.signUp("owner@shop.in");
    LogCapture log;
    open();
    // The background sync started at open must finish first, so the count read below is the
    // store's state once that push is over.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return log.lines().contains("Background sync completed"); }));
    showTab("navBar_more");
    h.click("menu_logout");
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    // The question names what has not reached the cloud, if anything.
    EXPECT_TRUE(h.find<QLabel>("dialogMessage")->text().startsWith("Are you sure you want to logout?"));
    const WaitingWork waiting = PendingKinds::count(h.db());
    // The phrase naming waiting work appears in the question exactly when something waits.
    EXPECT_EQ(h.find<QLabel>("dialogMessage")->text().contains(AppLocalizationsOwn::english().waitingWork(waiting)),
              waiting.total() > 0);
    // PendingKinds and the store's pendingWorkTotal agree on whether any work waits.
    EXPECT_EQ(waiting.total() > 0, h.db().pendingWorkTotal() > 0);
    h.click("cancelButton");
    h.settle();
    EXPECT_EQ(h.top(), home());
    // Cancelling keeps the user signed in.
    EXPECT_TRUE(h.auth().getRealUserId().has_value());

    h.click("menu_logout");
    h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<LoginScreen*>(h.top()) != nullptr; }));
    // After sign-out the sign-in screen replaces the whole stack.
    EXPECT_EQ(h.navigator().depth(), 1) << "the whole stack replaced";
    EXPECT_FALSE(h.auth().getRealUserId().has_value());
    // Sign-out also empties the provider's business list.
    EXPECT_TRUE(h.scope().businessProvider().businesses().isEmpty());
}

TEST_F(HomeScreenTest, AFailingSignOutSaysWhyAndStaysSignedIn)
{
    HomeScreen* screen = open(); // no cloud client: the sign-out fails
    showTab("navBar_more");
    h.click("menu_logout");
    h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    // The error is passed to the user in the snack's text.
    EXPECT_EQ(h.snack(), "Error: [no-app] The cloud client is not initialised.");
    EXPECT_EQ(h.top(), screen);
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Sharma General Store") << "still signed in to the business";
    EXPECT_FALSE(h.scope().businessProvider().businesses().isEmpty());
}

TEST_F(HomeScreenTest, ARecentBillOpensItsReceiptPreviewOtherRowsNothing)
{
    HomeScreen* screen = open(ScreenHarness::kTablet);
    clickRow(1); // the sale return
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<PdfPreviewScreen*>(h.top()) != nullptr; }));
    auto* preview = qobject_cast<PdfPreviewScreen*>(h.top());
    // The preview's title is built from the bill's number.
    EXPECT_EQ(preview->title(), "Receipt_SH/2526/1.pdf");
    // The PDF is loaded asynchronously, so its status is waited for before any page text is read.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return preview->document()->status() == QPdfDocument::Status::Ready; }));
    // The first page of the return's receipt carries the CREDIT NOTE heading.
    EXPECT_TRUE(preview->document()->getAllText(0).text().contains("CREDIT NOTE"));
    back();
    EXPECT_EQ(h.top(), screen);

    h.click("chip_expense_income");
    // The expense and income list holds four rows; its first row is a received payment.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QListView>("recentList")->model()->rowCount() == 4; }));
    clickRow(0);
    h.settle();
    EXPECT_EQ(h.top(), screen) << "a received payment opens nothing";
}

// The receipt is built beside the event loop: while every worker is held the dashboard shows it
// is preparing and no preview opens; once a worker is free the preview opens and the mark goes.
TEST_F(HomeScreenTest, ARecentBillsReceiptIsBuiltBesideTheEventLoopWhileTheDashboardShowsIt)
{
    HomeScreen* screen = open(ScreenHarness::kTablet);
    // The mark showing that a receipt is being prepared exists from the start and is hidden.
    auto* preparing = h.find<QWidget>("receiptPreparing");
    ASSERT_NE(preparing, nullptr);
    EXPECT_FALSE(preparing->isVisible());
    // While this object holds the workers, the receipt work cannot run; release() lets it go on.
    HeldWorkers workers;
    clickRow(1);
    // Not waiting for rest: the held workers keep the application busy on purpose.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.scope().storeReader().readsUnanswered() == 0; }));
    ASSERT_TRUE(TestEnv::runQueued());
    // While the work is held, the mark shows and the home screen stays on top.
    EXPECT_TRUE(preparing->isVisible());
    EXPECT_EQ(h.top(), screen) << "the document was built on the event loop";
    workers.release();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<PdfPreviewScreen*>(h.top()) != nullptr; }));
    EXPECT_EQ(qobject_cast<PdfPreviewScreen*>(h.top())->title(), "Receipt_SH/2526/1.pdf");
    // isVisibleTo checks the mark against the home screen itself, now below the preview: it must
    // be hidden, not just covered.
    EXPECT_FALSE(preparing->isVisibleTo(screen));
}

TEST_F(HomeScreenTest, PartiesAndItemsTabsAreBuiltAfreshEachTimeTheyAreShownAgain)
{
    HomeScreen* screen = open();
    showTab("navBar_parties");
    auto* parties = qobject_cast<PartyListScreen*>(screen->tabBody(HomeController::PartiesTab));
    ASSERT_NE(parties, nullptr);
    EXPECT_TRUE(parties->isVisible());
    // A QPointer turns null when its widget is destroyed, which shows below whether the first
    // parties screen was deleted.
    QPointer<QWidget> first = parties;
    showTab("navBar_parties"); // the tab already shown: kept
    EXPECT_EQ(screen->tabBody(HomeController::PartiesTab), first.data());
    showTab("navBar_inventory");
    auto* items = qobject_cast<ItemListScreen*>(screen->tabBody(HomeController::ItemsTab));
    ASSERT_NE(items, nullptr);
    // Returning to parties from another tab builds a new parties screen; settling lets the old
    // one's deletion run.
    showTab("navBar_parties");
    h.settle();
    EXPECT_TRUE(first.isNull()) << "the earlier parties screen is gone";
    EXPECT_NE(screen->tabBody(HomeController::PartiesTab), nullptr);
    showTab("navBar_dashboard");
    // The dashboard tab shows again within the same home screen.
    EXPECT_TRUE(h.find<DashboardTab>("dashboardTab")->isVisible());
    EXPECT_EQ(h.top(), screen);
}

TEST_F(HomeScreenTest, EndingTheActingAsAnotherAccountGivesAFreshHomeScreenOfTheOwnAccount)
{
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("root@quillora.in");
    // The harness's own account is the signed-up one, whose business "own-1" sits in the cloud,
    // ready to be restored.
    h.account.userId = owner;
    cloud.putBusiness(owner, "own-1", "Own Shop");
    cloud.actAs(owner, "acting-as-account");
    HomeScreen* before = open();
    // With every bill and change marked as sent, ending the acting has nothing to push and asks
    // nothing.
    h.db().database().execute("UPDATE transactions SET is_synced = 1"); // every bill is in the cloud
    h.db().database().execute("DELETE FROM sync_changes"); // and every record
    showTab("navBar_more");
    bool spinnerShown = false;
    QString said;
    // restoreStarted is caught to look at the busy dialog while the restore is running; by the
    // time the test checks again, the home screen has been replaced and the dialog closed.
    QObject::connect(&before->moreController(), &MoreController::restoreStarted, [&] {
        BusyDialog* busy = h.dialog<BusyDialog>();
        spinnerShown = busy != nullptr;
        if (busy) said = busy->findChild<QLabel*>("busyText")->text();
    });
    h.click("impersonationCard");
    EXPECT_TRUE(spinnerShown);
    EXPECT_EQ(said, "Restoring your workspace...") << "the wait says what it is for";
    // A different HomeScreen on top means the home screen was rebuilt for the own account.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return home() && home() != before; }));
    h.settle();
    EXPECT_EQ(h.dialog<BusyDialog>(), nullptr);
    // The new home screen is alone on the stack.
    EXPECT_EQ(h.navigator().depth(), 1);
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Own Shop");
    showTab("navBar_more");
    EXPECT_FALSE(h.find<QPushButton>("impersonationCard")->isVisible());
}

TEST_F(HomeScreenTest, AFailedRestoreClosesTheSpinnerAndSaysWhy)
{
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("root@quillora.in");
    cloud.actAs(owner, "acting-as-account");
    cloud.backend->signOut({}); // the own account's session is gone: its restore cannot start
    HomeScreen* screen = open();
    h.db().database().execute("UPDATE transactions SET is_synced = 1"); // nothing left to push
    h.db().database().execute("DELETE FROM sync_changes");
    showTab("navBar_more");
    h.click("impersonationCard");
    // The restore's error reaches the user through the snack.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == "Failed to restore account: User not logged in"; }));
    h.settle();
    // On failure the busy dialog is closed and the old home screen stays.
    EXPECT_EQ(h.dialog<BusyDialog>(), nullptr);
    EXPECT_EQ(h.top(), screen);
}

TEST_F(HomeScreenTest, TheFirstFrameStartsOneBackgroundPushAndRefreshesStartNone)
{
    LogCapture log;
    open();
    // Exactly one background sync completes after the first frame.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return log.lines().count("Background sync completed") == 1; }));
    h.click("chip_purchase");
    h.click("chip_sale");
    // A push asked for now ends after any the clicks had started: the embedded cloud answers each
    // step in turn.
    TestEnv::await(h.scope().syncService().syncAllUpImmediate());
    h.settle();
    // Refreshing lists by choosing chips started no further background sync.
    EXPECT_EQ(log.lines().count("Background sync completed"), 1);
}

// Switching business from the avatar: the dashboard's figures, its recent list and the pending
// badge are the new business's, and so is the list of the tab left open; switching back shows the
// first business's figures again.
TEST_F(HomeScreenTest, SwitchingBusinessReloadsTheFiguresTheBadgeAndTheOpenTab)
{
    addSecondBusiness();
    HomeScreen* screen = open();
    // One request, for biz-1, is resolved with three bills so the badge shows before the switch.
    ASSERT_EQ(fetches.calls.size(), 1);
    fetches.calls[0].resolve(HeldFetches::bills(3));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QLabel>("pendingInwardsBadge")->isVisible(); }));
    showTab("navBar_parties");
    auto* parties = qobject_cast<PartyListScreen*>(screen->tabBody(HomeController::PartiesTab));
    ASSERT_NE(parties, nullptr);
    // The first business has two parties.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return parties->list()->model()->rowCount() == 2; }));

    switchTo("Sharma Electronics");
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Sharma Electronics");
    EXPECT_FALSE(h.find<QLabel>("pendingInwardsBadge")->isVisible()) << "the other business's count is gone";
    // The tab body may be a new widget after the switch, so it is looked up on each poll; the wait
    // ends when it has loaded the second business's only customer.
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* shown = qobject_cast<PartyListScreen*>(screen->tabBody(HomeController::PartiesTab));
        return shown && !shown->controller().isLoading() && rowsOf(shown->list()) == QStringList{"Verma Hardware"};
    }));
    // The switch makes a second request, for biz-2.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return fetches.businessIds.size() == 2; }));
    EXPECT_EQ(fetches.businessIds.last(), "biz-2");
    // Resolving it with one bill makes the badge read "1".
    fetches.calls.last().resolve(HeldFetches::bills(1));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QLabel>("pendingInwardsBadge")->text() == "1"; }));

    showTab("navBar_dashboard");
    // A zero monthly figure is the sign that the dashboard reloaded for the second business.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cardAmount("card_monthlySales") == "₹0"; }));
    for (const char* card : {"card_totalSales", "card_totalPurchases", "card_monthlySales", "card_monthlyPurchases",
             "card_todayIn", "card_todayOut"})
        EXPECT_EQ(cardAmount(card), "₹0") << card;
    EXPECT_TRUE(h.find<QLabel>("recentEmpty")->isVisible());

    switchTo("Sharma General Store");
    // Switching back restores the first business's figures: 1788 monthly, 2188 in total, and four
    // recent rows.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return cardAmount("card_monthlySales") == "₹1788"; }));
    EXPECT_EQ(cardAmount("card_totalSales"), "₹2188");
    EXPECT_EQ(h.find<QListView>("recentList")->model()->rowCount(), 4);
}

// The store never moves a record between businesses: an item form opened on the first business's
// item and saved after a switch is refused, and the item stays where it was, as it was.
TEST_F(HomeScreenTest, AnEditStartedInAnotherBusinessIsRefusedNotMoved)
{
    QWidget* form = editSoapThenSwitch();
    ASSERT_NE(form, nullptr);
    // A new name is typed so that a save that did go through would show in the stored row.
    h.type("itemNameField", "Neem Soap Large");
    h.type("hsnCodeField", "3401");
    h.click("saveItemButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    EXPECT_TRUE(h.snack().contains("belongs to another business")) << h.snack().toStdString();
    EXPECT_EQ(h.top(), form) << "the form stays as the user left it";
    // The stored item keeps biz-1 and its old name, and no item was written under biz-2.
    const QVariantMap row = *h.db().database().queryFirst("SELECT business_id, name FROM items WHERE id = 'soap'");
    EXPECT_EQ(row.value("business_id").toString(), "biz-1");
    EXPECT_EQ(row.value("name").toString(), "Neem Soap");
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM items WHERE business_id = 'biz-2'").toInt(), 0);
}

// The program's own refusals read in the shop owner's language, not in English: the store's refusal
// of a record of another business in Urdu, the resting admin PIN in Hindi.
TEST_F(HomeScreenTest, OwnRefusalsReadInTheUsersLanguage)
{
    // The language is set before the form opens, so the store's refusal comes back in Urdu.
    h.setLanguage("ur");
    ASSERT_NE(editSoapThenSwitch(), nullptr);
    h.type("hsnCodeField", "3401");
    h.click("saveItemButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    EXPECT_TRUE(h.snack().contains(QString::fromUtf8("یہ ریکارڈ کسی دوسرے کاروبار کا ہے۔"))) << h.snack().toStdString();
    // No English part of the refusal is left in the snack.
    EXPECT_FALSE(h.snack().contains("another business")) << h.snack().toStdString();
    // The refused form is popped by hand before the PIN part.
    h.navigator().pop();
    h.settle();

    h.setLanguage("hi");
    h.settle();
    // Without a team role, the first click switches salesman mode on without a PIN; the second
    // opens the PIN dialog.
    h.click("salesmanModeButton");
    h.click("salesmanModeButton");
    ASSERT_NE(h.dialog<SalesmanPinDialog>(), nullptr);
    // Five wrong PINs in a row: the fifth starts the lock.
    for (int i = 0; i < 5; ++i) {
        h.type("adminPinField", "0000");
        h.click("pinVerifyButton");
    }
    // The lock message, with its 60 seconds, reads in Hindi.
    EXPECT_EQ(h.snack(), QString::fromUtf8("बहुत बार गलत PIN डाला गया। 60 सेकंड बाद फिर से कोशिश करें।"));
}

// Leaving salesman mode: five wrong PINs in a row refuse every PIN for a minute on the program's
// clock, the right one too; a wrong PIN in the middle of a count starts nothing new.
TEST_F(HomeScreenTest, FiveWrongPinsLockTheWayOutOfSalesmanModeForAMinute)
{
    open();
    h.click("salesmanModeButton");
    // The mode switches on at once, with no PIN asked.
    ASSERT_TRUE(h.prefs.getBool(AuthService::kSalesmanModeKey, false));
    h.click("salesmanModeButton");
    ASSERT_NE(h.dialog<SalesmanPinDialog>(), nullptr);
    // Four wrong PINs each give only "Incorrect PIN".
    for (int i = 0; i < 4; ++i) {
        h.type("adminPinField", "0000");
        h.click("pinVerifyButton");
        EXPECT_EQ(h.snack(), "Incorrect PIN") << i;
    }
    // The fifth wrong PIN starts the lock.
    h.type("adminPinField", "0000");
    h.click("pinVerifyButton");
    EXPECT_EQ(h.snack(), "Too many wrong PINs. Try again in 60 seconds.");
    // During the lock even the right PIN is refused and the mode stays.
    h.type("adminPinField", "8251");
    h.click("pinVerifyButton");
    EXPECT_EQ(h.snack(), "Too many wrong PINs. Try again in 60 seconds.");
    EXPECT_TRUE(h.prefs.getBool(AuthService::kSalesmanModeKey, false)) << "still in salesman mode";

    // The program's clock has not moved, so adding 60 seconds, from 10:30:00 to 10:31:00, reaches
    // the end of the lock and the right PIN is taken again.
    h.clock.at = h.clock.at.addSecs(60);
    h.type("adminPinField", "8251");
    h.click("pinVerifyButton");
    EXPECT_EQ(h.dialog<SalesmanPinDialog>(), nullptr);
    EXPECT_FALSE(h.prefs.getBool(AuthService::kSalesmanModeKey, true));
    EXPECT_EQ(h.find<QToolButton>("salesmanModeButton")->toolTip().section(QLatin1Char('\n'), 0, 0), "Admin Mode Active");
}

// Ending the acting as another account: that account's bills never pushed go up to its cloud tree
// before the device is wiped for the own account.
TEST_F(HomeScreenTest, EndingTheActingAsPushesTheBillsOfTheAccountActedAsFirst)
{
    LocalCloud cloud(h);
    const QString owner = cloud.signUp("root@quillora.in");
    // Unlike the failing-push test, the account gets the super administrator's rights, so the push
    // is accepted.
    cloud.makeSuperAdmin(owner);
    h.account.userId = owner;
    cloud.putBusiness(owner, "own-1", "Own Shop");
    cloud.actAs(owner, "acting-as-account");
    LogCapture log;
    HomeScreen* before = open();
    // The first background sync must finish, so the sale saved below is the only bill left
    // unpushed.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return log.lines().contains("Background sync completed"); }));
    // The device's business is the account acted as's, as the restore that began the acting left
    // it: the guard pushes each business to the account it belongs to.
    h.db().database().execute("UPDATE business_profile SET user_id = 'acting-as-account'");
    h.db().database().execute("UPDATE business_owners SET account_id = 'acting-as-account'");
    // A sale made since that push: only the end of the acting as can take it up.
    h.db().saveTransaction(ShopFixture::bill("s-late", TransactionType::sale, "cust-asha", 120,
                                             "2026-03-15T10:00:00.000", "SH/2526/9"), {});
    showTab("navBar_more");
    h.click("impersonationCard");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return home() && home() != before; }));
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr) << "nothing was at risk";
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Own Shop");
    CloudDocument late;
    // The late sale is read from its path under the account acted as.
    ASSERT_FALSE(cloud.backend->get("users/acting-as-account/businesses/biz-1/transactions/s-late", &late));
    EXPECT_TRUE(late.exists) << "pushed to the account acted as before the device was wiped";
}

// When that push fails, nothing is wiped until the user, told how many changes would be lost, says
// so twice: declining keeps the device acting as the other account with every bill; confirming
// both questions ends it.
TEST_F(HomeScreenTest, EndingTheActingAsWhenThePushFailsAsksBeforeLosingBills)
{
    LocalCloud cloud(h); // without the super administrator's rights: the push is refused
    const QString owner = cloud.signUp("root@quillora.in");
    h.account.userId = owner;
    cloud.putBusiness(owner, "own-1", "Own Shop");
    cloud.actAs(owner, "acting-as-account");
    HomeScreen* before = open();
    // The bill count and the title are recorded to check later that declining changed nothing.
    const int bills = h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt();
    const QString title = h.find<QLabel>("homeTitle")->text();
    showTab("navBar_more");
    h.click("impersonationCard");
    // The failed push asks a question instead of showing the busy dialog.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
    EXPECT_EQ(h.dialog<BusyDialog>(), nullptr);
    const int changes = h.db().pendingWorkTotal();
    EXPECT_GE(changes, bills) << "every bill, and the records they moved";
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Changes not uploaded");
    const WaitingWork work = PendingKinds::count(h.db());
    EXPECT_EQ(work.bills, h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE is_synced = 0").toInt())
        << "each bill once, the records they moved with it";
    // The message names the waiting work, then says that going on deletes it from the device.
    EXPECT_EQ(h.find<QLabel>("dialogMessage")->text(),
              AppLocalizationsOwn::english().waitingWork(work)
                  + " on this device are not in the cloud yet. Going on deletes them from this device for good. Try "
                    "again later, when the cloud can be reached, or delete them.");
    // Declining keeps the home screen, the acting, every bill, the active business and the title.
    h.click("cancelButton");
    h.settle();
    EXPECT_EQ(h.top(), before);
    EXPECT_EQ(h.auth().impersonatedUserId(), std::optional<QString>("acting-as-account"));
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt(), bills) << "nothing wiped";
    EXPECT_EQ(h.db().getActiveBusinessId(), std::optional<QString>("biz-1"));
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), title);

    h.click("impersonationCard");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<ConfirmDialog>() != nullptr; }));
    // The first dialog is kept so that the second question can be told apart from it.
    auto* first = h.dialog<ConfirmDialog>();
    h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* d = h.dialog<ConfirmDialog>();
        // The second question is a different dialog, waited for after the first is confirmed.
        return d != nullptr && d != first;
    }));
    // The second question asks again before deleting for good.
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Delete for good?");
    h.click("confirmButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return home() && home() != before; }));
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Own Shop");
    EXPECT_FALSE(h.auth().impersonatedUserId().has_value());
    // Confirming both questions ends the acting and deletes every bill from the device.
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt(), 0);
}
