// The rules of the reports hub on a real store: which cards show and work (GST, salesman mode),
// where they lead, the party selector's search and chips, the ageing buckets, and the one-tap
// statements handed to the print dialog and the share sheet under their names, failures shown as
// "Export failed: " with the reason.
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "../../unit/reports/workbook_probe.h"
#include "features/reports/controllers/aging_controller.h"
#include "features/reports/controllers/party_selector_controller.h"
#include "features/reports/controllers/reports_hub_controller.h"
#include "features/reports/controllers/statement_export_controller.h"
#include "providers/business_provider.h"
#include "report_world.h"
#include "services/auth_service.h"

namespace {

using Card = ReportsHubController::Card;
using Format = StatementExportController::Format;
using Statement = StatementExportController::Statement;

// w is declared after h and built from it, so this member order must stay. Each test gets a fresh
// harness and world.
class HubTest : public ::testing::Test {
protected:
    ScreenHarness h;
    ReportWorld w{h};
};

// Lists the names of the parties the selector currently shows, in display order.
QStringList names(PartySelectorController& c)
{
    QStringList out;
    for (int i = 0; i < c.shownCount(); ++i) out << c.shownAt(i).name;
    return out;
}

} // namespace

TEST_F(HubTest, TheGstCardFollowsTheActiveBusinessAndNoBusinessShowsIt)
{
    ReportsHubController hub(h.scope());
    QSignalSpy changed(&hub, &ScreenController::changed);
    // A fatal assertion, because the GST check below depends on no business being active yet.
    ASSERT_FALSE(h.scope().businessProvider().activeBusiness()) << "no business loaded yet";
    // With no active business, the GST card is shown.
    EXPECT_TRUE(hub.isShown(Card::GstSummary));

    // A second business with GST turned off, saved directly to the store before switching to it.
    QVariantMap noGst = Records::business("biz-2", "Cash Only Store");
    noGst.insert("is_gst_enabled", 0);
    h.db().saveBusinessProfile(noGst);
    h.scope().businessProvider().switchBusiness("biz-2");
    EXPECT_FALSE(hub.isShown(Card::GstSummary));
    // Switching the business must notify the page at least once.
    EXPECT_GE(changed.count(), 1) << "the page hears the switch";
    int shown = 0;
    for (Card c : ReportsHubController::cards()) shown += hub.isShown(c) ? 1 : 0;
    // Of the 13 cards, all but the GST card remain shown.
    EXPECT_EQ(shown, 12);

    // Switching back to a GST business shows the card again.
    h.scope().businessProvider().switchBusiness("biz-1");
    EXPECT_TRUE(hub.isShown(Card::GstSummary));
}

TEST_F(HubTest, SalesmanModeDisablesOnlyTheAuditCardAndCountsAsOnUntilRead)
{
    ReportsHubController hub(h.scope());
    // Before start reads the preference, salesman mode counts as on, so the audit card starts
    // disabled.
    EXPECT_FALSE(hub.isEnabled(Card::AuditLogs)) << "before the flag is read";
    // start reads the salesman flag, which is unset here, so the audit card is enabled.
    hub.start();
    EXPECT_TRUE(hub.isEnabled(Card::AuditLogs));

    // The flag is set before a new controller is made, so that controller's start reads it.
    h.prefs.setValue(AuthService::kSalesmanModeKey, true);
    ReportsHubController salesman(h.scope());
    salesman.start();
    for (Card c : ReportsHubController::cards()) {
        // Salesman mode disables only the audit card; every card stays shown.
        EXPECT_EQ(salesman.isEnabled(c), c != Card::AuditLogs);
        EXPECT_TRUE(salesman.isShown(c));
    }
}

TEST_F(HubTest, CardsLeadToTheirScreens)
{
    // Eight cards name a screen route; the remaining five have an empty route.
    const QList<std::pair<Card, QString>> table = {
        {Card::StockSummary, "StockSummaryScreen"},     {Card::Analytics, "AnalyticsDashboardScreen"},
        {Card::PartySummary, "PartySummaryReportScreen"}, {Card::ItemStockLedger, "ItemLedgerReportScreen"},
        {Card::DueReminders, "DueRemindersScreen"},     {Card::GstSummary, "GstReportScreen"},
        {Card::PendingInwards, "PendingInwardsScreen"}, {Card::AuditLogs, "AuditLogsScreen"},
        {Card::Aging, ""},                              {Card::PartyLedger, ""},
        {Card::TrialBalance, ""},                       {Card::ProfitLoss, ""},
        {Card::BalanceSheet, ""}};
    for (const auto& [card, route] : table) EXPECT_EQ(ReportsHubController::routeOf(card), route);
    // The table above covers every card.
    EXPECT_EQ(ReportsHubController::cards().size(), 13);
}

TEST_F(HubTest, PartySelectorSearchesNamesAnywhereInAnyCaseAndFiltersByType)
{
    w.party("p1", "Anand Stores");
    w.party("p2", "Shri Ram Traders", PartyType::supplier);
    w.party("p3", "Ramesh Kumar");
    w.party("p4", "Vikram Agencies", PartyType::supplier);
    ReportsHubController hub(h.scope());
    PartySelectorController::Parties parties;
    // The parties arrive through a signal, so they are captured here and waited for below.
    QObject::connect(&hub, &ReportsHubController::partiesReady, [&](const PartySelectorController::Parties& p) { parties = p; });
    hub.loadParties();
    ReportWorld::until([&] { return !parties.parties.isEmpty(); });

    PartySelectorController c(h.scope(), parties);
    // Parties are listed by name, whatever order they were added in.
    EXPECT_EQ(names(c), QStringList({"Anand Stores", "Ramesh Kumar", "Shri Ram Traders", "Vikram Agencies"})) << "by name";
    // Search matches anywhere in the name, in any case: "ram" also finds Vikram, and "RAM T"
    // matches across the space. The filter keeps only that party type, an empty search lists every
    // party of the chosen type, and no match gives an empty list.
    const struct {
        QString search, filter;
        QStringList listed;
    } cases[] = {
        {"ram", "all", {"Ramesh Kumar", "Shri Ram Traders", "Vikram Agencies"}},
        {"RAM T", "all", {"Shri Ram Traders"}},
        {"ram", "supplier", {"Shri Ram Traders", "Vikram Agencies"}},
        {"ram", "customer", {"Ramesh Kumar"}},
        {"", "supplier", {"Shri Ram Traders", "Vikram Agencies"}},
        {"zzz", "all", {}},
    };
    for (const auto& k : cases) {
        // Both search and filter are set on every case, so nothing carries over from the case
        // before.
        c.setSearch(k.search);
        c.setFilter(k.filter);
        EXPECT_EQ(names(c), k.listed) << k.search.toStdString() << " / " << k.filter.toStdString();
    }
}

TEST_F(HubTest, AUnreadablePartyFailsTheSelectorWithItsReason)
{
    w.party("p1", "Anand Stores");
    // This SQL bypasses the model to store a party type that has no name, so reading the parties
    // must fail.
    h.db().database().execute("UPDATE parties SET party_type = 'wholesaler' WHERE id = 'p1'");
    ReportsHubController hub(h.scope());
    QSignalSpy ready(&hub, &ReportsHubController::partiesReady);
    QSignalSpy failed(&hub, &ScreenController::failed);
    hub.loadParties();
    ReportWorld::until([&] { return failed.count() == 1; });
    // The failure replaces the ready signal; it never comes alongside it.
    EXPECT_EQ(ready.count(), 0);
    // The failure carries a non-empty reason.
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
}

TEST_F(HubTest, AgeingBucketsCountAndShareWithoutDividingByZero)
{
    AgingController empty(h.scope());
    empty.load();
    ReportWorld::until([&] { return !empty.isLoading(); });
    // With no items, each bucket reads 0.0% rather than dividing by a zero total.
    for (auto b : AgingController::buckets()) EXPECT_EQ(empty.rowText(b), "0 items (0.0%)");
    EXPECT_EQ(empty.total(), 0);

    // Clock: 15 March 2026. Sold 5 days ago: active; 40 days ago: slow; never: dormant.
    w.party("c", "Walk-in");
    w.item("fresh", "Fresh Milk", 10);
    w.item("slow", "Candles", 10);
    w.item("never", "Umbrella", 4, "pcs");
    // 10 March is 5 days before the clock date, so this sale keeps its item active.
    w.bill({.id = "s1", .party = "c", .total = 50, .date = "2026-03-10T09:00:00.000", .lines = {{"fresh", 1}}});
    // 3 February is 40 days before 15 March (25 days to the end of February, then 15 into March),
    // which places the item in the slow bucket.
    w.bill({.id = "s2", .party = "c", .total = 50, .date = "2026-02-03T09:00:00.000", .lines = {{"slow", 1}}});
    AgingController c(h.scope());
    c.load();
    ReportWorld::until([&] { return !c.isLoading(); });
    EXPECT_EQ(c.error(), "");
    // One of the three items falls in each bucket, and 1 of 3 is shown as 33.3%.
    for (auto b : AgingController::buckets()) EXPECT_EQ(c.rowText(b), "1 items (33.3%)");
    EXPECT_EQ(c.total(), 3);
    const QVariantMap never = c.items(AgingController::Bucket::Dormant).value(0);
    EXPECT_EQ(AgingController::itemName(never), "Umbrella");
    // An item never sold shows "Never" in place of a day count.
    EXPECT_EQ(AgingController::daysDormant(never), "Never");
    // The whole stock of 4 is shown without decimals.
    EXPECT_EQ(AgingController::stockNumber(never), "4");
    EXPECT_EQ(AgingController::daysDormant(c.items(AgingController::Bucket::Slow).value(0)), "40");
    // An empty name shows as "Unknown Item".
    EXPECT_EQ(AgingController::itemName({{"name", ""}}), "Unknown Item");
}

TEST_F(HubTest, AFailedAgeingReadEndsWithItsErrorNotAnEndlessSpinner)
{
    w.breakTable("items");
    AgingController c(h.scope());
    c.load();
    ReportWorld::until([&] { return !c.isLoading(); });
    // The read stops loading and its error names the broken table.
    EXPECT_TRUE(c.error().contains("items")) << c.error().toStdString();
}

TEST_F(HubTest, StatementsGoToThePrintDialogAsPdfAndToTheShareSheetAsWorkbooks)
{
    w.party("c", "Walk-in");
    w.item("soap", "Soap", 100);
    w.bill({.id = "s1", .party = "c", .total = 1000, .lines = {{"soap", 10}}});
    StatementExportController exports(h.scope());
    QSignalSpy failed(&exports, &ScreenController::failed);
    const struct {
        Statement statement;
        QString pdf, workbook, sheet;
    } table[] = {{Statement::TrialBalance, "Trial_Balance.pdf", "Trial_Balance.xlsx", "Trial Balance"},
                 {Statement::ProfitLoss, "Profit_Loss.pdf", "Profit_Loss.xlsx", "P&L Statement"},
                 {Statement::BalanceSheet, "Balance_Sheet.pdf", "Balance_Sheet.xlsx", "Balance Sheet"}};
    for (const auto& k : table) {
        // Counts taken before each export, so the waits below look for exactly one new job or
        // file.
        const int jobs = h.printing.jobs.size(), shares = h.share.files.size();
        exports.exportStatement(k.statement, StatementExportController::formatOf("pdf"));
        ReportWorld::until([&] { return h.printing.jobs.size() == jobs + 1; });
        EXPECT_EQ(h.printing.jobs.last().jobName, k.pdf);
        // The job holds real PDF bytes.
        EXPECT_TRUE(h.printing.jobs.last().pdf.startsWith("%PDF"));
        // Any format other than "pdf" is the workbook.
        exports.exportStatement(k.statement, StatementExportController::formatOf("xls"));
        ReportWorld::until([&] { return h.share.files.size() == shares + 1; });
        // The workbook goes to the share sheet under the statement's file name, with one sheet
        // named for the statement.
        EXPECT_EQ(h.share.files.last().fileNames, QStringList{k.workbook});
        EXPECT_EQ(WorkbookProbe(h.share.files.last().contents.value(0)).sheets(), QStringList{k.sheet});
    }
    // No export in the loop failed.
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(HubTest, APartyStatementStartsFromItsOpeningBalance)
{
    w.party("c", "Shri Ram Traders", PartyType::customer, 500);
    w.party("z", "Zero Opening");
    StatementExportController exports(h.scope());
    Party shri;
    shri.id = "c";
    shri.name = "Shri Ram Traders";
    shri.openingBalance = 500;
    // The controller is given the party's opening balance of 500.
    exports.exportPartyLedger(shri, Format::Excel);
    ReportWorld::until([&] { return h.share.files.size() == 1; });
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Ledger_Shri Ram Traders.xlsx"});
    const WorkbookProbe book(h.share.files[0].contents.value(0));
    // Three heading rows plus the opening row.
    ASSERT_EQ(book.rows().size(), 4) << "the heading rows and the opening row";
    // The fourth row is the opening entry for 500.
    EXPECT_EQ(book.row(3), "Opening|OUT|Payment|500|0|500");

    Party zero;
    zero.id = "z";
    zero.name = "Zero Opening";
    exports.exportPartyLedger(zero, Format::Pdf);
    ReportWorld::until([&] { return h.printing.jobs.size() == 1; });
    EXPECT_EQ(h.printing.jobs[0].jobName, "Ledger_Zero Opening.pdf");
    exports.exportPartyLedger(zero, Format::Excel);
    ReportWorld::until([&] { return h.share.files.size() == 2; });
    // With a zero opening balance, only the three heading rows remain.
    EXPECT_EQ(WorkbookProbe(h.share.files[1].contents.value(0)).rows().size(), 3) << "no opening row for 0";
}

// A party's statement is the same export as the party ledger screen's: closing the hub while it is
// being made does not lose it, and the workbook handed to the share sheet is not taken away from
// under it once the sheet has answered.
TEST_F(HubTest, APartyStatementReachesThePrinterAfterTheHubHasClosedAndItsWorkbookStays)
{
    w.party("c", "Shri Ram Traders", PartyType::customer, 500);
    Party shri;
    shri.id = "c";
    shri.name = "Shri Ram Traders";
    shri.openingBalance = 500;
    // Held by unique_ptr so it can be destroyed while both exports are still running.
    auto exports = std::make_unique<StatementExportController>(h.scope());
    exports->exportPartyLedger(shri, Format::Pdf);
    exports->exportPartyLedger(shri, Format::Excel);
    exports.reset(); // the hub closed while both were being made
    // Both exports still arrive after the controller is gone.
    ReportWorld::until([&] { return h.printing.jobs.size() == 1 && h.share.files.size() == 1; });
    EXPECT_EQ(h.printing.jobs[0].jobName, "Ledger_Shri Ram Traders.pdf");
    EXPECT_TRUE(h.printing.jobs[0].pdf.startsWith("%PDF"));
    // A reference into the share list, used below after the sheet has answered.
    const FakeShare::Files& shared = h.share.files[0];
    EXPECT_EQ(shared.fileNames, QStringList{"Ledger_Shri Ram Traders.xlsx"});
    shared.done(PlatformOutcome::done()); // answering touches no controller
    // Answering the print job also runs with no controller alive.
    h.printing.jobs[0].done(PlatformOutcome::done());
    // Lets any queued work run before the file is checked.
    h.settle();
    QFile kept(shared.paths.value(0));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the shared workbook is still there";
    // The file at the shared path still holds the bytes that were handed to the sheet.
    EXPECT_EQ(kept.readAll(), shared.contents.value(0));
}

TEST_F(HubTest, AFailedExportSaysExportFailedWithTheReasonAndACancelSaysNothing)
{
    StatementExportController exports(h.scope());
    QSignalSpy failed(&exports, &ScreenController::failed);

    exports.exportStatement(Statement::ProfitLoss, Format::Pdf);
    ReportWorld::until([&] { return h.printing.jobs.size() == 1; });
    // A cancelled print is not reported as a failure.
    h.printing.jobs[0].done(PlatformOutcome::cancelled());
    h.settle();
    EXPECT_EQ(failed.count(), 0);
    // A failed answer for the same job reports its reason after the "Export failed: " prefix.
    h.printing.jobs[0].done(PlatformOutcome::failed("Printer offline"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "Export failed: Printer offline");

    // With no share service, a workbook export fails with a fixed reason.
    h.platform.share = nullptr;
    exports.exportStatement(Statement::BalanceSheet, Format::Excel);
    ReportWorld::until([&] { return failed.count() == 2; });
    EXPECT_EQ(failed.at(1).at(0).toString(), "Export failed: sharing is not available");

    // A broken expenses table fails the read that a statement needs, and the reason names the
    // table.
    w.breakTable("expenses");
    exports.exportStatement(Statement::TrialBalance, Format::Pdf);
    ReportWorld::until([&] { return failed.count() == 3; });
    EXPECT_TRUE(failed.at(2).at(0).toString().startsWith("Export failed: ")) << failed.at(2).at(0).toString().toStdString();
    EXPECT_TRUE(failed.at(2).at(0).toString().contains("expenses"));
    // The printer count is still the single job from the first export.
    EXPECT_EQ(h.printing.jobs.size(), 1) << "nothing reaches the printer after a failed read";
}
