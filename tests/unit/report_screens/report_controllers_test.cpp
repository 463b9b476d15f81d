// The rules of the report screens on a real store, with figures worked out by hand in the
// comments: stock summary, item stock ledger, party summary, due reminders, GST summary, the
// profit and loss dashboard and the charts. The fixed clock reads 15 March 2026, 10:30.
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "../../unit/reports/workbook_probe.h"
#include "core/widgets/row_list_model.h"
#include "features/reports/controllers/analytics_dashboard_controller.h"
#include "features/reports/controllers/due_reminders_controller.h"
#include "features/reports/controllers/gst_report_controller.h"
#include "features/reports/controllers/item_ledger_report_controller.h"
#include "features/reports/controllers/party_summary_report_controller.h"
#include "features/reports/controllers/report_text.h"
#include "features/reports/controllers/sales_report_controller.h"
#include "features/reports/controllers/stock_summary_controller.h"
#include "held_workers.h"
#include "report_world.h"
#include "services/party_balance_recalculation.h"
#include "services/pdf_temp_file.h"

namespace {

using T = TransactionType;

class ReportControllersTest : public ::testing::Test {
protected:
    // Waits through ReportWorld::until for the controller to stop loading, then requires an empty
    // error, so a read that ends in failure is reported here rather than passing unnoticed.
    template <typename C>
    void loaded(C& c)
    {
        ReportWorld::until([&] { return !c.isLoading(); });
        EXPECT_EQ(c.error(), "");
    }

    // Declared before `w` so it is constructed first: members are built in declaration order, and
    // `w` is given a reference to it.
    ScreenHarness h;
    ReportWorld w{h};
};

// Returns the first row whose `key` holds `name`. If no row matches, it records a non-fatal
// failure and returns an empty map, so the checks that follow fail on empty values instead of
// crashing.
QVariantMap rowNamed(const QList<QVariantMap>& rows, const char* key, const QString& name)
{
    for (const QVariantMap& r : rows)
        if (r.value(key).toString() == name) return r;
    ADD_FAILURE() << "no row " << name.toStdString();
    return {};
}

} // namespace

TEST(ReportTextTest, ShortestDecimalsRupeesAndDates)
{
    // Each value is paired with the text it must give. Whole numbers keep a ".0", negative zero
    // prints as "0.0", 1e15 and 0.0001 are written out in full, while 1e21 and 1e-7 switch to
    // exponent form.
    const std::pair<double, const char*> decimals[] = {{12, "12.0"}, {2.5, "2.5"}, {-5, "-5.0"}, {0, "0.0"},
                                                       {-0.0, "0.0"}, {1500, "1500.0"}, {0.1, "0.1"}, {1e21, "1e+21"},
                                                       {0.0001, "0.0001"}, {1e15, "1000000000000000.0"}, {1e-7, "1e-7"}};
    // Streaming the value labels any failing case with the number that produced it.
    for (const auto& [value, text] : decimals) EXPECT_EQ(ReportText::shortestDecimal(value), text) << value;
    // The minus sign goes after the rupee symbol, not before it.
    EXPECT_EQ(ReportText::rupees(-500), "₹-500.00");
    // An amount that rounds to zero shows no minus sign.
    EXPECT_EQ(ReportText::rupees(-0.001), "₹0.00");
    EXPECT_EQ(ReportText::dayMonthYear(QDate(2025, 3, 5)), "05 Mar 2025");
    // Both an empty QVariant and non-numeric text read as 0.
    EXPECT_EQ(ReportText::number(QVariant()), 0);
    EXPECT_EQ(ReportText::number("abc"), 0);
}

TEST_F(ReportControllersTest, StockSummaryOpeningInwardOutwardAndClosing)
{
    // A customer and a supplier, so both sales and purchases can be billed.
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    w.item("rice", "Basmati Rice", 0, "kg", "Grains");
    w.item("silk", "Silk Saree", 5, "pcs", "Fabric");
    w.item("poha", "Poha", 2, "kg", "RICE");
    // Oil is given no unit or category. The checks below read its unit as "pcs", and the search
    // test finds it under the category General.
    w.item("oil", "Oil", 2);
    // rice: bought 20, sold 15, 3 returned by the customer, 1 returned to the supplier.
    // Closing 0 + 20 - 15 + 3 - 1 = 7; inward 20 + 3 = 23; outward 15 + 1 = 16; opening 7 - 23 + 16 = 0.
    w.bill({.id = "p1", .type = T::purchase, .party = "s", .total = 200, .lines = {{"rice", 20}}});
    // The four rice bills run in this order: purchase, sale, sale return, purchase return. Each
    // one feeds the inward or outward figure worked out above.
    w.bill({.id = "s1", .type = T::sale, .party = "c", .total = 150, .lines = {{"rice", 15}}});
    w.bill({.id = "r1", .type = T::saleReturn, .party = "c", .total = 30, .lines = {{"rice", 3}}});
    w.bill({.id = "r2", .type = T::purchaseReturn, .party = "s", .total = 10, .lines = {{"rice", 1}}});
    // oil: 2 in stock, 5 sold: closing -3.
    w.bill({.id = "s2", .type = T::sale, .party = "c", .total = 50, .lines = {{"oil", 5}}});

    // Unlike the item ledger, this controller reports loading before `load()` is ever called.
    StockSummaryController c(h.scope());
    EXPECT_TRUE(c.isLoading()) << "loading at first";
    c.load();
    loaded(c);
    // Four items give four rows, including Silk Saree, which was never billed.
    ASSERT_EQ(c.rows().size(), 4);
    using Col = StockSummaryController::Column;
    const QVariantMap rice = rowNamed(c.rows(), "item_name", "Basmati Rice");
    const QStringList riceCells = {StockSummaryController::cellText(rice, Col::Opening), StockSummaryController::cellText(rice, Col::Inward),
                                   StockSummaryController::cellText(rice, Col::Outward), StockSummaryController::cellText(rice, Col::Closing)};
    // Quantities are shown with their unit, and whole numbers carry no decimals.
    EXPECT_EQ(riceCells, QStringList({"0 kg", "23 kg", "16 kg", "7 kg"}));
    const QVariantMap oil = rowNamed(c.rows(), "item_name", "Oil");
    // Oil closes at -3: 2 in stock less 5 sold. The negative figure is shown with its sign.
    EXPECT_EQ(StockSummaryController::cellText(oil, Col::Closing), "-3 pcs");
    // Opening is worked back from closing: -3 - 0 + 5 = 2.
    EXPECT_EQ(StockSummaryController::cellText(oil, Col::Opening), "2 pcs");
    const QVariantMap silk = rowNamed(c.rows(), "item_name", "Silk Saree");
    EXPECT_EQ(StockSummaryController::cellText(silk, Col::Opening), "5 pcs") << "never billed: opening = closing";
    // `quantity` gives the bare number behind a cell.
    EXPECT_EQ(StockSummaryController::quantity(silk, Col::Inward), 0);
    EXPECT_EQ(StockSummaryController::itemIdOf(silk), "silk");
    // `itemIdOf` reads the `item_id` key, even from a hand-built map with no other fields.
    EXPECT_EQ(StockSummaryController::itemIdOf({{"item_id", "x"}}), "x");

    // "ric" is in Basmati Rice, in the category Fabric and in the category RICE.
    c.setSearch("ric");
    // Rows stay in name order whatever the search, so the visible names come out sorted.
    QStringList shown;
    for (int i = 0; i < c.rows().size(); ++i)
        if (c.shows(i)) shown << c.rows().at(i).value("item_name").toString();
    EXPECT_EQ(shown, QStringList({"Basmati Rice", "Poha", "Silk Saree"}));
    // The visible count agrees with the number of rows for which `shows` is true.
    EXPECT_EQ(c.shownCount(), 3);
    c.setSearch("");
    EXPECT_EQ(c.shownCount(), 4);
}

// The search over name and category, case-insensitive and anywhere in either. A search typed while
// the rows are read is matched against the rows that arrive, and one standing when they are read
// again against the new rows; the count is always that of the rows shown.
TEST_F(ReportControllersTest, StockSummarySearchMatchesTheRowsAsTheyAreRead)
{
    w.item("rice", "Basmati Rice", 0, "kg", "Grains");
    w.item("silk", "Silk Saree", 5, "pcs", "Fabric");
    w.item("poha", "Poha", 2, "kg", "RICE");
    w.item("oil", "Oil", 2);
    StockSummaryController c(h.scope());
    // Besides collecting the visible names, this lambda checks on every call that `shownCount`
    // matches them. The search is streamed so a failure names it.
    const auto shown = [&] {
        QStringList names;
        for (int i = 0; i < c.rows().size(); ++i)
            if (c.shows(i)) names << c.rows().at(i).value("item_name").toString();
        EXPECT_EQ(c.shownCount(), names.size()) << c.search().toStdString();
        return names;
    };
    c.load();
    // The search is set before the first load finishes. The assertion below proves the read is
    // still under way, so the search really is matched against rows that arrive later.
    c.setSearch("RIC");
    ASSERT_TRUE(c.isLoading()) << "typed while the rows are read";
    loaded(c);
    EXPECT_EQ(shown(), QStringList({"Basmati Rice", "Poha", "Silk Saree"}));

    // Each search is paired with the names it must leave visible, in row order.
    const struct {
        QString search;
        QStringList listed;
    } cases[] = {
        {"saree", {"Silk Saree"}},
        {"rice", {"Basmati Rice", "Poha"}}, // by name, and by the category RICE
        {"GEN", {"Oil"}}, // the category General
        {" ", {"Basmati Rice", "Silk Saree"}}, // a blank is matched as typed
        {"zz", {}},
        {"", {"Basmati Rice", "Oil", "Poha", "Silk Saree"}},
    };
    // The cases run in sequence on the same controller, so each search replaces the one before it.
    for (const auto& k : cases) {
        c.setSearch(k.search);
        EXPECT_EQ(shown(), k.listed) << "'" << k.search.toStdString() << "'";
    }

    // The search is set first, and then a new item is added and the rows are read again. "Rice
    // Flour" must then be matched by the standing search.
    c.setSearch("rice");
    w.item("flour", "Rice Flour", 1, "kg", "Flour");
    c.load();
    loaded(c);
    EXPECT_EQ(shown(), QStringList({"Basmati Rice", "Poha", "Rice Flour"}));
}

TEST_F(ReportControllersTest, ItemLedgerOpensOnTheItemAskedForNewestFirstWithDirections)
{
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    // The last argument is the HSN code that `hsnText` reports.
    w.item("rice", "Rice", 12, "kg", "Grains", QString("1006"));
    w.item("salt", "Salt", 4);
    // One bill per day on rice, so the newest-first order of the ledger lines is fixed.
    w.bill({.id = "P-1", .type = T::purchase, .party = "s", .total = 200, .date = "2026-03-01T09:00:00.000", .lines = {{"rice", 20}}});
    w.bill({.id = "S-1", .type = T::sale, .party = "c", .total = 50, .date = "2026-03-02T09:00:00.000", .lines = {{"rice", 5}}});
    w.bill({.id = "SR-1", .type = T::saleReturn, .party = "c", .total = 25, .date = "2026-03-03T09:00:00.000", .lines = {{"rice", 2.5}}});
    w.bill({.id = "PR-1", .type = T::purchaseReturn, .party = "s", .total = 10, .date = "2026-03-04T09:00:00.000", .lines = {{"rice", 1}}});

    // The controller is handed the id of the item to open on.
    ItemLedgerReportController c(h.scope(), QString("rice"));
    // Nothing is read until `start()`.
    EXPECT_FALSE(c.isLoading()) << "not loading at first";
    c.start();
    // Waiting for the selection as well as for loading to end. The item list and the chosen item's
    // lines arrive separately.
    ReportWorld::until([&] { return c.selected().has_value() && !c.isLoading(); });
    EXPECT_EQ(c.selected()->id, "rice");
    // Rice is first in the drop-down because items are listed by name, ahead of Salt.
    EXPECT_EQ(c.selectedIndex(), 0);
    EXPECT_EQ(c.currentStockText(), "Current Stock: 28.5 kg"); // 12 + 20 - 5 + 2.5 - 1
    EXPECT_EQ(c.hsnText(), "HSN: 1006");
    QStringList lines;
    for (const QVariantMap& r : c.rows())
        lines << ItemLedgerReportController::title(r) + " " + ItemLedgerReportController::quantityText(r);
    // Newest first. Each title is the bill number with its type in capitals. Purchases and sale
    // returns carry a plus sign; sales and purchase returns carry a minus.
    EXPECT_EQ(lines, QStringList({"Bill #PR-1 (PURCHASERETURN) -1", "Bill #SR-1 (SALERETURN) +2.5", "Bill #S-1 (SALE) -5",
                                  "Bill #P-1 (PURCHASE) +20"}));
    // `date` gives the stored date text unchanged, here from the oldest line, which is last.
    EXPECT_EQ(ItemLedgerReportController::date(c.rows().last()), "2026-03-01T09:00:00.000");

    // Salt has no lines and no HSN code.
    c.choose(1);
    // Index 1 is Salt, but until its lines are read the previous choice is still reported.
    EXPECT_EQ(c.selected()->id, "rice") << "the choice changes only once its lines are read";
    ReportWorld::until([&] { return !c.isLoading(); });
    EXPECT_EQ(c.selected()->id, "salt");
    // An item with no bill lines has an empty ledger.
    EXPECT_TRUE(c.rows().isEmpty());
    // With no HSN code the text is empty, not a bare "HSN: ".
    EXPECT_EQ(c.hsnText(), "");
}

TEST_F(ReportControllersTest, ItemLedgerWithAnUnknownIdOrNoneChoosesNothingAndTheNewestChoiceWins)
{
    w.item("a", "Alpha", 1);
    w.item("b", "Beta", 1);
    ItemLedgerReportController unknown(h.scope(), QString("gone"));
    unknown.start();
    // Both items must be listed and loading over before the missing selection is judged.
    ReportWorld::until([&] { return unknown.items().size() == 2 && !unknown.isLoading(); });
    // Settling lets any work still queued finish, so a selection that arrived late would be seen.
    h.settle();
    EXPECT_FALSE(unknown.selected());
    // With nothing selected there is no stock line either.
    EXPECT_EQ(unknown.currentStockText(), "");

    // Opened with no item at all.
    ItemLedgerReportController c(h.scope(), std::nullopt);
    c.start();
    ReportWorld::until([&] { return c.items().size() == 2 && !c.isLoading(); });
    // Two choices in quick succession. The later one must be the one left selected, however their
    // reads finish.
    c.choose(0);
    c.choose(1);
    ReportWorld::until([&] { return !c.isLoading(); });
    h.settle();
    EXPECT_EQ(c.selected()->id, "b");
}

TEST_F(ReportControllersTest, ItemLedgerReadFailuresEndInAnErrorAndRetryReadsAgain)
{
    w.item("a", "Alpha", 1);
    h.db().database().execute("UPDATE items SET current_stock = 'lots' WHERE id = 'a'"); // Item::fromMap refuses it
    ItemLedgerReportController c(h.scope(), QString("a"));
    c.start();
    // The unreadable stock value makes the read fail, and the test waits for that failure.
    ReportWorld::until([&] { return !c.error().isEmpty(); });
    // A failure also ends loading.
    EXPECT_FALSE(c.isLoading());
    h.db().database().execute("UPDATE items SET current_stock = 3 WHERE id = 'a'");
    // The value in the store is mended first, so the retried read succeeds and clears the error.
    c.retry();
    ReportWorld::until([&] { return c.selected().has_value() && !c.isLoading(); });
    EXPECT_EQ(c.error(), "");
}

// Opened on any item, or choosing one, the drop-down's index is that item's, and the drop-down's
// rows are the items' names and ids in the order read.
TEST_F(ReportControllersTest, ItemLedgerKnowsTheIndexOfTheItemAskedForAndChosen)
{
    // The items are added out of name order, but the drop-down lists them by name.
    w.item("c", "Gamma", 1);
    w.item("a", "Alpha", 1);
    w.item("b", "Beta", 1);
    // The id opened on and the drop-down index it must land at. An unknown id gives -1 and no
    // selection.
    const std::pair<QString, int> asked[] = {{"a", 0}, {"b", 1}, {"c", 2}, {"gone", -1}};
    for (const auto& [id, index] : asked) {
        SCOPED_TRACE(id.toStdString());
        ItemLedgerReportController c(h.scope(), id);
        c.start();
        ReportWorld::until([&] { return c.items().size() == 3 && !c.isLoading(); });
        EXPECT_EQ(c.selectedIndex(), index);
        // An empty id stands for "nothing selected".
        EXPECT_EQ(c.selected() ? c.selected()->id : QString(), index < 0 ? QString() : id);
        QStringList rows;
        for (const QVariantMap& r : c.itemRows()) rows << r.value("name").toString() + "/" + r.value("id").toString();
        EXPECT_EQ(rows, QStringList({"Alpha/a", "Beta/b", "Gamma/c"}));
        // The choices jump around, not in sequence, so the index has to follow each choice rather
        // than merely step forward.
        for (int choice : {2, 0, 1}) {
            c.choose(choice);
            ReportWorld::until([&] { return !c.isLoading(); });
            EXPECT_EQ(c.selectedIndex(), choice);
            EXPECT_EQ(c.selected()->id, c.items().at(choice).id);
        }
    }
}

// The rows a report read are freed on the release pool when the screen closes or new rows replace
// them: a busy item's ledger (tens of thousands of lines) or a shop's open bills, freed on the UI
// thread, held it for up to a tenth of a second as the report closed. With the pool held, the rows
// given up must still be alive; they are freed once it lets go.
TEST_F(ReportControllersTest, TheRowsOfAReportAreFreedOffTheUiThreadWhenGivenUp)
{
    w.party("c", "Walk-in");
    w.item("rice", "Rice", 1000);
    w.item("salt", "Salt", 4);
    // 120 open bills with one rice line each. That gives rice a 120-line ledger and 120 due
    // reminders.
    for (int n = 1; n <= 120; ++n)
        w.bill({.id = QString::number(n), .party = "c", .total = 10, .pending = 10, .lines = {{"rice", 1}}});

    struct Case {
        const char* name;
        // Reads the report and gives up its rows, holding the pool first; `witness` shares a text
        // with the last row read.
        std::function<void(QString& witness, const std::function<void()>& holdThePool)> run;
    };
    // `closes` picks how the rows are given up: either by destroying the controller or by choosing
    // Salt, whose empty ledger replaces the rice lines.
    const auto itemLedger = [&](bool closes) {
        return [this, closes](QString& witness, const std::function<void()>& held) {
            auto c = std::make_unique<ItemLedgerReportController>(h.scope(), QString("rice"));
            c->start();
            ReportWorld::until([&] { return c->selected().has_value() && !c->isLoading(); });
            ASSERT_EQ(c->rows().size(), 120);
            // The witness shares its text with the last row. As long as that row is alive, the
            // witness is not detached.
            witness = c->rows().last().value("bill_number").toString();
            // The pool is held only after the rows are in, just before they are given up.
            held();
            if (closes) {
                c.reset();
            } else {
                c->choose(1);
                ReportWorld::until([&] { return !c->isLoading() && c->selected()->id == "salt"; });
            }
        };
    };
    // The same steps for the due reminders. Here a second load stands in for choosing another
    // item.
    const auto dueReminders = [&](bool closes) {
        return [this, closes](QString& witness, const std::function<void()>& held) {
            auto c = std::make_unique<DueRemindersController>(h.scope());
            c->load();
            loaded(*c);
            ASSERT_EQ(c->rows().size(), 120);
            witness = c->rows().last().billNumber;
            held();
            if (closes) {
                c.reset();
            } else {
                // Reading again replaces the 120 reminders with a fresh set of rows.
                c->load();
                loaded(*c);
            }
        };
    };
    const Case cases[] = {
        {"the item ledger closes", itemLedger(true)},
        {"another item is chosen", itemLedger(false)},
        {"the due reminders close", dueReminders(true)},
        {"the due reminders are read again", dueReminders(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString witness;
        {
            std::unique_ptr<HeldWorkers> workers;
            // `workers` keeps the release pool held until the end of this block.
            c.run(witness, [&] { workers = std::make_unique<HeldWorkers>(row_release_detail::pool()); });
            ASSERT_FALSE(witness.isEmpty());
            // Processing events lets anything queued on the UI thread run. The rows must still be
            // alive afterwards, because only the held pool may free them.
            QCoreApplication::processEvents();
            EXPECT_FALSE(witness.isDetached()) << "the rows given up were freed where they were given up";
        }
        // Once the block ends and `workers` lets go of the pool, the last reference to the text is
        // dropped, and the witness alone owns it.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return witness.isDetached(); })) << "the rows are freed in the end";
    }
}

TEST_F(ReportControllersTest, PartySummaryBalancesTheirWordsAndTheRecalculation)
{
    // The supplier opens at -500, which must read as payable.
    w.party("sup", "Bharat Wholesale", PartyType::supplier, -500);
    w.party("cus", "Meena", PartyType::customer);
    w.party("zer", "Zero Balance");
    w.item("soap", "Soap", 100);
    // Meena: sale 1000 fully returned, then a sale of 1250 and 250 received: 1250 - 250 = 1000 receivable.
    w.bill({.id = "s1", .party = "cus", .total = 1000, .lines = {{"soap", 10}}});
    w.bill({.id = "r1", .type = T::saleReturn, .party = "cus", .total = 1000, .lines = {{"soap", 10}}});
    w.bill({.id = "s2", .party = "cus", .total = 1250, .lines = {{"soap", 5}}});
    w.payment("pay", "cus", 250, "in");
    // A stored balance gone wrong (an import wrote it by hand): the recalculation mends it.
    h.db().database().execute("UPDATE parties SET outstanding_balance = 999 WHERE id = 'zer'");

    PartySummaryReportController c(h.scope());
    c.load();
    loaded(c);
    const QVariantMap sup = rowNamed(c.rows(), "name", "Bharat Wholesale");
    // A negative balance is shown as a positive amount with the word Payable.
    EXPECT_EQ(c.balanceText(sup), "₹500.00 Payable");
    EXPECT_TRUE(PartySummaryReportController::isPayable(sup));
    // `figureText` keeps the sign of the raw figure.
    EXPECT_EQ(PartySummaryReportController::figureText(sup, "opening_balance"), "₹-500.00");
    EXPECT_FALSE(PartySummaryReportController::isCustomer(sup));
    const QVariantMap cus = rowNamed(c.rows(), "name", "Meena");
    EXPECT_EQ(c.balanceText(cus), "₹1000.00 Receivable");
    EXPECT_EQ(PartySummaryReportController::figureText(cus, "total_sales"), "₹1250.00");
    EXPECT_EQ(PartySummaryReportController::figureText(cus, "total_received"), "₹250.00");
    // Even before the recalculation, this party's row shows ₹0.00, although its stored balance is
    // 999. A zero balance reads as Receivable.
    EXPECT_EQ(c.balanceText(rowNamed(c.rows(), "name", "Zero Balance")), "₹0.00 Receivable");
    EXPECT_FALSE(PartySummaryReportController::isPayable({{"outstanding_balance", -0.001}})) << "under half a paisa is no debt";

    // An upper-case search finds Meena.
    c.setSearch("MEE");
    EXPECT_TRUE(c.shows(int(c.rows().indexOf(cus))));
    EXPECT_FALSE(c.shows(int(c.rows().indexOf(sup))));

    // Spying on the notice to see when it is sent relative to the list being read.
    QSignalSpy notice(&c, &ScreenController::notice);
    c.recalculate();
    // Recalculating puts the screen back into loading.
    EXPECT_TRUE(c.isLoading());
    EXPECT_EQ(notice.count(), 0) << "the notice waits for the list";
    ReportWorld::until([&] { return notice.count() == 1; });
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(notice.at(0).at(0).toString(), "All balances recalculated successfully!");
    // The recalculation writes the mended balance back to the store.
    EXPECT_EQ(h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = 'zer'").toDouble(), 0);
    EXPECT_EQ(c.search(), "MEE") << "the search stays";
}

// The search by name, case-insensitive and anywhere in it. A search typed while the parties are
// read is matched against those that arrive, and one standing through a recalculation against the
// parties read after it.
TEST_F(ReportControllersTest, PartySummarySearchMatchesThePartiesAsTheyAreRead)
{
    w.party("sup", "Bharat Wholesale", PartyType::supplier);
    w.party("cus", "Meena");
    w.party("ram", "Ramesh Kumar");
    PartySummaryReportController c(h.scope());
    const auto shown = [&] {
        QStringList names;
        for (int i = 0; i < c.rows().size(); ++i)
            if (c.shows(i)) names << c.rows().at(i).value("name").toString();
        return names;
    };
    c.load();
    // "ME" is typed during the read. It matches Meena and the "me" inside Ramesh.
    c.setSearch("ME");
    ASSERT_TRUE(c.isLoading()) << "typed while the parties are read";
    loaded(c);
    EXPECT_EQ(shown(), QStringList({"Meena", "Ramesh Kumar"}));

    const struct {
        QString search;
        QStringList listed;
    } cases[] = {
        {"kumar", {"Ramesh Kumar"}},
        {"SALE", {"Bharat Wholesale"}},
        {"h k", {"Ramesh Kumar"}},
        {"x", {}},
        {"", {"Bharat Wholesale", "Meena", "Ramesh Kumar"}},
    };
    for (const auto& k : cases) {
        c.setSearch(k.search);
        EXPECT_EQ(shown(), k.listed) << "'" << k.search.toStdString() << "'";
    }

    c.setSearch("me");
    // A party added after the last read. It can only appear if the recalculation reads the parties
    // again.
    w.party("new", "Sumeet");
    QSignalSpy notice(&c, &ScreenController::notice);
    c.recalculate();
    ReportWorld::until([&] { return notice.count() == 1; });
    EXPECT_EQ(shown(), QStringList({"Meena", "Ramesh Kumar", "Sumeet"}));
}

// Many wrong balances (a first recalculation on a large store) are written a slice per turn of
// the event loop, so no one write holds the loop; the controller stays loading from the click to
// the notice, and every balance ends right.
TEST_F(ReportControllersTest, PartySummaryWritesManyCorrectionsASliceAtATime)
{
    // Twice the per-turn slice plus one, so the corrections need at least three turns of the event
    // loop.
    const int parties = 2 * PartyBalanceRecalculation::kCorrectionsPerTurn + 1;
    for (int i = 0; i < parties; ++i) w.party(QStringLiteral("p%1").arg(i), QStringLiteral("Party %1").arg(i));
    // Every party's stored balance is wrong, so each one needs a correction.
    h.db().database().execute("UPDATE parties SET outstanding_balance = 7");
    const auto wrong = [&] { return h.db().database().scalar("SELECT COUNT(*) FROM parties WHERE outstanding_balance <> 0").toInt(); };

    PartySummaryReportController c(h.scope());
    c.load();
    loaded(c);
    QSignalSpy notice(&c, &ScreenController::notice);
    std::vector<int> wrongWhileLoading;
    bool idleBeforeNotice = false;
    // Flags any change in which the screen has stopped loading before the notice is sent.
    QObject::connect(&c, &ScreenController::changed, &c, [&] {
        if (notice.count() == 0 && !c.isLoading()) idleBeforeNotice = true;
    });
    // What the store holds at each turn of the event loop while the screen says it is working.
    QTimer everyTurn;
    // An interval of 0 fires once per turn of the event loop.
    everyTurn.setInterval(0);
    QObject::connect(&everyTurn, &QTimer::timeout, &c, [&] {
        // The store is sampled only while the recalculation is under way.
        if (notice.count() == 0 && c.isLoading()) wrongWhileLoading.push_back(wrong());
    });
    everyTurn.start();
    c.recalculate();
    ReportWorld::until([&] { return notice.count() == 1; });
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(idleBeforeNotice) << "the screen showed the old list between two slices";
    // A sample strictly between none and all wrong proves the writes were spread over more than
    // one turn.
    EXPECT_TRUE(std::any_of(wrongWhileLoading.begin(), wrongWhileLoading.end(), [&](int n) { return n > 0 && n < parties; }))
        << "all the balances were written in one turn";
}

TEST_F(ReportControllersTest, DueRemindersOverdueAgainstTheClockAndTheirTexts)
{
    w.party("c", "Anita");
    w.party("s", "Kisan Mills", PartyType::supplier);
    // Due today at 14:30, while the clock reads 10:30.
    w.bill({.id = "12", .party = "c", .total = 1500, .date = "2026-03-01T10:00:00.000", .pending = 1500, .due = "2026-03-15T14:30:00.000"});
    // Due at midnight on the 16th.
    w.bill({.id = "13", .type = T::purchase, .party = "s", .total = 800, .date = "2026-03-02T10:00:00.000", .pending = 800,
            .due = "2026-03-16T00:00:00.000"});
    // No due date is given.
    w.bill({.id = "14", .party = "c", .total = 99.5, .date = "2026-03-03T10:00:00.000", .pending = 99.5});
    // This bill has nothing pending, and it is left out of the reminders.
    w.bill({.id = "15", .party = "c", .total = 70, .date = "2026-03-04T10:00:00.000", .pending = 0}); // settled

    DueRemindersController c(h.scope());
    c.load();
    loaded(c);
    QStringList order;
    for (const DueReminder& r : c.rows()) order << r.billNumber;
    EXPECT_EQ(order, QStringList({"14", "12", "13"})) << "no due date first, then by due date";

    const DueReminder noDue = c.rows().at(0), today = c.rows().at(1), tomorrow = c.rows().at(2);
    // With no due date the bill date stands in. 3 March is before the 15th, so it is overdue.
    EXPECT_TRUE(c.isOverdue(noDue)) << "judged by its bill date";
    // The due line falls back to that same bill date.
    EXPECT_EQ(c.dueLine(noDue), "Due: 03 Mar 2026");
    EXPECT_FALSE(c.isOverdue(today)) << "due at 14:30, the clock says 10:30";
    EXPECT_FALSE(c.isOverdue(tomorrow));
    EXPECT_EQ(DueRemindersController::billLine(tomorrow), "Bill #13 • PURCHASE");
    EXPECT_FALSE(DueRemindersController::isSale(tomorrow));
    EXPECT_EQ(DueRemindersController::amountText(today), "₹1500.00");
    EXPECT_EQ(DueRemindersController::amountText(noDue), "₹99.50");
    EXPECT_EQ(c.partyName(today), "Anita");
    // A reminder with no party reads "Unknown Party".
    EXPECT_EQ(c.partyName({}), "Unknown Party");

    // Moving the clock changes the answer, because overdue is worked out afresh on each call.
    h.clock.at = QDateTime(QDate(2026, 3, 15), QTime(14, 31));
    EXPECT_TRUE(c.isOverdue(today)) << "decided again against the clock";
    h.clock.at = QDateTime(QDate(2026, 3, 16), QTime(0, 0, 1));
    EXPECT_TRUE(c.isOverdue(tomorrow)) << "a due date at midnight is overdue all that day";

    // A due date that cannot be read stands for the present moment and is overdue.
    DueReminder unreadable;
    unreadable.dueDate = "someday";
    unreadable.date = "2026-03-01T10:00:00.000";
    EXPECT_TRUE(c.isOverdue(unreadable));
    // The unreadable date shows as the clock's current day, 16 March, the time the clock was last
    // set to.
    EXPECT_EQ(c.dueLine(unreadable), "Due: 16 Mar 2026");
}

TEST_F(ReportControllersTest, GstPeriodIncludesTheWholeLastDayAndTheNetSidesWithTheTax)
{
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    // In April: a sale on the 1st at 00:00 and one late on the 30th; one on 1 May falls outside.
    w.bill({.id = "a", .party = "c", .total = 1180, .date = "2024-04-01T00:00:00.000", .tax = 180, .cgst = 90, .sgst = 90});
    w.bill({.id = "b", .party = "c", .total = 590, .date = "2024-04-30T18:45:00.000", .tax = 90, .igst = 90});
    w.bill({.id = "m", .party = "c", .total = 118, .date = "2024-05-01T00:00:00.000", .tax = 18, .cgst = 9, .sgst = 9});
    w.bill({.id = "p", .type = T::purchase, .party = "s", .total = 2360, .date = "2024-04-10T10:00:00.000", .tax = 360, .cgst = 180,
            .sgst = 180});

    GstReportController c(h.scope());
    // Nothing is held before the first load.
    EXPECT_FALSE(c.hasSummary());
    c.exportWorkbook(); // nothing held yet: nothing happens
    EXPECT_TRUE(h.share.files.isEmpty());
    c.load();
    loaded(c);
    // Before any period is set, every sale counts, including the one in May.
    EXPECT_EQ(c.figure("sales", "total_tax"), 288); // all time: 180 + 90 + 18
    // With no period there is no period line.
    EXPECT_EQ(c.periodText(), "");

    // Setting a period starts a new read, hence the wait that follows.
    c.setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
    // The end is taken to the last millisecond of the day, which is why the 18:45 bill falls
    // inside.
    EXPECT_EQ(c.endInstant(), QDateTime(QDate(2024, 4, 30), QTime(23, 59, 59, 999)));
    loaded(c);
    EXPECT_EQ(c.periodText(), "Period: 01 Apr 2024 - 30 Apr 2024");
    EXPECT_EQ(c.figure("sales", "taxable_value"), 1500); // (1180 - 180) + (590 - 90): the 18:45 bill counts
    EXPECT_EQ(c.figure("sales", "cgst"), 90);
    EXPECT_EQ(c.figure("sales", "igst"), 90);
    EXPECT_EQ(c.figure("sales", "total_tax"), 270);
    // Gross is the two April sales in full: 1180 + 590.
    EXPECT_EQ(c.grossAmount("sales"), 1770);
    // Input credit 360 > output tax 270: a negative net, excess credit.
    EXPECT_EQ(c.net(), -90);
    // Only a strictly negative net counts as excess credit.
    EXPECT_TRUE(c.isExcessCredit());

    c.setPeriod(QDate(2019, 6, 1), QDate(2031, 1, 1));
    // Days outside the picker's bounds are held to its first and last day.
    EXPECT_EQ(c.startDay(), GstReportController::kFirstDay) << "days outside the picker's bounds are held to them";
    EXPECT_EQ(c.endDay(), GstReportController::kLastDay);
    loaded(c);
    c.setPeriod(QDate(2024, 5, 2), QDate(2024, 5, 1));
    // The reversed period is refused, and the previous start stays.
    EXPECT_EQ(c.startDay(), GstReportController::kFirstDay) << "an end before the start is refused";
}

TEST_F(ReportControllersTest, GstWithNoBillsIsZeroPayableAndItsWorkbookReplacesOneFile)
{
    GstReportController c(h.scope());
    c.load();
    loaded(c);
    // With no bills, every purchase figure is 0.
    for (const char* key : {"taxable_value", "cgst", "sgst", "igst", "total_tax"}) EXPECT_EQ(c.figure("purchases", key), 0);
    EXPECT_EQ(c.net(), 0);
    // A net of exactly 0 is not excess credit.
    EXPECT_FALSE(c.isExcessCredit());

    c.exportWorkbook();
    // The workbook is written away from the event loop, so nothing is shared straight after the
    // call.
    EXPECT_TRUE(h.share.files.isEmpty()) << "written beside the event loop";
    ReportWorld::until([&] { return h.share.files.size() == 1; });
    // A second export is shared under the same path as the first, which is replaced.
    c.exportWorkbook();
    ReportWorld::until([&] { return h.share.files.size() == 2; });
    ASSERT_EQ(h.share.files.size(), 2);
    EXPECT_EQ(h.share.files[0].paths, h.share.files[1].paths) << "the same file, replaced";
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"GST_Report.xlsx"});
    EXPECT_EQ(h.share.files[0].text, "GST Summary Report");
    // The file is written under the private temporary folder.
    EXPECT_TRUE(h.share.files[0].paths.value(0).startsWith(PdfTempFile::privateFolder()));
    // The workbook is read back from the bytes of the second share.
    const WorkbookProbe book(h.share.files[1].contents.value(0));
    EXPECT_EQ(book.row(0), "GST SUMMARY REPORT");
    EXPECT_EQ(book.row(1), "") << "no period row without a period (the empty row follows the title)";
    EXPECT_EQ(book.row(2), "OUTWARD SUPPLIES (SALES)");
    // The file is left on disk for the app it was shared to.
    EXPECT_TRUE(QFile::exists(h.share.files[1].paths.value(0))) << "the file stays for the share target";

    QSignalSpy failed(&c, &ScreenController::failed);
    // A failure reported by the share target reaches the screen as `failed`, prefixed with "Export
    // failed: ".
    h.share.files[1].done(PlatformOutcome::failed("No app can open it"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "Export failed: No app can open it");
}

TEST_F(ReportControllersTest, ProfitAndLossFiguresAndTodaysCollections)
{
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    w.item("sugar", "Sugar", 100);
    w.item("tea", "Tea", 100);
    // One sale of two lines: 12 sugar and 3 tea.
    w.bill({.id = "s1", .party = "c", .total = 3000, .lines = {{"sugar", 12}, {"tea", 3}}});
    w.bill({.id = "s2", .party = "c", .total = 1000, .lines = {{"tea", 2}}});
    w.bill({.id = "r1", .type = T::saleReturn, .party = "c", .total = 500, .lines = {{"tea", 1}}});
    w.bill({.id = "p1", .type = T::purchase, .party = "s", .total = 2000, .lines = {{"sugar", 50}}});
    w.expense("e1", 300, "Wages & Labor");
    w.expense("e2", 200, "Rent");
    w.expense("inc", -400, "Other Income"); // income: in neither the expenses nor the profit
    w.payment("y1", "c", 700, "in", "Cash", "2026-03-15T09:00:00.000");
    w.payment("y2", "c", 450, "in", "UPI", "2026-03-15T10:00:00.000");
    w.payment("y3", "c", 999, "in", "UPI", "2026-03-14T18:00:00.000"); // yesterday

    SalesReportController c(h.scope());
    c.load();
    loaded(c);
    const SalesReportController::Figures& f = c.figures();
    EXPECT_EQ(f.sales, 3500);      // 3000 + 1000 - 500
    EXPECT_EQ(f.purchases, 2000);
    EXPECT_EQ(f.expenses, 500);    // 300 + 200
    EXPECT_EQ(f.netProfit, 1000);  // 3500 - 2000 - 500
    // Only today's payments count. The cash collected today is y1's 700.
    EXPECT_EQ(f.cashToday, 700);
    // UPI counts as online. Yesterday's 999 is left out.
    EXPECT_EQ(f.onlineToday, 450);
    EXPECT_FALSE(c.isLoss());
    ASSERT_EQ(f.topItems.size(), 2);
    // Top items are ordered by quantity sold, so Sugar's 12 comes first.
    EXPECT_EQ(SalesReportController::topItemName(f.topItems[0]), "Sugar");
    EXPECT_EQ(SalesReportController::topItemQuantity(f.topItems[0]), "12");
    // Tea's 5 is 3 + 2. The returned 1 is not taken off.
    EXPECT_EQ(SalesReportController::topItemQuantity(f.topItems[1]), "5") << "returns are not taken off";

    w.bill({.id = "p2", .type = T::purchase, .party = "s", .total = 5000, .lines = {{"tea", 10}}});
    c.load();
    loaded(c);
    // The new purchase gives 3500 - 7000 - 500 = -4000.
    EXPECT_EQ(c.figures().netProfit, -4000);
    EXPECT_TRUE(c.isLoss());
}

TEST_F(ReportControllersTest, ChartsPointsLabelsRingSharesAndBars)
{
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    // Each item is named after its id, and two are renamed below so that the bar labels get cut
    // short.
    for (const char* id : {"sugar", "rice", "oil", "dal", "salt"}) w.item(id, id, 100);
    h.db().database().execute("UPDATE items SET name = 'Sugar' WHERE id = 'sugar'");
    h.db().database().execute("UPDATE items SET name = 'Basmati Rice' WHERE id = 'rice'");
    // March 2026 (the present month, position 5): sales 12,500; February: purchases above sales.
    w.bill({.id = "m1", .party = "c", .total = 12500, .date = "2026-03-05T10:00:00.000", .lines = {{"rice", 7}, {"sugar", 3}}});
    w.bill({.id = "f1", .party = "c", .total = 1000, .date = "2026-02-10T10:00:00.000", .lines = {{"sugar", 1}}});
    w.bill({.id = "f2", .type = T::purchase, .party = "s", .total = 3000, .date = "2026-02-11T10:00:00.000", .lines = {{"oil", 1}}});
    w.expense("e", 500, "Rent", "2026-02-12T10:00:00.000");
    // Ageing on 15 March: rice, sugar active (March), oil slow? No: oil was billed on 11 Feb, 32 days: slow.
    // dal and salt never: dormant. Counts 2, 1, 2.

    AnalyticsDashboardController c(h.scope());
    c.load();
    loaded(c);
    // Six months, ending with the month the clock is in.
    EXPECT_EQ(c.monthLabels(), QStringList({"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    const QList<QPointF> sales = c.salesPoints(), profit = c.profitPoints();
    ASSERT_EQ(sales.size(), 6);
    // Chart values are in thousands: 12500 shows as 12.5.
    EXPECT_EQ(sales[5], QPointF(5, 12.5));
    EXPECT_EQ(sales[0], QPointF(0, 0));
    EXPECT_EQ(profit[4], QPointF(4, -2.5)); // (1000 - 3000 - 500) / 1000
    // Active, slow and dormant item counts, in that order.
    EXPECT_EQ((std::array<int, 3>{2, 1, 2}), c.agingCounts());
    // Each share is that bucket's count out of 5 items: 2 of 5 is 40%.
    EXPECT_EQ(c.agingShare(0), "40%");
    EXPECT_EQ(c.agingShare(1), "20%");
    EXPECT_EQ(c.agingShare(2), "40%");
    // Labels are the first five characters of each name. Bars are ordered by quantity sold.
    EXPECT_EQ(c.barLabels(), QStringList({"Basma", "Sugar"}));
    // Rice sold 7. Sugar sold 3 in March and 1 in February, 4 in all. The purchased oil has no
    // bar.
    EXPECT_EQ(c.barValues(), QList<double>({7, 4}));
    // Five characters as a reader counts them: ची, नी, the blank, म, सा; never a vowel sign torn off.
    EXPECT_EQ(AnalyticsDashboardController::shortName("चीनी मसाला"), "चीनी मसा");
    // A name of five characters or fewer is kept whole.
    EXPECT_EQ(AnalyticsDashboardController::shortName("Salt"), "Salt");
}

TEST_F(ReportControllersTest, ChartsOfAnEmptyBusinessAreFlatWithNoSharesAndNoBars)
{
    AnalyticsDashboardController c(h.scope());
    c.load();
    loaded(c);
    // All six months are labelled even when there is no data.
    EXPECT_EQ(c.monthLabels().size(), 6);
    for (const QPointF& p : c.salesPoints()) EXPECT_EQ(p.y(), 0);
    EXPECT_EQ(c.agingTotal(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.agingShare(i), "") << "never nan%";
    // With nothing sold there are no bars.
    EXPECT_TRUE(c.barValues().isEmpty());
}

TEST_F(ReportControllersTest, AReadThatFailsLeavesLoadingWithTheErrorForEveryReport)
{
    // Every report reads the transactions table, so breaking it makes each one fail.
    w.breakTable("transactions");
    StockSummaryController stock(h.scope());
    PartySummaryReportController parties(h.scope());
    DueRemindersController dues(h.scope());
    GstReportController gst(h.scope());
    SalesReportController sales(h.scope());
    AnalyticsDashboardController charts(h.scope());
    stock.load();
    parties.load();
    dues.load();
    gst.load();
    sales.load();
    charts.load();
    // All six controllers are handled through their shared ReportController base.
    const QList<ReportController*> all = {&stock, &parties, &dues, &gst, &sales, &charts};
    // Waits until every report has stopped loading.
    ReportWorld::until([&] {
        for (ReportController* c : all)
            if (c->isLoading()) return false;
        return true;
    });
    // Each report's error names the broken table.
    for (ReportController* c : all) EXPECT_TRUE(c->error().contains("transactions")) << c->error().toStdString();
}
