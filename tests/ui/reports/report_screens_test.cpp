// The report screens driven through their controls on a small store: what each shows (texts,
// colours, order), searches, the empty, loading and error states, the item ledger reached from the
// stock summary, the expanding party cards and the recalculation, the GST period picker and
// export, the dashboard's cards, and the points and labels the charts are given.
#include <QAbstractButton>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QLineEdit>
#include <QListView>
#include <QPieSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <future>

#include <gtest/gtest.h>

#include "../../unit/report_screens/report_world.h"
#include "core/database/sqlite_connection.h"
#include "core/widgets/navigator.h"
#include "drawn_text.h"
#include "core/widgets/state_view.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "features/reports/screens/analytics_dashboard_screen.h"
#include "features/reports/screens/date_range_dialog.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/gst_report_screen.h"
#include "features/reports/screens/item_ledger_report_screen.h"
#include "features/reports/screens/party_summary_report_screen.h"
#include "features/reports/screens/sales_report_screen.h"
#include "features/reports/screens/stock_summary_screen.h"
#include "features/reports/widgets/report_palette.h"
#include "features/reports/widgets/stat_card.h"
#include "services/workbook_reader.h"

namespace {

using T = TransactionType;

// Fixture for driving report screens through their widgets. `h` owns the window, navigator,
// database and shared-file sink. `w` writes parties, items, bills and payments into that database.
// Tests seed through `w`, open a screen with `open`, and read widgets by object name through `h`.
class ReportScreensTest : public ::testing::Test {
protected:
    // Builds screen `S` on the harness scope with any extra constructor arguments, pushes it, and
    // returns it only after its first read has settled. Every screen opened this way must own a
    // StateView, because the wait reads that view's state.
    template <typename S, typename... A>
    S* open(A&&... args)
    {
        // A plain widget is shown first, so the screen is pushed over a page of its own rather
        // than straight onto the window.
        h.show(new QWidget);
        auto* screen = new S(h.scope(), std::forward<A>(args)...);
        h.push(screen);
        // The first read runs on the store reader, not inline in the constructor. Returning while
        // still Loading would leave later checks looking at an empty table. The wait ends on
        // Content, Empty or Error alike, so tests that expect a failed read can open through here
        // too.
        ReportWorld::until([&] { return state(screen)->state() != StateView::State::Loading; });
        return screen;
    }
    // findChild searches all descendants and returns nullptr when there is none. Tests rely on
    // each screen having exactly one StateView worth finding.
    static StateView* state(QWidget* screen) { return screen->findChild<StateView*>(); }
    // A missing label fails the test with its name in the message, but still returns an empty
    // string so the rest of the test runs and reports its own failures.
    QString text(const char* name) const
    {
        auto* label = h.find<QLabel>(name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }
    // Seeds a small store: rice starts at 0 kg, gets a purchase of 20 and a sale of 15, so it
    // closes at 5 kg and has two ledger rows. Silk starts at 5 pcs and never moves. Only rice
    // carries an HSN code, 1006, which lets tests check both the shown and the hidden HSN label.
    void seedStock()
    {
        w.party("c", "Walk-in");
        w.party("s", "Supplier", PartyType::supplier);
        w.item("rice", "Basmati Rice", 0, "kg", "Grains", QString("1006"));
        w.item("silk", "Silk Saree", 5, "pcs", "Fabric");
        // The purchase is dated the day before the sale, so the ledger rows have a fixed order and
        // stock never goes below zero.
        w.bill({.id = "P-1", .type = T::purchase, .party = "s", .total = 200, .date = "2026-03-01T09:00:00.000", .lines = {{"rice", 20}}});
        w.bill({.id = "S-1", .party = "c", .total = 150, .date = "2026-03-02T09:00:00.000", .lines = {{"rice", 15}}});
    }

    // Declared before `w` on purpose: members are built in declaration order, and `w` is
    // constructed from `h`.
    ScreenHarness h;
    ReportWorld w{h};
};

} // namespace

TEST_F(ReportScreensTest, StockSummaryTableSearchClearAndTheItemLedgerOfARow)
{
    seedStock();
    StockSummaryScreen* screen = open<StockSummaryScreen>();
    QAbstractItemModel* table = screen->table()->model();
    // One row per seeded item, with Basmati Rice in row 0, the row every later check on this table
    // reads.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->headerData(2, Qt::Horizontal).toString(), "Opening Stock");
    QStringList rice;
    // Columns 0 to 5 read as name, category, opening, inward, outward and closing. Rice gives 0 +
    // 20 − 15 = 5, each figure followed by the item's unit.
    for (int c = 0; c < 6; ++c) rice << table->index(0, c).data().toString();
    EXPECT_EQ(rice, QStringList({"Basmati Rice", "Grains", "0 kg", "20 kg", "15 kg", "5 kg"}));
    const QColor green = ReportPalette::color(ReportPalette::Hue::Green, false);
    // Inward above zero is drawn green. Silk's zero inward returns no ForegroundRole at all, so
    // the view falls back to its normal text colour rather than being given one explicitly.
    EXPECT_EQ(table->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), green) << "inward above 0";
    EXPECT_FALSE(table->index(1, 3).data(Qt::ForegroundRole).isValid()) << "0 inward in the text colour";
    // The closing figure, column 5, is bold.
    EXPECT_TRUE(table->index(0, 5).data(Qt::FontRole).value<QFont>().bold());

    // The clear button is hidden while the search box is empty and appears once something is
    // typed.
    auto* clear = h.find<QToolButton>("stockSearchFieldClear");
    EXPECT_FALSE(clear->isVisible());
    // "FAB" matches neither name, only the category "Fabric", so the search covers the category
    // column and ignores letter case.
    h.type("stockSearchField", "FAB");
    EXPECT_EQ(table->rowCount(), 1) << "Silk Saree by its category";
    EXPECT_TRUE(clear->isVisible());
    // A search that matches nothing gives the search-specific empty text. With no search the text
    // is "No data found" instead, as the business-without-items test checks.
    h.type("stockSearchField", "nothing like it");
    EXPECT_EQ(state(screen)->state(), StateView::State::Empty);
    EXPECT_EQ(text("stateEmptyText"), "No matching items found.");
    // Focus is put on the clear button first, so the check below proves that clearing hands focus
    // to the search box rather than leaving it on the button that was pressed.
    h.find<QToolButton>("stockSearchFieldClear")->setFocus(); // reached with Tab
    h.click("stockSearchFieldClear");
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_FALSE(clear->isVisible());
    EXPECT_TRUE(h.find<QLineEdit>("stockSearchField")->hasFocus()) << "the emptied box takes the keyboard back";

    // Clicking rice's category cell, not its name, shows that the row itself opens the ledger.
    QTest::mouseClick(screen->table()->viewport(), Qt::LeftButton, {}, screen->table()->visualRect(table->index(0, 1)).center());
    // The ledger is pushed through the navigator, so events must run before `h.top()` returns it.
    h.settle();
    auto* ledger = qobject_cast<ItemLedgerReportScreen*>(h.top());
    ASSERT_NE(ledger, nullptr);
    // The ledger reads its item list and movements after it is pushed. The wait covers both the
    // chosen item and the end of that read.
    ReportWorld::until([&] { return ledger->controller().selected() && !ledger->controller().isLoading(); });
    EXPECT_EQ(h.find<QComboBox>("itemSelector")->currentText(), "Basmati Rice");
    // 20 kg in minus 15 kg out; rice opened at 0.
    EXPECT_EQ(text("currentStockLabel"), "Current Stock: 5 kg");
    EXPECT_EQ(text("hsnLabel"), "HSN: 1006");
    // One row for the purchase P-1 and one for the sale S-1.
    EXPECT_EQ(ledger->list()->model()->rowCount(), 2);
    // The clicked row's selection is cleared, so going back to the summary does not show it
    // highlighted.
    EXPECT_TRUE(screen->table()->selectionModel()->selectedIndexes().isEmpty()) << "the row is not left marked";
}

// A search over the stock summary shows its matches in one go: matches scattered over ten thousand
// items were taken out of the table and put back a stretch at a time, each move shifting the rows
// after it, for up to 20 ms of the UI thread per keystroke.
TEST_F(ReportScreensTest, StockSummarySearchReplacesTheRowsShownInOneGo)
{
    // Three of the six names contain "Rice" and three contain an "s" (Salt, Soap, Sugar). Each id
    // is the lower-cased name.
    for (const char* name : {"Rice 1", "Salt", "Rice 2", "Soap", "Rice 3", "Sugar"}) w.item(QString(name).toLower(), name, 1);
    StockSummaryScreen* screen = open<StockSummaryScreen>();
    QAbstractItemModel* table = screen->table()->model();
    ASSERT_EQ(table->rowCount(), 6);
    // "rice" keeps 3 rows; "s" keeps Salt, Soap and Sugar, because no "Rice n" contains an s; the
    // empty string brings back all 6.
    for (const auto& [typed, shown] : {std::pair<const char*, int>{"rice", 3}, {"s", 3}, {"", 6}}) {
        SCOPED_TRACE(typed);
        // The spies are created inside the loop, so each case counts only the signals raised by
        // its own typing.
        QSignalSpy resets(table, &QAbstractItemModel::modelReset);
        QSignalSpy removed(table, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(table, &QAbstractItemModel::rowsInserted);
        h.type("stockSearchField", typed);
        EXPECT_EQ(table->rowCount(), shown);
        // `h.type` may produce one reset per character; at least one reset shows the rows were
        // swapped wholesale.
        EXPECT_GE(resets.size(), 1) << "replaced as each key is typed";
        // Any rowsRemoved or rowsInserted would mean rows were moved piecemeal, which is the slow
        // path the comment above the test describes.
        EXPECT_EQ(removed.size() + inserted.size(), 0) << "no rows moved a stretch at a time";
    }
}

TEST_F(ReportScreensTest, StockSummaryColumnsFitTheirLongestCellWhereverItStands)
{
    seedStock();
    // The widest texts stand in the last rows, not the first ones.
    w.item("zz-bulk", "Zeera", 1234567.5, "bundles", "Spices, Whole and Ground (Imported)");
    StockSummaryScreen* screen = open<StockSummaryScreen>();
    QTableView* table = screen->table();
    ASSERT_EQ(table->model()->rowCount(), 3);
    // Column 0, the name, is left out; each other column must be wider than every one of its
    // cells.
    for (int c = 1; c < 6; ++c) {
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const QModelIndex index = table->model()->index(r, c);
            // Each cell is measured in the table's font, made bold where FontRole asks for bold.
            // Closing figures are bold and wider than the same text in regular weight.
            QFont font = table->font();
            font.setBold(index.data(Qt::FontRole).value<QFont>().bold());
            const int needed = QFontMetrics(font).horizontalAdvance(index.data().toString());
            // Strictly greater, so even the widest text keeps at least a pixel of room in its
            // column.
            EXPECT_GT(table->columnWidth(c), needed) << "column " << c << " row " << r;
        }
    }
}

TEST_F(ReportScreensTest, StockSummaryOnAPhoneShowsEveryFigureWithoutASidewaysScroll)
{
    seedStock();
    w.item("zz-bulk", "Zeera", 1234567.5, "bundles", "Spices, Whole and Ground (Imported)");
    StockSummaryScreen* screen = open<StockSummaryScreen>();
    // A phone, and the narrow tablet widths too narrow for every column of the table.
    for (int width : {640, 700, 729, ScreenHarness::kPhone.width()}) {
        SCOPED_TRACE(width);
        h.window().resize(width, ScreenHarness::kPhone.height());
        // The window resize reaches the screen through layouts, so the test waits until the screen
        // has shrunk before inspecting it.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->width() <= width; }));
        h.settle();
        // Every visible scroll area, whether table or card list, must have no horizontal bar and a
        // horizontal range of 0, so nothing is hidden beyond the right edge.
        for (QAbstractScrollArea* area : screen->findChildren<QAbstractScrollArea*>())
            if (area->isVisible()) {
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << area->objectName().toStdString();
            }
        // Every quantity, the closing stock above all, is drawn whole and inside the window.
        for (const char* figure : {"0 kg", "20 kg", "15 kg", "5 kg", "1234567.5 bundles", "Closing Stock"}) {
            // Collects every line drawn on the screen that contains the figure, each with its box.
            // A figure that is drawn nowhere fails here instead of passing the bounds checks
            // trivially.
            const QList<DrawnLine> lines = drawnLinesContaining(screen, figure);
            ASSERT_FALSE(lines.isEmpty()) << figure;
            for (const DrawnLine& line : lines) {
                // Both edges must fall within 0 to the screen's width, so the figure is neither
                // clipped nor cut off by an ellipsis.
                EXPECT_GE(line.box.left(), 0) << figure;
                EXPECT_LE(line.box.right(), screen->width()) << figure;
            }
        }
    }
    // A card opens the item's ledger as a table row does.
    QListView* cards = screen->findChild<QListView*>("stockSummaryCards");
    ASSERT_TRUE(cards && cards->isVisible());
    // Row 0 of the card model is rice, as in the table.
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, cards->visualRect(cards->model()->index(0, 0)).center());
    // The ledger is pushed asynchronously, so the test polls until it is on top.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<ItemLedgerReportScreen*>(h.top()) != nullptr; }));

    // Back on a window wide enough for every column the table returns.
    h.navigator().pop();
    h.window().resize(ScreenHarness::kDesktop);
    // At desktop width the cards give way to the table again, and only one of the two is visible.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return screen->table()->isVisible() && !cards->isVisible(); }));
}

// With nothing searched there is nothing to match: the business simply has no items yet.
TEST_F(ReportScreensTest, StockSummaryOfABusinessWithoutItemsSaysSo)
{
    StockSummaryScreen* screen = open<StockSummaryScreen>();
    EXPECT_EQ(state(screen)->state(), StateView::State::Empty);
    // With no items and no search, the text is the general empty message rather than the search
    // one.
    EXPECT_EQ(text("stateEmptyText"), "No data found");
    h.type("stockSearchField", "rice");
    EXPECT_EQ(text("stateEmptyText"), "No matching items found.");
    // A box holding only spaces counts as no search, so the general message returns.
    h.type("stockSearchField", "  ");
    EXPECT_EQ(text("stateEmptyText"), "No data found") << "blanks are no search";
}

TEST_F(ReportScreensTest, ItemLedgerFromTheHubWaitsForAChoiceAndShowsAFailedRead)
{
    seedStock();
    // `std::nullopt` opens the ledger with no item chosen, as it is when reached from the reports
    // hub rather than from a stock row.
    ItemLedgerReportScreen* screen = open<ItemLedgerReportScreen>(std::nullopt);
    auto* items = h.find<QComboBox>("itemSelector");
    // Nothing is preselected, so the index is −1; both seeded items are offered.
    EXPECT_EQ(items->currentIndex(), -1);
    EXPECT_EQ(items->count(), 2);
    // With no item chosen the stock label stays hidden, and the empty state asks for nothing more
    // than a choice.
    EXPECT_FALSE(h.find<QLabel>("currentStockLabel")->isVisible());
    EXPECT_EQ(text("stateEmptyText"), "No movement history for this item.");

    // `setCurrentIndex` does not emit `activated`, which is only sent for a user's choice, so the
    // signal is emitted by hand to stand for picking Silk Saree.
    items->setCurrentIndex(1);
    emit items->activated(1);
    ReportWorld::until([&] { return screen->controller().selected().has_value() && !screen->controller().isLoading(); });
    // Silk only has its opening 5 pcs, so current stock equals opening.
    EXPECT_EQ(text("currentStockLabel"), "Current Stock: 5 pcs");
    EXPECT_FALSE(h.find<QLabel>("hsnLabel")->isVisible()) << "no HSN code, no HSN text";
    // Silk has no movements, so the list is Empty even though an item is chosen.
    EXPECT_EQ(state(screen)->state(), StateView::State::Empty);

    // Breaking the movements table makes the next choice's read fail.
    w.breakTable("transaction_items");
    // Index 0 is Basmati Rice; its read fails, so the screen goes to Error and the drop-down falls
    // back to Silk Saree.
    emit items->activated(0);
    ReportWorld::until([&] { return !screen->controller().isLoading(); });
    EXPECT_EQ(state(screen)->state(), StateView::State::Error);
    EXPECT_EQ(items->currentText(), "Silk Saree") << "the failed choice did not take";
    EXPECT_TRUE(h.find<QPushButton>("retryButton")->isVisible());
}

// The drop-down of items is filled once per read of the items: choosing an item or a change of
// language leaves its model as it is, and it follows the item chosen.
TEST_F(ReportScreensTest, ItemLedgerFillsItsDropDownOncePerReadOfTheItems)
{
    seedStock();
    // A third item that sorts before both seeded ones, so the sorted order of the drop-down shows.
    w.item("atta", "Atta", 3);
    h.show(new QWidget);
    // Built directly instead of through `open`, so the spy can be attached to the combo box's
    // model before the first read fills it.
    auto* screen = new ItemLedgerReportScreen(h.scope(), QString("silk"));
    auto* items = screen->findChild<QComboBox*>("itemSelector");
    // Each modelReset of the drop-down's model counts as one fill.
    QSignalSpy filled(items->model(), &QAbstractItemModel::modelReset);
    h.push(screen);
    ReportWorld::until([&] { return screen->controller().selected() && !screen->controller().isLoading(); });
    h.settle();
    QStringList names;
    for (int i = 0; i < items->count(); ++i) names << items->itemText(i);
    // The list is sorted by name, not by the order items were added.
    EXPECT_EQ(names, QStringList({"Atta", "Basmati Rice", "Silk Saree"}));
    // The "silk" id passed to the constructor selects Silk Saree, at index 2 in the sorted list.
    EXPECT_EQ(items->currentIndex(), 2) << "the item it was opened on";

    // Choosing Atta starts a read of its movements; the wait ends once that read is done.
    emit items->activated(0);
    ReportWorld::until([&] { return screen->controller().selected()->id == "atta" && !screen->controller().isLoading(); });
    // Two language switches in a row. Retranslating must not refill the drop-down or lose the
    // chosen item.
    h.setLanguage("hi");
    h.setLanguage("en");
    EXPECT_EQ(items->currentText(), "Atta");
    EXPECT_EQ(text("currentStockLabel"), "Current Stock: 3 pcs");
    // Exactly one fill across the opening, the choice and both language changes.
    EXPECT_EQ(filled.count(), 1);
}

// A search typed while the report is read (the store reader held busy meanwhile) filters the rows
// that arrive, on each report with a search.
TEST_F(ReportScreensTest, ASearchTypedWhileTheReportIsReadFiltersTheRowsThatArrive)
{
    seedStock();
    // With Meena added, "E" matches Meena and Supplier but not Walk-in, which has no e.
    w.party("m", "Meena");
    // One row per report with a search: the search field's name, what to type, the first-column
    // texts expected afterwards, how to build the screen, and how to reach its list or table.
    const struct {
        const char* screen;
        const char* field;
        QString typed;
        QStringList shown;
        std::function<QWidget*(AppScope&)> make;
        std::function<QAbstractItemView*(QWidget*)> view;
    } cases[] = {
        {"stock summary", "stockSearchField", "FAB", {"Silk Saree"}, [](AppScope& s) { return new StockSummaryScreen(s); },
         [](QWidget* s) -> QAbstractItemView* { return static_cast<StockSummaryScreen*>(s)->table(); }},
        {"party summary", "partySearchField", "E", {"Meena", "Supplier"},
         [](AppScope& s) { return new PartySummaryReportScreen(s); },
         [](QWidget* s) -> QAbstractItemView* { return static_cast<PartySummaryReportScreen*>(s)->list(); }},
    };
    h.show(new QWidget);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        std::promise<void> release;
        std::shared_future<void> gate = release.get_future().share();
        // This task blocks on `gate` until `release` is set. It occupies the store reader, so the
        // screen's own read, queued after it, cannot finish before the typing happens.
        QFuture<int> held = h.scope().storeReader().read<int>([gate](DatabaseHelper&) {
            gate.wait();
            return 0;
        });
        QWidget* screen = c.make(h.scope());
        // Pushed and typed into without waiting for rest: the held reader keeps the screen reading.
        h.navigator().push(screen);
        auto* field = screen->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr);
        // The keys reach the field while the first read is still pending.
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(state(screen)->state(), StateView::State::Loading) << "typed while the rows are read";
        // Freeing the reader lets the held task return and the screen's read run, and the typed
        // search is applied to the rows it returns.
        release.set_value();
        h.settle();
        EXPECT_EQ(state(screen)->state(), StateView::State::Content);
        QAbstractItemModel* model = c.view(screen)->model();
        QStringList shown;
        // Column 0 holds each row's name in both the table and the party list.
        for (int r = 0; r < model->rowCount(); ++r) shown << model->index(r, 0).data().toString();
        EXPECT_EQ(shown, c.shown);
        (void)held;
        // Popping returns to the base widget, so the next case starts from the same place.
        h.navigator().pop();
        h.settle();
    }
}

TEST_F(ReportScreensTest, PartySummaryOfABusinessWithoutPartiesSaysSo)
{
    PartySummaryReportScreen* screen = open<PartySummaryReportScreen>();
    EXPECT_EQ(state(screen)->state(), StateView::State::Empty);
    EXPECT_EQ(text("stateEmptyText"), "No parties found");
}

TEST_F(ReportScreensTest, PartySummaryCardsOpenSearchAndRecalculate)
{
    // A supplier with an opening balance of −500 and a customer with none.
    w.party("sup", "Bharat Wholesale", PartyType::supplier, -500);
    w.party("cus", "Meena");
    PartySummaryReportScreen* screen = open<PartySummaryReportScreen>();
    QListView* list = screen->list();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The height of a closed card, as the baseline for the expanded one.
    const int closed = list->visualRect(list->model()->index(0, 0)).height();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    h.settle();
    EXPECT_TRUE(screen->isExpanded(0));
    // The expanded card shows the figures behind the balance and grows by more than 150 px.
    EXPECT_GT(list->visualRect(list->model()->index(0, 0)).height(), closed + 150) << "the figures behind the balance";
    // The second card must still start inside the viewport after the first one grows.
    EXPECT_LT(list->visualRect(list->model()->index(1, 0)).top(), list->viewport()->height());
    screen->toggle(0);
    EXPECT_FALSE(screen->isExpanded(0));

    // With no match, the Empty state shows but the search box stays visible, so the search can
    // still be changed.
    h.type("partySearchField", "xyz");
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_EQ(state(screen)->state(), StateView::State::Empty) << "an empty list says so, not a blank page";
    EXPECT_EQ(text("stateEmptyText"), "No parties found");
    EXPECT_TRUE(h.find<QLineEdit>("partySearchField")->isVisible()) << "the search stays to be changed";
    // A search typed before recalculating, to check that the reload keeps both the text and the
    // filter.
    h.type("partySearchField", "mee");
    h.click("recalculateButton");
    ReportWorld::until([&] { return !h.snack().isEmpty(); });
    EXPECT_EQ(h.snack(), "All balances recalculated successfully!");
    EXPECT_EQ(state(screen)->state(), StateView::State::Content);
    EXPECT_EQ(h.find<QLineEdit>("partySearchField")->text(), "mee");
    // Only Meena matches "mee".
    EXPECT_EQ(list->model()->rowCount(), 1);
}

// "Recalculate All Balances" reads every ledger on the store reader, never on the event loop: with
// the reader held busy the screen shows it is loading and the store is not yet touched; once the
// reader is free the wrong stored balance is put right, the notice comes and the card shows it.
TEST_F(ReportScreensTest, RecalculatingBalancesRunsBesideTheEventLoopAndPutsWrongBalancesRight)
{
    w.party("sup", "Bharat Wholesale", PartyType::supplier, -500);
    w.party("cus", "Meena");
    w.bill({.id = "s1", .party = "cus", .total = 1200});
    // The stored balance is overwritten with a wrong 99, giving recalculation something to put
    // right. The real figure is the 1200 sale.
    h.db().database().execute("UPDATE parties SET outstanding_balance = 99 WHERE id = 'cus'");
    PartySummaryReportScreen* screen = open<PartySummaryReportScreen>();
    // Reads the stored balance straight from the database, not through the screen.
    const auto stored = [&](const char* id) {
        return h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {id}).toDouble();
    };

    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    // The held task occupies the store reader, so recalculation, which reads every ledger there,
    // cannot start until `release` is set.
    QFuture<int> held = h.scope().storeReader().read<int>([gate](DatabaseHelper&) {
        gate.wait();
        return 0;
    });
    // Clicked without waiting for rest: the held reader keeps the application busy on purpose.
    QTest::mouseClick(h.find<QAbstractButton>("recalculateButton"), Qt::LeftButton);
    // The click alone puts the controller and the screen into loading.
    EXPECT_TRUE(screen->controller().isLoading());
    EXPECT_EQ(state(screen)->state(), StateView::State::Loading);
    // The stored value is still the wrong 99, because no work happens on the event loop.
    EXPECT_DOUBLE_EQ(stored("cus"), 99) << "nothing is read or written on the event loop";
    release.set_value();
    ReportWorld::until([&] { return !h.snack().isEmpty(); });
    EXPECT_EQ(h.snack(), "All balances recalculated successfully!");
    EXPECT_EQ(state(screen)->state(), StateView::State::Content);
    // Meena's balance now equals her 1200 sale; nothing was paid.
    EXPECT_DOUBLE_EQ(stored("cus"), 1200);
    // The supplier's −500 opening balance stays as it was, since no bill changes it.
    EXPECT_DOUBLE_EQ(stored("sup"), -500);
    // Row 1 is Meena. A positive balance reads as a receivable in rupees with two decimals.
    EXPECT_EQ(screen->controller().balanceText(screen->controller().rows().value(1)), "₹1200.00 Receivable");
    (void)held;
}

TEST_F(ReportScreensTest, DueRemindersListOrEmptyMessage)
{
    // Opened before any data is seeded, so this screen shows the empty message; the second screen
    // is opened over it later.
    DueRemindersScreen* empty = open<DueRemindersScreen>();
    EXPECT_EQ(state(empty)->state(), StateView::State::Empty);
    EXPECT_EQ(text("stateEmptyText"), "No pending dues found.");

    w.party("c", "Anita");
    // What is left after part payments is a sum of doubles: it shows as money, never as the raw double.
    w.bill({.id = "12", .party = "c", .total = 2417, .pending = 1555.6999999999998, .due = "2026-03-20T00:00:00.000"});
    DueRemindersScreen* screen = open<DueRemindersScreen>();
    EXPECT_EQ(screen->list()->model()->rowCount(), 1);
    EXPECT_EQ(text("appBarTitle"), "Due Date Reminders (FIFO)");
    h.settle();
    // Exactly one line holds the rounded amount, and none holds the raw double's digits.
    EXPECT_EQ(drawnLinesContaining(screen, "₹1555.70").size(), 1);
    EXPECT_TRUE(drawnLinesContaining(screen, "1555.69").isEmpty());
}

TEST_F(ReportScreensTest, GstSectionsNetCardPeriodPickerAndExport)
{
    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    // A sale at 21:00 on 30 April with 180 tax split 90/90, so its taxable value is 1180 − 180 =
    // 1000.
    w.bill({.id = "a", .party = "c", .total = 1180, .date = "2024-04-30T21:00:00.000", .tax = 180, .cgst = 90, .sgst = 90});
    // A May purchase with 360 tax, which becomes input tax credit.
    w.bill({.id = "p", .type = T::purchase, .party = "s", .total = 2360, .date = "2024-05-10T10:00:00.000", .tax = 360, .cgst = 180,
            .sgst = 180});
    GstReportScreen* screen = open<GstReportScreen>();
    // With no period picked, every bill counts and the period label stays hidden.
    EXPECT_FALSE(h.find<QLabel>("periodLabel")->isVisible()) << "no period before one is picked";
    EXPECT_EQ(text("salesTaxableValue"), "₹1000.00");
    EXPECT_EQ(text("salesTotalTax"), "₹180.00");
    EXPECT_EQ(text("salesGross"), "₹1180.00");
    // Net payable is the 180 output tax minus the 360 input credit, or −180. A negative figure
    // brings up the excess ITC notice.
    EXPECT_EQ(text("netPayableValue"), "₹-180.00");
    EXPECT_TRUE(h.find<QLabel>("excessItcLabel")->isVisible());
    EXPECT_EQ(text("excessItcLabel"), "You have excess Input Tax Credit (ITC).");

    h.click("rangeButton");
    auto* picker = h.dialog<DateRangeDialog>();
    ASSERT_NE(picker, nullptr);
    // The picker only offers dates from 2020-01-01 to 2030-01-01.
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2030, 1, 1));
    // The first pick sets the start and the second sets the end.
    picker->pick(QDate(2024, 4, 1));
    picker->pick(QDate(2024, 4, 30));
    EXPECT_EQ(text("rangePeriodLabel"), "Period: 01 Apr 2024 - 30 Apr 2024");
    h.click("confirmButton");
    ReportWorld::until([&] { return screen->controller().hasPeriod() && !screen->controller().isLoading(); });
    h.settle();
    EXPECT_EQ(text("periodLabel"), "Period: 01 Apr 2024 - 30 Apr 2024");
    // The end day counts up to the end of the day, so the sale at 21:00 on 30 April is included.
    EXPECT_EQ(text("salesTotalTax"), "₹180.00") << "the bill at 21:00 on the last day counts";
    // The May purchase falls outside April, so there is no input tax.
    EXPECT_EQ(text("purchasesTotalTax"), "₹0.00");
    // 180 − 0 = 180, so the excess ITC notice goes away.
    EXPECT_EQ(text("netPayableValue"), "₹180.00");
    EXPECT_FALSE(h.find<QLabel>("excessItcLabel")->isVisible());

    h.click("rangeButton");
    picker = h.dialog<DateRangeDialog>();
    EXPECT_EQ(picker->start(), QDate(2024, 4, 1)) << "the picker starts at the current period";
    h.click("cancelButton");
    h.settle();
    // The controller still holds 30 April as its end after the cancel.
    EXPECT_EQ(screen->controller().endDay(), QDate(2024, 4, 30)) << "a cancel changes nothing";

    h.click("exportButton");
    // Export hands exactly one file to the share sink.
    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"GST_Report.xlsx"});
}

// The workbook holds the figures of the period on screen and that period's line, never the figures
// of the period before under the line of the new one: while the new period is still being read
// (the store reader held busy here) and after its read failed, there is nothing to export.
TEST_F(ReportScreensTest, TheGstExportHoldsOnlyTheFiguresOfThePeriodShown)
{
    w.party("c", "Walk-in");
    // April's tax is 180 and May's is 90, so the workbook's Total Tax shows which period it was
    // built from.
    w.bill({.id = "apr", .party = "c", .total = 1180, .date = "2024-04-10T10:00:00.000", .tax = 180, .cgst = 90, .sgst = 90});
    w.bill({.id = "may", .party = "c", .total = 590, .date = "2024-05-10T10:00:00.000", .tax = 90, .cgst = 45, .sgst = 45});
    GstReportScreen* screen = open<GstReportScreen>();
    // Opens the picker, picks a range and confirms, each step through `h`.
    const auto pick = [&](const QDate& from, const QDate& to) {
        h.click("rangeButton");
        auto* picker = h.dialog<DateRangeDialog>();
        ASSERT_NE(picker, nullptr);
        picker->pick(from);
        picker->pick(to);
        h.click("confirmButton");
    };
    // Reads the first sheet of the last shared workbook. Each row's cell texts are joined with
    // "=", so a label and its value read as "Total Tax=90". An empty list means nothing was
    // shared.
    const auto exported = [&]() -> QStringList {
        if (h.share.files.isEmpty()) return {};
        const QList<WorkbookSheet> sheets = WorkbookReader::read(h.share.files.last().contents.value(0));
        QStringList cells;
        for (const WorkbookRow& row : sheets.value(0).rows) {
            QStringList line;
            for (const auto& [column, cell] : row.cells) line << cell.text;
            cells << line.join("=");
        }
        return cells;
    };
    pick(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ReportWorld::until([&] { return !screen->controller().isLoading(); });
    h.settle();
    // Once April's figures are shown, export is on.
    EXPECT_TRUE(h.find<QToolButton>("exportButton")->isEnabled());

    // The reader is held busy: May's read waits behind it.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QFuture<int> held = h.scope().storeReader().read<int>([gate](DatabaseHelper&) {
        gate.wait();
        return 0;
    });
    // Picked without waiting for rest: the held reader keeps the application busy on purpose.
    QTest::mouseClick(h.find<QAbstractButton>("rangeButton"), Qt::LeftButton);
    // The dialog may appear only after events run, so the test polls for it instead of assuming it
    // exists.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<DateRangeDialog>() != nullptr; }));
    h.dialog<DateRangeDialog>()->pick(QDate(2024, 5, 1));
    h.dialog<DateRangeDialog>()->pick(QDate(2024, 5, 31));
    QTest::mouseClick(h.find<QAbstractButton>("confirmButton"), Qt::LeftButton);
    // The confirm starts May's read, which now waits behind the held task.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return screen->controller().isLoading(); }));
    // Export is off while the new period loads.
    EXPECT_FALSE(h.find<QToolButton>("exportButton")->isEnabled());
    // Calling the controller directly gets past the disabled button and checks the controller's
    // own refusal.
    screen->controller().exportWorkbook(); // as a shortcut or a second click would
    // Nothing was shared; the message lists whatever would have been exported.
    EXPECT_TRUE(h.share.files.isEmpty()) << exported().join(", ").toStdString();
    release.set_value();
    ReportWorld::until([&] { return !screen->controller().isLoading(); });
    h.settle();
    EXPECT_EQ(text("salesTotalTax"), "₹90.00");
    h.click("exportButton");
    ASSERT_EQ(h.share.files.size(), 1);
    const QStringList may = exported();
    // The workbook writes the period as ISO dates, unlike the "01 Apr 2024" shown on screen.
    EXPECT_TRUE(may.contains("Period: 2024-05-01 to 2024-05-31")) << may.join(", ").toStdString();
    EXPECT_TRUE(may.contains("Total Tax=90")) << may.join(", ").toStdString();
    EXPECT_FALSE(may.contains("Total Tax=180"));

    // A read that fails leaves nothing to export until it is read again.
    h.db().database().execute("ALTER TABLE transactions RENAME TO transactions_away");
    pick(QDate(2024, 4, 1), QDate(2024, 4, 30));
    ReportWorld::until([&] { return !screen->controller().isLoading(); });
    h.settle();
    // The failure is recorded as a controller error.
    ASSERT_FALSE(screen->controller().error().isEmpty());
    EXPECT_FALSE(h.find<QToolButton>("exportButton")->isEnabled());
    screen->controller().exportWorkbook();
    // Still only the May file: a failed read leaves nothing to export.
    EXPECT_EQ(h.share.files.size(), 1);
    // With the table back, Retry reads April again and export returns.
    h.db().database().execute("ALTER TABLE transactions_away RENAME TO transactions");
    h.click("retryButton");
    ReportWorld::until([&] { return !screen->controller().isLoading(); });
    h.settle();
    h.click("exportButton");
    ASSERT_EQ(h.share.files.size(), 2);
    EXPECT_TRUE(exported().contains("Total Tax=180")) << exported().join(", ").toStdString();
    EXPECT_TRUE(exported().contains("Period: 2024-04-01 to 2024-04-30"));
    (void)held;
}

TEST_F(ReportScreensTest, ProfitAndLossCardsAndTopItems)
{
    SalesReportScreen* empty = open<SalesReportScreen>();
    for (const char* card : {"salesCard", "purchasesCard", "expensesCard", "netProfitCard", "cashCard", "onlineCard"})
        EXPECT_EQ(h.find<StatCard>(card)->value(), "₹0.00") << card;
    // A zero net profit is Teal.
    EXPECT_EQ(h.find<StatCard>("netProfitCard")->hue(), ReportPalette::Hue::Teal);
    EXPECT_TRUE(h.find<QLabel>("noSalesLabel")->isVisible());
    EXPECT_EQ(text("noSalesLabel"), "No sales recorded yet.");
    (void)empty;

    w.party("c", "Walk-in");
    w.party("s", "Supplier", PartyType::supplier);
    w.item("sugar", "Sugar", 100);
    // A sale of 1000 with 12 sugar, a purchase of 1500 with 2 sugar, and 450 paid in by UPI.
    w.bill({.id = "s1", .party = "c", .total = 1000, .lines = {{"sugar", 12}}});
    w.bill({.id = "p1", .type = T::purchase, .party = "s", .total = 1500, .lines = {{"sugar", 2}}});
    w.payment("y1", "c", 450, "in", "UPI");
    h.click("refreshButton");
    ReportWorld::until([&] { return h.find<StatCard>("salesCard")->value() == "₹1000.00"; });
    // 1000 sales − 1500 purchases − 0 expenses = −500, shown red with a downward trend mark.
    EXPECT_EQ(h.find<StatCard>("netProfitCard")->value(), "₹-500.00");
    EXPECT_EQ(h.find<StatCard>("netProfitCard")->hue(), ReportPalette::Hue::Red);
    EXPECT_EQ(h.find<StatCard>("netProfitCard")->mark(), ReportMarks::Mark::TrendDown);
    // The UPI payment counts as online money.
    EXPECT_EQ(h.find<StatCard>("onlineCard")->value(), "₹450.00");
    EXPECT_FALSE(h.find<QLabel>("noSalesLabel")->isVisible());
    EXPECT_EQ(h.find<QWidget>("topItem0")->findChild<QLabel*>("topItemName")->text(), "Sugar");
    // Only the 12 sugar sold count; the 2 bought do not.
    EXPECT_EQ(h.find<QWidget>("topItem0")->findChild<QLabel*>("topItemSold")->text(), "12 Sold");
}

TEST_F(ReportScreensTest, ChartsAreGivenTheMonthsPointsRingAndBars)
{
    w.party("c", "Walk-in");
    w.item("rice", "Basmati Rice", 100);
    w.item("sugar", "Sugar", 100);
    w.item("dal", "Dal", 100);
    w.bill({.id = "m1", .party = "c", .total = 12500, .date = "2026-03-05T10:00:00.000", .lines = {{"rice", 7}, {"sugar", 3}}});
    AnalyticsDashboardScreen* screen = open<AnalyticsDashboardScreen>();

    QChart* trend = screen->trendChart()->chart();
    auto* sales = trend->findChild<QLineSeries*>("salesLine");
    ASSERT_NE(sales, nullptr);
    // Six points, one per month. The last one, index 5, is the bill's month, and its value is in
    // thousands: 12500 becomes 12.5.
    EXPECT_EQ(sales->points().value(5), QPointF(5, 12.5));
    EXPECT_EQ(sales->points().size(), 6);
    EXPECT_EQ(sales->pen().width(), 4);
    EXPECT_TRUE(sales->pointsVisible());
    auto* months = qobject_cast<QCategoryAxis*>(trend->axes(Qt::Horizontal).value(0));
    ASSERT_NE(months, nullptr);
    // Six month labels ending with the bill's month, March, and no vertical grid lines.
    EXPECT_EQ(months->categoriesLabels(), QStringList({"Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    EXPECT_FALSE(months->isGridLineVisible());
    // The sales line, a second line, and an area under each.
    EXPECT_EQ(trend->series().size(), 4) << "two lines and the areas under them";

    QList<QPieSlice*> ring = qobject_cast<QPieSeries*>(screen->agingChart()->chart()->series().value(0))->slices();
    ASSERT_EQ(ring.size(), 3);
    // Rice and sugar were sold and dal never was, so the active share is 2 of 3 (67%) and dormant
    // is 1 of 3 (33%).
    EXPECT_EQ(ring[0]->label(), "67%"); // rice and sugar active, dal never sold
    EXPECT_EQ(ring[2]->label(), "33%");
    // The middle slice has no items, so its label is hidden.
    EXPECT_FALSE(ring[1]->isLabelVisible()) << "an empty section shows no label";
    EXPECT_EQ(text("agingActiveCount"), "2");
    EXPECT_EQ(text("agingDormantCount"), "1");

    QChart* top = screen->topItemsChart()->chart();
    auto* bars = qobject_cast<QBarSeries*>(top->series().value(0));
    ASSERT_NE(bars, nullptr);
    QBarSet* set = bars->barSets().value(0);
    // Only the two items sold get bars; dal, never sold, has none. Rice leads with 7.
    EXPECT_EQ(set->count(), 2);
    EXPECT_EQ(set->at(0), 7);
    // Bar labels are cut to five characters, so "Basmati Rice" becomes "Basma".
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(top->axes(Qt::Horizontal).value(0))->categories(), QStringList({"Basma", "Sugar"}));
}

TEST_F(ReportScreensTest, AnEmptyRingIsGreyWithNoShares)
{
    AnalyticsDashboardScreen* screen = open<AnalyticsDashboardScreen>();
    QList<QPieSlice*> ring = qobject_cast<QPieSeries*>(screen->agingChart()->chart()->series().value(0))->slices();
    // With no items the ring is a single slice with no label, and every count is 0.
    ASSERT_EQ(ring.size(), 1);
    EXPECT_EQ(ring[0]->label(), "");
    for (const char* count : {"agingActiveCount", "agingSlowCount", "agingDormantCount"}) EXPECT_EQ(text(count), "0");
    EXPECT_EQ(qobject_cast<QBarSeries*>(screen->topItemsChart()->chart()->series().value(0))->barSets().value(0)->count(), 0)
        << "no bars, and no message";
}

TEST_F(ReportScreensTest, AFailedReadShowsTheErrorAndRetryReadsAgain)
{
    w.party("c", "Anita");
    // The parties table is renamed away, so the first read fails.
    w.breakTable("parties");
    PartySummaryReportScreen* screen = open<PartySummaryReportScreen>();
    EXPECT_EQ(state(screen)->state(), StateView::State::Error);
    // The error text names the table that failed.
    EXPECT_TRUE(text("stateErrorText").contains("parties"));
    // `breakTable` renamed the table with a "_gone" suffix; renaming it back lets Retry succeed.
    h.db().database().execute("ALTER TABLE parties_gone RENAME TO parties");
    h.click("retryButton");
    ReportWorld::until([&] { return state(screen)->state() == StateView::State::Content; });
}

// Every report screen shares one skeleton: a read that fails shows its reason and "Retry" in the
// screen's language, and Retry reads again, on each of them.
TEST_F(ReportScreensTest, EachReportShowsItsFailedReadAndRetryReadsAgain)
{
    seedStock();
    const struct {
        const char* screen;
        // The table whose loss makes the screen's first read fail.
        const char* table; // what its first read needs
        std::function<QWidget*(AppScope&)> make;
    } cases[] = {
        {"sales", "transactions", [](AppScope& s) { return new SalesReportScreen(s); }},
        {"analytics", "transactions", [](AppScope& s) { return new AnalyticsDashboardScreen(s); }},
        {"due reminders", "transactions", [](AppScope& s) { return new DueRemindersScreen(s); }},
        {"GST", "transactions", [](AppScope& s) { return new GstReportScreen(s); }},
        {"stock summary", "items", [](AppScope& s) { return new StockSummaryScreen(s); }},
        {"item ledger", "items", [](AppScope& s) { return new ItemLedgerReportScreen(s, QString("rice")); }},
        {"party summary", "parties", [](AppScope& s) { return new PartySummaryReportScreen(s); }},
    };
    h.show(new QWidget);
    // Hindi is set before any screen opens, so both the error and the Retry button must come out
    // translated.
    h.setLanguage("hi");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // Each case breaks its own table; the rename after Retry restores it before the next case.
        w.breakTable(c.table);
        QWidget* screen = c.make(h.scope());
        h.push(screen);
        ReportWorld::until([&] { return state(screen)->state() != StateView::State::Loading; });
        ASSERT_EQ(state(screen)->state(), StateView::State::Error);
        EXPECT_TRUE(text("stateErrorText").contains(c.table)) << text("stateErrorText").toStdString();
        // The Retry button's label in Hindi.
        EXPECT_EQ(h.find<QPushButton>("retryButton")->text(), QString::fromUtf8("फिर से कोशिश करें"));
        h.db().database().execute(QString("ALTER TABLE %1_gone RENAME TO %1").arg(c.table));
        h.click("retryButton");
        // Content and Empty both count as recovered, since some of these screens have nothing to
        // show for the seeded store.
        ReportWorld::until([&] {
            const StateView::State s = state(screen)->state();
            return s != StateView::State::Loading && s != StateView::State::Error;
        });
        // Popping returns to the base widget before the next screen is built.
        h.navigator().pop();
        h.settle();
    }
}

// The program's two calendars (the checkout's dates and a report's period) start their weeks on
// the same day, Sunday.
TEST_F(ReportScreensTest, BothCalendarsStartTheWeekOnSunday)
{
    h.show(new QWidget);
    // Opens the report's range picker with the same 2020–2030 bounds the GST screen uses and no
    // period set.
    DateRangeDialog* range = DateRangeDialog::ask(h.scope(), QDate(2020, 1, 1), QDate(2030, 1, 1), std::nullopt, h.top());
    (void)DatePickerDialog::pick(h.top(), QDate(2026, 3, 15), QDate(2020, 1, 1), QDate(2030, 1, 1), "OK", "Cancel");
    // Both dialogs are opened first; events are then run so the day picker can be found as a
    // dialog.
    h.settle();
    auto* day = h.dialog<DatePickerDialog>();
    ASSERT_NE(day, nullptr);
    // Both calendars must start the week on Sunday.
    EXPECT_EQ(range->calendar()->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(day->calendar()->firstDayOfWeek(), Qt::Sunday);
}
