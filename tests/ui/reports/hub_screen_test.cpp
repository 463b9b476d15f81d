// The reports hub driven through its controls: its thirteen cards and their gating, where each
// card leads, the statements from a tap (PDF) and from the spreadsheet button (workbook), the
// party selector with its search and chips, the ageing dialog with its buckets, details and
// error, and a language change.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../../unit/report_screens/report_world.h"
#include "core/widgets/navigator.h"
#include "features/inventory/screens/pending_inwards_screen.h"
#include "core/widgets/state_view.h"
#include "features/reports/screens/aging_dialog.h"
#include "features/reports/screens/analytics_dashboard_screen.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/item_ledger_report_screen.h"
#include "features/reports/screens/party_selector_dialog.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/reports_hub_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/reports/widgets/report_card.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"

namespace {

using Card = ReportsHubController::Card;

// open() puts a plain host widget up, then pushes a new hub built on the harness scope, which
// holds the data ReportWorld seeds.
class HubScreenTest : public ::testing::Test {
protected:
    ReportsHubScreen* open()
    {
        h.show(new QWidget);
        auto* hub = new ReportsHubScreen(h.scope());
        h.push(hub);
        return hub;
    }

    ScreenHarness h;
    // Declared after h because it is built from it, and members initialise in declaration order.
    ReportWorld w{h};
};

// Titles of the visible cards in the controller's card order, so a comparison checks order as well
// as membership.
QStringList visibleTitles(ReportsHubScreen* hub)
{
    QStringList out;
    for (Card c : ReportsHubController::cards())
        if (hub->card(c)->isVisible()) out << hub->card(c)->title();
    return out;
}

} // namespace

// All thirteen cards in order, one subtitle, and the spreadsheet button on the three statements
// only; switching to a business with GST off hides the GST card on the already open hub, and
// switching back restores it.
TEST_F(HubScreenTest, ThirteenCardsInOrderAndTheGstCardComesAndGoesWithTheBusiness)
{
    ReportsHubScreen* hub = open();
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Financial Reports");
    const QStringList all = {"Store Ledger (Stock Summary)", "Visual Analytics Dashboard", "Inventory Aging Analysis", "Party Ledger",
                             "Party Summary", "Item Stock Ledger", "Due Reminders (FIFO)", "Trial Balance", "GST / Tax Summary",
                             "Profit & Loss", "Balance Sheet", "Pending B2B Inwards", "Security Audit Logs"};
    EXPECT_EQ(visibleTitles(hub), all);
    EXPECT_EQ(hub->card(Card::DueReminders)->subtitle(), "Track unpaid bills and pending dues by their due dates");
    // Only the three statements carry the spreadsheet button.
    for (Card c : ReportsHubController::cards())
        EXPECT_EQ(hub->card(c)->findChild<QToolButton*>() != nullptr,
                  c == Card::TrialBalance || c == Card::ProfitLoss || c == Card::BalanceSheet);

    // The second business is saved with is_gst_enabled 0 before the switch, so the provider can
    // find it.
    QVariantMap noGst = Records::business("biz-2", "Cash Only Store");
    noGst.insert("is_gst_enabled", 0);
    h.db().saveBusinessProfile(noGst);
    h.scope().businessProvider().switchBusiness("biz-2");
    h.settle();
    QStringList withoutGst = all;
    withoutGst.removeAll("GST / Tax Summary");
    EXPECT_EQ(visibleTitles(hub), withoutGst) << "twelve cards, without reopening";
    h.scope().businessProvider().switchBusiness("biz-1");
    h.settle();
    EXPECT_EQ(visibleTitles(hub).size(), 13);
}

TEST_F(HubScreenTest, SalesmanModeGreysTheAuditCardAndItsTapDoesNothing)
{
    // Set before the hub opens, so the mode is in place when the cards are built.
    h.prefs.setValue(AuthService::kSalesmanModeKey, true);
    ReportsHubScreen* hub = open();
    ReportCard* audit = hub->card(Card::AuditLogs);
    EXPECT_TRUE(audit->isVisible());
    EXPECT_FALSE(audit->isEnabled());
    // A click on a disabled widget is not delivered to it, so the hub must still be on top.
    QTest::mouseClick(audit, Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.top(), hub);
    // Other cards still work in this mode.
    h.click("pendingInwardsCard");
    EXPECT_NE(qobject_cast<PendingInwardsScreen*>(h.top()), nullptr);
}

// Each card in the table is tapped, the pushed screen is checked by type, and the navigator pops
// back; the item ledger must open with no item chosen.
TEST_F(HubScreenTest, EachReportCardOpensItsScreen)
{
    ReportsHubScreen* hub = open();
    const QList<std::pair<const char*, std::function<bool(QWidget*)>>> table = {
        {"stockSummaryCard", [](QWidget* w) { return qobject_cast<StockSummaryScreen*>(w) != nullptr; }},
        {"analyticsCard", [](QWidget* w) { return qobject_cast<AnalyticsDashboardScreen*>(w) != nullptr; }},
        {"partySummaryCard", [](QWidget* w) { return qobject_cast<PartySummaryReportScreen*>(w) != nullptr; }},
        {"itemStockLedgerCard",
         [](QWidget* w) {
             auto* s = qobject_cast<ItemLedgerReportScreen*>(w);
             return s && !s->controller().selected();
         }},
        {"dueRemindersCard", [](QWidget* w) { return qobject_cast<DueRemindersScreen*>(w) != nullptr; }},
        {"gstSummaryCard", [](QWidget* w) { return qobject_cast<GstReportScreen*>(w) != nullptr; }},
        {"auditLogsCard", [](QWidget* w) { return qobject_cast<AuditLogsScreen*>(w) != nullptr; }},
    };
    for (const auto& [card, isExpected] : table) {
        h.click(card);
        EXPECT_TRUE(isExpected(h.top())) << card;
        h.navigator().pop();
        h.settle();
        // ASSERT rather than EXPECT: if a screen stayed pushed, every later tap would land on the
        // wrong page.
        ASSERT_EQ(h.top(), hub);
    }
}

// A statement card's tap prints a PDF named after the statement; its spreadsheet button shares a
// workbook and prints nothing; when printing fails the snack shows "Export failed: " followed by
// the printer's message.
TEST_F(HubScreenTest, AStatementCardPrintsItsPdfAndItsButtonSharesItsWorkbook)
{
    open();
    h.click("profitLossCard");
    ReportWorld::until([&] { return h.printing.jobs.size() == 1; });
    EXPECT_EQ(h.printing.jobs[0].jobName, "Profit_Loss.pdf");
    h.click("balanceSheetCardWorkbook");
    ReportWorld::until([&] { return h.share.files.size() == 1; });
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Balance_Sheet.xlsx"});
    EXPECT_EQ(h.printing.jobs.size(), 1) << "the button does not also print";

    // The fake printer fails the next job with this message.
    h.printing.failWith = "No printer is set up";
    h.click("trialBalanceCard");
    ReportWorld::until([&] { return !h.snack().isEmpty(); });
    EXPECT_EQ(h.snack(), "Export failed: No printer is set up");
}

// Three parties; "ram" matches two (Shri Ram Traders and Ramesh Kumar, so the search ignores
// case), the suppliers chip narrows that to one, and "zzz" leaves only the empty-state label.
TEST_F(HubScreenTest, PartySelectorSearchesFiltersAndExportsTheChosenParty)
{
    w.party("p1", "Anand Stores");
    w.party("p2", "Shri Ram Traders", PartyType::supplier);
    w.party("p3", "Ramesh Kumar");
    open();
    h.click("partyLedgerCard");
    ReportWorld::until([&] { return h.dialog<PartySelectorDialog>() != nullptr; });
    auto* dialog = h.dialog<PartySelectorDialog>();
    EXPECT_EQ(h.find<QLabel>("partySelectorTitle")->text(), "Select Party Ledger");
    EXPECT_EQ(h.find<QPushButton>("closeButton")->text(), "CLOSE");
    EXPECT_TRUE(h.find<QPushButton>("chipAll")->isChecked());
    EXPECT_EQ(dialog->list()->model()->rowCount(), 3);

    h.type("partySearchField", "ram");
    EXPECT_EQ(dialog->list()->model()->rowCount(), 2);
    h.click("chipSuppliers");
    ASSERT_EQ(dialog->list()->model()->rowCount(), 1);
    EXPECT_EQ(dialog->controller().shownAt(0).name, "Shri Ram Traders");
    h.type("partySearchField", "zzz");
    EXPECT_TRUE(h.find<QLabel>("noPartiesFound")->isVisible());
    // Back to "ram" with the suppliers chip still on, so row 0 is Shri Ram Traders.
    h.type("partySearchField", "ram");

    // The green spreadsheet button of the row: the workbook, and the dialog closes.
    QListView* list = dialog->list();
    // workbookRect is derived from the row's rectangle as the delegate lays it out, so the click
    // lands on the button whatever width the row has.
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, PartyRowDelegate::workbookRect(row).center());
    h.settle();
    EXPECT_EQ(h.dialog<PartySelectorDialog>(), nullptr);
    ReportWorld::until([&] { return h.share.files.size() == 1; });
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Ledger_Shri Ram Traders.xlsx"});

    // A tap on the row itself: the PDF.
    h.click("partyLedgerCard");
    ReportWorld::until([&] { return h.dialog<PartySelectorDialog>() != nullptr; });
    list = h.dialog<PartySelectorDialog>()->list();
    // A freshly opened selector lists every party again, so row 0 is Anand Stores; a point 30, 20
    // from the row's corner stays clear of the spreadsheet button.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).topLeft() + QPoint(30, 20));
    ReportWorld::until([&] { return h.printing.jobs.size() == 1; });
    EXPECT_EQ(h.printing.jobs[0].jobName, "Ledger_Anand Stores.pdf");
}

// Three items: two sold once each, on different dates, and one never sold; each bucket is expected
// to hold one item, 1 of the 3 analysed, shown as 33.3%.
TEST_F(HubScreenTest, AgeingDialogShowsTheBucketsOpensTheirItemsAndShowsAFailure)
{
    w.party("c", "Walk-in");
    w.item("fresh", "Fresh Milk", 10);
    w.item("slow", "Candles", 10);
    w.item("never", "Umbrella", 4);
    w.bill({.id = "s1", .party = "c", .total = 50, .date = "2026-03-10T09:00:00.000", .lines = {{"fresh", 1}}});
    w.bill({.id = "s2", .party = "c", .total = 50, .date = "2026-02-03T09:00:00.000", .lines = {{"slow", 1}}});
    open();
    h.click("agingCard");
    auto* dialog = h.dialog<AgingDialog>();
    ASSERT_NE(dialog, nullptr);
    ReportWorld::until([&] { return dialog->state()->state() == StateView::State::Content; });
    for (auto b : AgingController::buckets()) EXPECT_EQ(dialog->row(b)->countText(), "1 items (33.3%)");
    EXPECT_EQ(dialog->row(AgingController::Bucket::Slow)->text(), "Slow (30-90d)");
    EXPECT_EQ(h.find<QLabel>("agingTotal")->text(), "Total Items analyzed: 3");

    // The dormant row opens a details dialog listing its items; the unsold item's dormancy reads
    // "Never".
    h.click("agingDormantRow");
    auto* details = h.dialog<AgingDetailsDialog>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(h.find<QLabel>("agingDetailsTitle")->text(), "Dormant Items");
    ASSERT_EQ(details->list()->model()->rowCount(), 1);
    EXPECT_EQ(AgingController::daysDormant(details->list()->model()->index(0, 0).data(RowListModel::RowRole).toMap()), "Never");
    // Closing the details must leave the ageing dialog open beneath it.
    QTest::mouseClick(details->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    h.settle();
    EXPECT_EQ(h.dialog<AgingDetailsDialog>(), nullptr);
    EXPECT_EQ(h.dialog<AgingDialog>(), dialog) << "closing the details leaves the ageing dialog";
    dialog->reject();
    h.settle();

    // With the items table broken, the reopened dialog must leave Loading for Error, and the error
    // text names the table.
    w.breakTable("items");
    h.click("agingCard");
    dialog = h.dialog<AgingDialog>();
    ReportWorld::until([&] { return dialog->state()->state() != StateView::State::Loading; });
    EXPECT_EQ(dialog->state()->state(), StateView::State::Error) << "an error, not a spinner that never ends";
    EXPECT_TRUE(h.find<QLabel>("stateErrorText")->text().contains("items"));
}

// After switching to Bengali the card title, the subtitle and the app bar show the catalogue's
// Bengali texts; switching back restores the English title.
TEST_F(HubScreenTest, ALanguageChangeRetranslatesTheCards)
{
    ReportsHubScreen* hub = open();
    // The catalogue has Bengali for a few of the hub's texts; the rest stay English there.
    h.setLanguage("bn");
    const AppLocalizations bn = AppLocalizations::lookupAppLocalizations(QLocale("bn"));
    EXPECT_EQ(hub->card(Card::BalanceSheet)->title(), bn.balanceSheet());
    // Without this, a catalogue entry that fell back to English would pass the equality above with
    // nothing retranslated.
    EXPECT_NE(bn.balanceSheet(), "Balance Sheet");
    EXPECT_EQ(hub->card(Card::Analytics)->subtitle(), bn.analyticsSubtitle());
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), bn.financialReports());
    h.setLanguage("en");
    EXPECT_EQ(hub->card(Card::BalanceSheet)->title(), "Balance Sheet");
}

// Run once per window size: each time the party selector, the ageing dialog and its details must
// fit the window less 24 pixels in each dimension, and on the tablet the selector keeps its 460 ×
// 560 size.
TEST(HubDialogs, StayInsideAPhoneSizedWindowAndKeepTheirSizeOnALargeOne)
{
    for (QSize size : {ScreenHarness::kPhone, ScreenHarness::kTablet}) {
        ScreenHarness h{HarnessOptions{size}};
        ReportWorld w{h};
        w.party("p1", "Anand Stores");
        w.item("never", "Umbrella", 4);
        h.show(new QWidget);
        h.push(new ReportsHubScreen(h.scope()));
        const QSize room = h.window().size() - QSize(24, 24);
        const auto inside = [&](QDialog* d) { return d->width() <= room.width() && d->height() <= room.height(); };

        h.click("partyLedgerCard");
        ReportWorld::until([&] { return h.dialog<PartySelectorDialog>() != nullptr; });
        auto* selector = h.dialog<PartySelectorDialog>();
        EXPECT_TRUE(inside(selector)) << size.width() << ": " << selector->width() << "x" << selector->height();
        if (size == ScreenHarness::kTablet) EXPECT_EQ(selector->size(), QSize(460, 560));
        selector->reject();
        h.settle();

        h.click("agingCard");
        auto* aging = h.dialog<AgingDialog>();
        ASSERT_NE(aging, nullptr);
        ReportWorld::until([&] { return aging->state()->state() == StateView::State::Content; });
        EXPECT_TRUE(inside(aging)) << size.width();
        // The ageing dialog is at least 380 wide unless the room is narrower; then, being also no
        // wider than the room, it must fill the room's width exactly.
        EXPECT_GE(aging->width(), std::min(380, room.width()));
        h.click("agingDormantRow");
        auto* details = h.dialog<AgingDetailsDialog>();
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(inside(details)) << size.width() << ": " << details->width() << "x" << details->height();
        // The details are rejected before the ageing dialog, the reverse of the order they opened
        // in.
        details->reject();
        aging->reject();
        h.settle();
    }
}
