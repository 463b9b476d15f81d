// A fresh install walked the way a newcomer walks it, on the embedded cloud and at the program's
// own window size: the splash, a sign-up, the first business's set-up, the home screen. From there
// every place the home screen leads to (its dashboard actions, the More tab's entries, the reports
// hub's reports, the parties and items tabs, the screens those open) is opened by its own control
// and must be the screen built for it: another screen fails, naming the path and the screen it
// showed. The way back is each screen's own back button where it shows one.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <functional>

#include "cloud_world.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "features/auth/screens/auth_check.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/splash_screen.h"
#include "features/business/screens/business_setup_screen.h"
#include "features/home/screens/home_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "providers/business_provider.h"
#include "row_clicks.h"

namespace {

// What the user sees in front now: the newest open dialog, else the top screen.
QWidget* inFront(ScreenHarness& h)
{
    if (QDialog* dialog = h.dialog<QDialog>()) return dialog;
    return h.top();
}

QString nameOf(QWidget* w)
{
    if (!w) return QStringLiteral("nothing");
    return QString::fromLatin1(w->metaObject()->className());
}

// One step of a path: what the user does, and the screen (class name) it must bring to the front;
// none for a step that only changes what the current screen shows.
struct Step {
    QString action;
    std::function<void()> act;
    const char* screen = nullptr;
};

// A way from the home screen to a screen: the tab it starts on and its steps.
struct Path {
    QString name;
    const char* tab; // "dashboard", "parties", "inventory" or "more"
    QList<Step> steps;
};

class FreshInstall {
public:
    FreshInstall() : w(CloudWorld::withoutBusiness(ScreenHarness::kDesktop)) { }

    // Clicks the shown, enabled button of that name, once one shows (the name may also be used by a
    // screen that is built but not shown, such as a tab's body or a screen under the top one).
    void press(const QString& objectName) { w.h.click(objectName); }
    Step click(const char* control, const char* screen = nullptr)
    {
        return Step{QString::fromLatin1(control), [this, control] { press(QString::fromLatin1(control)); }, screen};
    }
    // Clicks the first row of the tab's list.
    template <typename ListScreen> Step firstRow(int tab, const char* screen)
    {
        return Step{QStringLiteral("first row"),
            [this, tab] {
                auto* list = qobject_cast<ListScreen*>(home()->tabBody(tab));
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(TestEnv::waitUntil([&] { return list->list()->model()->rowCount() > 0; }))
                    << "the tab lists the record the journey made";
                RowClicks::clickRow(list->list(), 0);
                w.h.settle();
            },
            screen};
    }

    HomeScreen* home() const { return qobject_cast<HomeScreen*>(w.h.top()); }

    void showTab(const char* tab)
    {
        const QString key = QString::fromLatin1(tab);
        press((w.h.find<QWidget>(QStringLiteral("navigationRail"))->isVisible() ? QStringLiteral("navRail_")
                                                                                  : QStringLiteral("navBar_"))
            + key);
        w.h.settle();
    }

    // Walks the path from the home screen, then comes back to it (every dialog closed, every
    // pushed screen left by its back button, or popped when it shows none).
    void walk(const Path& path)
    {
        SCOPED_TRACE(path.name.toStdString());
        ASSERT_NE(home(), nullptr) << "the walk starts on the home screen";
        showTab(path.tab);
        for (const Step& step : path.steps) {
            QWidget* before = inFront(w.h);
            step.act();
            if (::testing::Test::HasFatalFailure()) break;
            if (!step.screen) continue;
            const QString expected = QString::fromLatin1(step.screen);
            TestEnv::waitUntil([&] {
                QWidget* now = inFront(w.h);
                return now != before && nameOf(now) == expected;
            });
            QWidget* now = inFront(w.h);
            if (nameOf(now) != expected || now == before) {
                ADD_FAILURE() << path.name.toStdString() << ": '" << step.action.toStdString() << "' should open "
                              << expected.toStdString() << " but shows " << nameOf(now).toStdString();
                break;
            }
        }
        backHome();
    }

    void backHome()
    {
        for (int i = 0; i < 10 && (h().dialog<QDialog>() || h().navigator().depth() > 1); ++i) {
            if (QDialog* dialog = h().dialog<QDialog>()) {
                dialog->reject();
            } else {
                QWidget* top = h().navigator().top();
                auto* back = top->findChild<QAbstractButton*>(QStringLiteral("backButton"));
                if (back && back->isVisible()) {
                    QTest::mouseClick(back, Qt::LeftButton);
                    h().settle();
                    if (h().navigator().top() == top) {
                        ADD_FAILURE() << nameOf(top).toStdString() << ": its back button does not lead back";
                        h().navigator().pop();
                    }
                } else {
                    h().navigator().pop();
                }
            }
            h().settle();
        }
        ASSERT_TRUE(TestEnv::waitUntil([&] { return home() && !h().dialog<QDialog>(); }))
            << "back on the home screen, but " << nameOf(inFront(h())).toStdString() << " is in front";
    }

    ScreenHarness& h() { return w.h; }

    CloudWorld w;
};

} // namespace

TEST(FreshInstall, ANewcomerSignsUpSetsUpABusinessAndEveryPlaceTheHomeScreenOpensIsBuilt)
{
    FreshInstall j;
    ScreenHarness& h = j.h();

    // --- Splash, then the sign-in screen, as the program starts ----------------------------------
    h.window().show();
    h.navigator().replaceAllNamed("/");
    h.settle();
    ASSERT_NE(qobject_cast<SplashScreen*>(h.top()), nullptr) << "the program starts on the splash";
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* check = qobject_cast<AuthCheck*>(h.top());
        return check && qobject_cast<LoginScreen*>(check->content()) && check->content()->isVisible();
    })) << "a fresh device is asked to sign in; in front: " << nameOf(h.top()).toStdString();

    // --- Sign-up on the embedded cloud -------------------------------------------------------------
    h.click("switchModeButton");
    h.type("nameField", "Ravi Stores");
    h.type("emailField", "ravi@shop.in");
    h.type("passwordField", "secret-pass");
    h.click("submitButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<BusinessSetupScreen*>(h.top()) != nullptr; }))
        << "the sign-up leads to the first business's set-up; in front: " << nameOf(h.top()).toStdString()
        << ", snack: " << h.snack().toStdString();
    const std::optional<QString> uid = h.auth().getRealUserId();
    ASSERT_TRUE(uid.has_value());

    // --- The first business ----------------------------------------------------------------------
    auto* setup = qobject_cast<BusinessSetupScreen*>(h.top());
    EXPECT_FALSE(setup->controller().isAddingBusiness());
    EXPECT_EQ(setup->values().name, "Ravi Stores") << "the name given at sign-up";
    h.find<FormField>("addressField")->findChild<QPlainTextEdit*>()->setPlainText("4 Market Lane, Pune");
    h.type("phoneField", "9822012345");
    auto* state = h.find<FormField>("stateField")->findChild<QComboBox*>();
    state->setCurrentIndex(state->findText("Maharashtra"));
    h.type("gstinField", "27AAACR4837R1ZP");
    h.click("finishSetupButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return j.home() != nullptr; }))
        << "the set-up ends on the home screen; in front: " << nameOf(h.top()).toStdString()
        << ", snack: " << h.snack().toStdString();
    EXPECT_EQ(h.navigator().depth(), 1) << "the home screen alone";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return j.home()->controller().hasFigures(); }));
    EXPECT_EQ(h.find<QLabel>("homeTitle")->text(), "Ravi Stores");
    const std::optional<BusinessProfile>& business = h.scope().businessProvider().activeBusiness();
    ASSERT_TRUE(business.has_value());
    EXPECT_TRUE(business->isGstEnabled) << "so the hub shows its GST report";

    // A customer and a stock item, so the parties and items tabs have a row to open; the
    // installation names the account its super administrator, so the More tab shows that section.
    h.db().insertParty(Records::party("asha", "Asha Traders"));
    h.db().insertItem(Records::item("soap", "Soap", 100));
    h.settings.superAdminId = *uid;

    // --- Every place the home screen leads to ----------------------------------------------------
    using H = HomeController;
    const QList<Path> paths = {
        // The dashboard's actions.
        {"new bill", "dashboard", {j.click("chip_sale"), j.click("newBillButton", "CheckoutScreen")}},
        {"new bill, new party", "dashboard",
            {j.click("chip_sale"), j.click("newBillButton", "CheckoutScreen"),
                j.click("addPartyButton", "AddPartyScreen")}},
        {"new bill, new item", "dashboard",
            {j.click("chip_sale"), j.click("newBillButton", "CheckoutScreen"),
                j.click("newItemButton", "AddItemScreen")}},
        {"new purchase", "dashboard", {j.click("chip_purchase"), j.click("newBillButton", "CheckoutScreen")}},
        {"new purchase, new supplier", "dashboard",
            {j.click("chip_purchase"), j.click("newBillButton", "CheckoutScreen"),
                j.click("addPartyButton", "AddPartyScreen")}},
        {"sales return", "dashboard", {j.click("chip_sale"), j.click("returnsButton", "SelectTransactionScreen")}},
        {"sales return without a bill", "dashboard",
            {j.click("chip_sale"), j.click("returnsButton", "SelectTransactionScreen"),
                j.click("skipTaggingButton", "CheckoutScreen")}},
        {"purchase return", "dashboard",
            {j.click("chip_purchase"), j.click("returnsButton", "SelectTransactionScreen")}},
        {"add entry", "dashboard", {j.click("chip_expense_income"), j.click("addEntryButton", "LedgerScreen")}},
        {"monthly sales card", "dashboard", {j.click("card_monthlySales", "TransactionsListScreen")}},
        {"monthly purchases card", "dashboard", {j.click("card_monthlyPurchases", "TransactionsListScreen")}},
        {"today's money in card", "dashboard", {j.click("card_todayIn", "TransactionsListScreen")}},
        {"today's money out card", "dashboard", {j.click("card_todayOut", "TransactionsListScreen")}},
        {"business avatar", "dashboard", {j.click("businessAvatar", "BusinessListScreen")}},
        {"business list, new business", "dashboard",
            {j.click("businessAvatar", "BusinessListScreen"), j.click("addBusinessButton", "BusinessSetupScreen")}},

        // The More tab's entries.
        {"transaction history", "more", {j.click("menu_transactionHistory", "TransactionsListScreen")}},
        {"cashbook and ledger", "more", {j.click("menu_cashbookAndLedger", "LedgerScreen")}},
        {"profit and loss", "more", {j.click("menu_profitAndLossDashboard", "SalesReportScreen")}},
        {"reports hub", "more", {j.click("menu_financialReportsHub", "ReportsHubScreen")}},
        {"manage team", "more", {j.click("menu_manageTeam", "ManageTeamScreen")}},
        // The marketing studio (the marketing area's MarketingCornerScreen).
        {"marketing corner", "more", {j.click("menu_marketingCorner", "MarketingCornerScreen")}},
        {"switch businesses", "more", {j.click("menu_switchBusinesses", "BusinessListScreen")}},
        {"settings", "more", {j.click("menu_quilloraSettings", "BusinessProfileScreen")}},
        {"WhatsApp sync", "more", {j.click("menu_whatsAppSync", "WhatsAppSyncScreen")}},
        {"support", "more", {j.click("menu_supportFeedback", "SupportScreen")}},
        {"about", "more", {j.click("menu_aboutAppAndLegal", "AboutAppScreen")}},
        {"data import", "more", {j.click("menu_bulkDataImport", "DataImportScreen")}},
        {"global admin dashboard", "more", {j.click("menu_globalAdminDashboard", "SuperAdminDashboardScreen")}},

        // The parties and items tabs.
        {"new party", "parties", {j.click("newPartyButton", "PartyDialog")}},
        {"new item", "inventory", {j.click("newItemButton", "AddItemScreen")}},
    };
    // Each report of the hub that is a screen of its own (the others make a statement or open a
    // dialog over the hub).
    const QList<std::pair<const char*, const char*>> reports = {
        {"stockSummaryCard", "StockSummaryScreen"},
        {"analyticsCard", "AnalyticsDashboardScreen"},
        {"partySummaryCard", "PartySummaryReportScreen"},
        {"itemStockLedgerCard", "ItemLedgerReportScreen"},
        {"dueRemindersCard", "DueRemindersScreen"},
        {"gstSummaryCard", "GstReportScreen"},
        {"pendingInwardsCard", "PendingInwardsScreen"},
        {"auditLogsCard", "AuditLogsScreen"},
    };
    QList<Path> all = paths;
    for (const auto& [card, screen] : reports)
        all.append(Path{QStringLiteral("reports hub, ") + QLatin1String(card), "more",
            {j.click("menu_financialReportsHub", "ReportsHubScreen"), j.click(card, screen)}});

    for (const Path& path : std::as_const(all)) {
        j.walk(path);
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "stuck after " << path.name.toStdString();
    }

    // --- On a phone-sized window: the dashboard's section buttons, and a row of the parties and
    // items tabs opens its ledger page ---------------------------------------------------------
    h.window().resize(ScreenHarness::kPhone);
    h.settle();
    j.walk({"life-time section", "dashboard", {j.click("lifeTimeButton", "ReportsHubScreen")}});
    j.walk({"monthly section", "dashboard", {j.click("monthlyButton", "ReportsHubScreen")}});
    j.walk({"cash flow section", "dashboard", {j.click("cashBookButton", "TransactionsListScreen")}});
    j.walk({"party ledger", "parties", {j.firstRow<PartyListScreen>(H::PartiesTab, "PartyLedgerScreen")}});
    j.walk({"item ledger", "inventory", {j.firstRow<ItemListScreen>(H::ItemsTab, "ItemLedgerScreen")}});
}
