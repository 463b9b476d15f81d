// The items tab driven through its controls in the screen harness: the chips and the header's way
// back, the low-stock banner, edit buttons for the admin only, the item form opened for new and
// edited items (the list and the pane beside it following every save), the movements beside the list or on
// a page of their own, a failed read, plain text and a change of language.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/chip_row.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/form_field.h"
#include "core/widgets/list_detail_layout.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/state_view.h"
#include "features/inventory/controllers/item_ledger_controller.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/inventory/screens/item_ledger_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/inventory/widgets/item_ledger_view.h"
#include "drawn_text.h"
#include "row_clicks.h"
#include "screen_harness.h"
#include "services/auth_service.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

class ItemListScreenTest : public ::testing::Test {
protected:
    explicit ItemListScreenTest(QSize size = ScreenHarness::kTablet) : h(HarnessOptions{size}) { }
    void SetUp() override
    {
        h.db().insertCategory(category("grocery", "Grocery"));
        h.db().insertCategory(category("oil", "Oil", QStringLiteral("grocery")));
        h.db().insertParty(party("cust", "Asha", PartyType::customer, 0));
        h.db().insertItem(item("sugar", "Sugar", "Grocery", QStringLiteral("grocery"), 40, "KGS", 44));
        h.db().insertItem(item("mustard", "Mustard Oil", "Oil", QStringLiteral("oil"), 2, "NOS", 180));
        h.db().insertItem(item("pen", "Pen", "Uncategorized", std::nullopt, 100, "NOS", 10));
        h.db().saveTransaction(bill("s1", TransactionType::sale, "cust", 88, "2026-03-01T10:00:00.000"),
            {Records::line("l1", "s1", "sugar", 2, 44)});
        h.db().saveTransaction(bill("s2", TransactionType::sale, "cust", 180, "2026-03-02T10:00:00.000"),
            {Records::line("l2", "s2", "mustard", 1, 180)});
    }
    ItemListScreen* open()
    {
        auto* screen = new ItemListScreen(h.scope());
        h.show(screen);
        ready(screen);
        return screen;
    }
    void ready(ItemListScreen* s)
    {
        // What the last step posted (the result of a closed dialog or page) starts its read first.
        h.settle();
        EXPECT_TRUE(
            TestEnv::waitUntil([&] { return !s->controller().isLoading() && s->controller().lowStockCount(); }));
        h.settle();
    }
    QStringList names(ItemListScreen* s)
    {
        QStringList out;
        for (int i = 0; i < s->controller().shownCount(); ++i)
            out << s->controller().itemAt(i).name;
        return out;
    }
    QString heading() { return h.find<QLabel>("itemListHeading")->text(); }

    ScreenHarness h;
};

class NarrowItemListScreenTest : public ItemListScreenTest {
protected:
    NarrowItemListScreenTest() : ItemListScreenTest(ScreenHarness::kPhone) { }
};

} // namespace

TEST_F(ItemListScreenTest, ChipsWalkDownAndBothWaysBackReturnToTheTop)
{
    ItemListScreen* s = open();
    EXPECT_EQ(heading(), "All Categories");
    EXPECT_FALSE(h.find<QToolButton>("backToAllButton")->isVisible());
    EXPECT_FALSE(h.find<QPushButton>("clearFilterButton")->isVisible());
    EXPECT_EQ(names(s), QStringList({"Mustard Oil", "Pen", "Sugar"}));

    h.click("categoryChip_grocery");
    ready(s);
    EXPECT_EQ(heading(), "Filtering: Grocery");
    EXPECT_EQ(names(s), QStringList({"Sugar"}));
    EXPECT_EQ(h.find<QToolButton>("backToAllButton")->toolTip(), "Back to All");
    h.click("categoryChip_oil");
    ready(s);
    EXPECT_EQ(heading(), "Filtering: Oil");
    EXPECT_EQ(names(s), QStringList({"Mustard Oil"}));
    EXPECT_FALSE(h.find<QWidget>("categoryChips")->isVisible()) << "a leaf has no chips";
    EXPECT_EQ(h.find<QToolButton>("categoryChip_grocery"), nullptr);

    h.click("backToAllButton");
    ready(s);
    EXPECT_EQ(heading(), "All Categories");
    h.click("categoryChip_grocery");
    ready(s);
    h.click("categoryChip_oil");
    ready(s);
    h.click("clearFilterButton");
    ready(s);
    EXPECT_EQ(heading(), "All Categories");
    EXPECT_EQ(s->controller().shownCount(), 3);
}

TEST_F(ItemListScreenTest, TheLowStockBannerCountsTheWholeBusiness)
{
    ItemListScreen* s = open();
    ASSERT_TRUE(h.find<QWidget>("lowStockBanner")->isVisible());
    EXPECT_EQ(h.find<QLabel>("lowStockTitle")->text(), "1 Items are Low in Stock!");
    EXPECT_EQ(h.find<QLabel>("lowStockSub")->text(), "Reorder these items to maintain inventory.");
    h.click("categoryChip_grocery");
    ready(s);
    EXPECT_TRUE(h.find<QWidget>("lowStockBanner")->isVisible()) << "whatever category is open";
    h.db().insertItem(item("mustard", "Mustard Oil", "Oil", QStringLiteral("oil"), 80, "NOS", 180));
    s->refresh();
    ready(s);
    EXPECT_FALSE(h.find<QWidget>("lowStockBanner")->isVisible());
}

TEST_F(ItemListScreenTest, TheItemFormOpensForNewAndEditedItemsAndOnlyASavedItemReloads)
{
    ItemListScreen* s = open();
    CardListView* list = s->list();
    ASSERT_TRUE(RowClicks::clickAction(list, 2)) << "the admin has edit buttons";
    auto* form = qobject_cast<AddItemScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->controller().isEdit());
    EXPECT_EQ(form->controller().editing()->id, "sugar");
    // Left without saving; an item saved elsewhere meanwhile shows all the same.
    h.db().insertItem(item("salt", "Salt", "Grocery", QStringLiteral("grocery"), 9, "KGS", 20));
    h.navigator().pop();
    ready(s);
    EXPECT_EQ(s->controller().shownCount(), 4);

    h.click("newItemButton");
    form = qobject_cast<AddItemScreen*>(h.top());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->controller().isEdit());
    h.type("itemNameField", "Jaggery");
    h.type("taxRateField", "");
    h.click("saveItemButton");
    ready(s);
    EXPECT_EQ(h.top(), s);
    EXPECT_EQ(h.find<QPushButton>("newItemButton")->text(), "NEW ITEM");
    EXPECT_EQ(names(s), QStringList({"Jaggery", "Mustard Oil", "Pen", "Salt", "Sugar"}))
        << "a saved item shows at once";
}

TEST_F(ItemListScreenTest, ATeamMemberHasNoEditButtons)
{
    h.prefs.setValue(AuthService::kUserRoleKey, "team");
    ItemListScreen* s = open();
    EXPECT_FALSE(RowClicks::clickAction(s->list(), 0));
    s->editRow(0);
    EXPECT_EQ(h.top(), s) << "nothing opens";
}

TEST_F(ItemListScreenTest, OnAWideWindowTheMovementsOfTheChosenItemFillThePaneBeside)
{
    ItemListScreen* s = open();
    ASSERT_TRUE(s->isWide());
    EXPECT_EQ(h.find<QWidget>("itemListPane")->width(), ListDetailLayout::kListWidth);
    EXPECT_TRUE(h.find<QLabel>("selectItemHint")->isVisible());
    EXPECT_EQ(h.find<QLabel>("selectItemHint")->text(), "Select an item to view stock ledger");

    RowClicks::clickRow(s->list(), 0); // Mustard Oil
    ItemLedgerView* first = s->detailView();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !first->controller().isLoading(); }));
    EXPECT_EQ(first->controller().item().id, "mustard");
    EXPECT_TRUE(s->controller().card(s->controller().shownItems()->rowAt(0), h.scope().l10n()).selected);

    RowClicks::clickRow(s->list(), 2); // Sugar: a view of its own
    h.settle();
    ItemLedgerView* second = s->detailView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->controller().item().id, "sugar");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !second->controller().isLoading(); }));
    EXPECT_EQ(second->controller().movements()->rowCount(), 1);

    RowClicks::clickRow(s->list(), 2); // the same item again: the same rows, not read again
    EXPECT_EQ(s->detailView(), second);
    EXPECT_EQ(second->controller().loads(), 1);
    EXPECT_EQ(h.top(), s) << "nothing is pushed on a wide window";
}

// The pane beside the list shows the item as it was just saved: edited in the form opened from the
// list, and sold in a bill saved elsewhere (the pane's stock and movements follow the store).
TEST_F(ItemListScreenTest, ThePaneBesideTheListShowsWhatWasJustSaved)
{
    ItemListScreen* s = open();
    RowClicks::clickRow(s->list(), 2); // Sugar
    ItemLedgerView* pane = s->detailView();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !pane->controller().isLoading(); }));
    EXPECT_EQ(h.find<ElidedLabel>("itemLedgerName")->text(), "Sugar");

    ASSERT_TRUE(RowClicks::clickAction(s->list(), 2));
    ASSERT_NE(qobject_cast<AddItemScreen*>(h.top()), nullptr);
    h.type("itemNameField", "Sugar 1kg");
    h.type("hsnCodeField", "1701"); // the form asks for the code with the stored rate
    h.click("saveItemButton");
    ready(s);
    ASSERT_EQ(h.top(), s) << h.snack().toStdString();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<ElidedLabel>("itemLedgerName")->text() == "Sugar 1kg"; }))
        << h.find<ElidedLabel>("itemLedgerName")->text().toStdString();
    EXPECT_EQ(s->controller().selectedItem()->name, "Sugar 1kg");

    // A bill saved by another screen moves the stock the pane shows, and lists the movement.
    h.db().saveTransaction(bill("s3", TransactionType::sale, "cust", 132, "2026-03-03T10:00:00.000"),
        {Records::line("l3", "s3", "sugar", 3, 44)});
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.find<QLabel>("itemLedgerStock")->text() == "35 KGS"; }))
        << h.find<QLabel>("itemLedgerStock")->text().toStdString();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return pane->controller().movements()->rowCount() == 2; }));
    EXPECT_EQ(s->detailView(), pane) << "the same item keeps its pane";
}

TEST_F(NarrowItemListScreenTest, OnANarrowWindowAnItemOpensItsOwnPageAndTheListReloadsAfter)
{
    ItemListScreen* s = open();
    ASSERT_FALSE(s->isWide());
    EXPECT_EQ(h.window().width(), ScreenHarness::kPhone.width()) << "the tab holds the phone window no wider";
    EXPECT_FALSE(h.find<QWidget>("itemDetailPane")->isVisible());
    RowClicks::clickRow(s->list(), 2);
    h.settle();
    auto* page = qobject_cast<ItemLedgerScreen*>(h.top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Sugar Ledger");
    h.db().insertItem(item("salt", "Salt", "Grocery", QStringLiteral("grocery"), 9, "KGS", 20));
    h.navigator().pop();
    ready(s);
    EXPECT_EQ(s->controller().shownCount(), 4);

    h.key("itemList", Qt::Key_Down);
    h.key("itemList", Qt::Key_Return); // from the keyboard too
    EXPECT_NE(qobject_cast<ItemLedgerScreen*>(h.top()), nullptr);
}

TEST_F(ItemListScreenTest, AFailedReadShowsErrorAndRetries)
{
    h.db().database().execute("UPDATE items SET default_rate = 'ten' WHERE id = 'pen'");
    ItemListScreen* s = new ItemListScreen(h.scope());
    h.show(s);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
    auto* state = s->findChild<StateView*>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->state(), StateView::State::Error);
    EXPECT_TRUE(h.find<QLabel>("stateErrorText")->text().startsWith("Error: "));
    {
        // Put right behind the screen's back (no store notice), so that only Retry reads again.
        const StoreChanges::Quiet unseen(&h.db().changes());
        h.db().database().execute("UPDATE items SET default_rate = 10 WHERE id = 'pen'");
    }
    h.click("retryButton");
    ready(s);
    EXPECT_EQ(state->state(), StateView::State::Content);
}

TEST_F(ItemListScreenTest, TextsArePlainAndFollowTheLanguage)
{
    h.db().insertCategory(category("html", "<b>Bold</b>"));
    ItemListScreen* s = open();
    h.click("categoryChip_html");
    ready(s);
    auto* heading = h.find<QLabel>("itemListHeading");
    EXPECT_EQ(heading->textFormat(), Qt::PlainText);
    EXPECT_EQ(heading->text(), "Filtering: <b>Bold</b>");
    h.setLanguage("hi");
    EXPECT_EQ(heading->text(), h.scope().l10n().filtering() + ": <b>Bold</b>");
    EXPECT_NE(h.scope().l10n().filtering(), "Filtering");
    EXPECT_EQ(h.find<QPushButton>("clearFilterButton")->text(), h.scope().l10n().clear());
}

TEST(InventoryRoutes, TheHomeScreenFindsTheTabAndTheForm)
{
    ScreenHarness h;
    for (const char* route : {"ItemsTab", "ItemListScreen"}) {
        std::unique_ptr<QWidget> tab(RouteRegistry::global().build(route, h.scope()));
        EXPECT_NE(qobject_cast<ItemListScreen*>(tab.get()), nullptr) << route;
    }
    EXPECT_TRUE(RouteRegistry::global().contains("ItemLedgerScreen"));
    EXPECT_TRUE(RouteRegistry::global().contains("/add_item"));
}

// A row's selling rate and stock are always drawn whole, on a phone and in the desktop's list
// column, in every script and direction: a long category name gives way (it is elided) instead.
TEST(ItemListFigures, RatesAndStockAreNeverCut)
{
    for (const QSize size : {ScreenHarness::kPhone, ScreenHarness::kDesktop}) {
        for (const char* language : {"en", "hi", "ur"}) {
            SCOPED_TRACE(std::string(language) + (size == ScreenHarness::kPhone ? " phone" : " desktop"));
            ScreenHarness h(HarnessOptions{size, false, QLatin1String(language)});
            const QString category = QStringLiteral("Household Cleaning Supplies and Kitchen Essentials");
            h.db().insertCategory(StockRecords::category("home", category));
            h.db().insertItem(StockRecords::item("soap", "Premium Sandalwood Bathing Soap Family Pack", category,
                                                 QStringLiteral("home"), 1250, "NOS", 450));
            h.db().insertItem(StockRecords::item("brush", "Toilet Brush", category, QStringLiteral("home"), 7, "NOS", 35));
            auto* screen = new ItemListScreen(h.scope());
            h.show(screen);
            ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
            h.settle();
            auto* list = h.find<CardListView>("itemList");
            ASSERT_NE(list, nullptr);
            for (const QString& figure : {QStringLiteral("₹450"), QStringLiteral("₹35"), QStringLiteral("1250 NOS"), QStringLiteral("7 NOS")})
                EXPECT_EQ(drawnLinesContaining(list->viewport(), figure).size(), 1) << figure.toStdString() << " is cut";
            EXPECT_TRUE(drawnLinesContaining(list->viewport(), category).isEmpty()) << "the long category is elided";
        }
    }
}

// Quantities read as the shop holds them, to three decimals at most and without trailing zeros: a
// half kilo in the list, a stock left with a binary residue in the item form, and the stock and
// movements in the pane beside the list.
TEST_F(ItemListScreenTest, QuantitiesShowAsStoredToThreeDecimals)
{
    h.db().insertItem(item("rice", "Rice", "Grocery", QStringLiteral("grocery"), 25.5, "KGS", 60));
    h.db().insertItem(item("dal", "Dal", "Grocery", QStringLiteral("grocery"), 9.099999999999998, "KGS", 90));
    h.db().saveTransaction(bill("s3", TransactionType::sale, "cust", 15, "2026-03-03T10:00:00.000"),
        {Records::line("l3", "s3", "rice", 0.125, 120)});
    ItemListScreen* s = open();
    const QStringList shown = names(s);
    const auto trailingOf = [&](const QString& name) {
        return s->controller().card(s->controller().shownItems()->rowAt(shown.indexOf(name)), h.scope().l10n()).trailing;
    };
    EXPECT_EQ(trailingOf("Rice"), "25.375 KGS");
    EXPECT_EQ(trailingOf("Dal"), "9.1 KGS");
    EXPECT_EQ(trailingOf("Sugar"), "38 KGS");

    RowClicks::clickRow(s->list(), shown.indexOf("Rice"));
    ItemLedgerView* pane = s->detailView();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !pane->controller().isLoading(); }));
    EXPECT_EQ(h.find<QLabel>("itemLedgerStock")->text(), "25.375 KGS");
    ASSERT_EQ(pane->controller().movements()->rowCount(), 1);
    EXPECT_EQ(ItemLedgerController::card(pane->controller().movements()->rowAt(0), "KGS").trailing, "- 0.125 KGS");

    ASSERT_TRUE(RowClicks::clickAction(s->list(), shown.indexOf("Dal")));
    ASSERT_NE(qobject_cast<AddItemScreen*>(h.top()), nullptr);
    EXPECT_EQ(h.find<FormField>("openingStockField")->findChild<QLineEdit*>()->text(), "9.1");
}

// A shop that imported its catalogue has thousands of top-level categories: the tab opens without
// building a chip for each (the UI thread made and laid out five thousand styled buttons for half
// a minute), and every category is still reached by moving along the row, with the arrow or by Tab.
TEST_F(ItemListScreenTest, ThousandsOfCategoriesAreMadeIntoChipsOnlyAsTheRowComesNearThem)
{
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 1200) "
        "INSERT INTO categories (id, business_id, name) SELECT printf('bulk%04d', n), 'biz-1', printf('Bulk %04d', n) FROM k");
    open();
    const auto made = [&] {
        int n = 0;
        for (QToolButton* chip : h.find<QWidget>("categoryChips")->findChildren<QToolButton*>())
            if (chip->objectName().startsWith("categoryChip_")) ++n;
        return n;
    };
    EXPECT_NE(h.find<QToolButton>("categoryChip_bulk0001"), nullptr);
    EXPECT_LE(made(), 100) << "chips were made for categories far beyond the row's end";

    // The arrow brings the next chips in, a batch at a time; moving along the row brings them in
    // as far as the last category.
    const int first = made();
    int presses = 0;
    while (made() < first + 3 * ChipRow::kBatch && presses < 300) {
        QWidget* after = h.find<QWidget>("chipsAfter");
        ASSERT_TRUE(after && after->isVisible()) << "no way on after " << made() << " chips";
        h.click("chipsAfter");
        ++presses;
    }
    EXPECT_GE(made(), first + 3 * ChipRow::kBatch) << "the arrow stopped bringing chips in";
    auto* row = h.find<ChipRow>("categoryChips");
    ASSERT_NE(row, nullptr);
    int moves = 0;
    while (!h.find<QToolButton>("categoryChip_grocery") && moves < 1000) {
        row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
        h.settle();
        ++moves;
    }
    ASSERT_NE(h.find<QToolButton>("categoryChip_grocery"), nullptr) << "the last category was never reached";
    EXPECT_NE(h.find<QToolButton>("categoryChip_bulk1200"), nullptr);
    EXPECT_EQ(made(), 1201);
}

// Tab from the last chip made goes on to chips made for it.
TEST_F(ItemListScreenTest, TabFromTheLastChipMadeReachesTheNextCategory)
{
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 500) "
        "INSERT INTO categories (id, business_id, name) SELECT printf('bulk%04d', n), 'biz-1', printf('Bulk %04d', n) FROM k");
    open();
    QToolButton* chip = h.find<QToolButton>("categoryChip_bulk0001");
    ASSERT_NE(chip, nullptr);
    chip->setFocus();
    for (int n = 1; n < 200; ++n) {
        QWidget* before = QApplication::focusWidget();
        ASSERT_NE(before, nullptr);
        QTest::keyClick(before, Qt::Key_Tab);
        h.settle();
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "categoryChip_bulk0200");
}
