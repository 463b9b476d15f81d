// An item's stock movements on a real store: each kind of bill with its direction, title, quantity
// and rate; the order by bill date; the stock figure of the record given; what a record of the
// same or another item does; deleted bills; and a failed read.
#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/inventory/controllers/item_ledger_controller.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

// Each test starts from one customer, one supplier and two items with no stock, all in a fresh
// store.
class ItemLedgerControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(party("cust", "Asha", PartyType::customer, 0));
        h.db().insertParty(party("supp", "Bharat Wholesale", PartyType::supplier, 0));
        h.db().insertItem(item("soap", "Soap", "Bath", std::nullopt, 0, "NOS", 30));
        h.db().insertItem(item("salt", "Salt", "Grocery", std::nullopt, 0, "KGS", 20));
    }
    // The record handed to the controller says 6 in stock while the store says 0, so the header's
    // figure can be traced to the record.
    Item soap() { return Item::fromMap(item("soap", "Soap", "Bath", std::nullopt, 6, "NOS", 30)); }
    // Saves a one-line bill whose total is qty × rate and whose number is "N" plus the id; the
    // line is for soap unless another item is given.
    void save(const QString& id, TransactionType type, const QString& party, const QString& date, double qty,
        double rate, const QString& itemId = "soap")
    {
        h.db().saveTransaction(
            bill(id, type, party, qty * rate, date, "N" + id), {Records::line("l" + id, id, itemId, qty, rate)});
    }
    // Builds each movement's card with the controller's item's unit, as the screen does.
    QList<RowCard> cards(ItemLedgerController& c)
    {
        QList<RowCard> out;
        for (const QVariantMap& row : c.movements()->rows())
            out << ItemLedgerController::card(row, c.item().unit);
        return out;
    }
    static void loaded(ItemLedgerController& c)
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading(); }));
    }

    ScreenHarness h;
};

} // namespace

TEST_F(ItemLedgerControllerTest, EachKindOfBillMovesTheStockItsWayOldestFirst)
{
    // Saved out of date order; listed by bill date.
    save("4", TransactionType::saleReturn, "cust", "2025-03-08T09:00:00.000", 1, 30);
    save("1", TransactionType::sale, "cust", "2025-03-05T14:30:00.000", 3, 32.5);
    save("3", TransactionType::purchaseReturn, "supp", "2025-03-07T18:05:00.000", 2, 25);
    save("2", TransactionType::purchase, "supp", "2025-03-06T00:10:00.000", 10, 25);
    // A bill for salt, which must not appear in the soap ledger.
    save("5", TransactionType::sale, "cust", "2025-03-09T10:00:00.000", 4, 20, "salt"); // another item
    ItemLedgerController c(h.scope(), soap());
    c.load();
    loaded(c);
    struct Row {
        const char* title;
        const char* when;
        const char* party;
        const char* figure;
        Tone tone;
        AppIcons::Name icon;
        const char* rate;
    };
    // Sales and purchase returns take stock out (minus, negative tone); purchases and sale returns
    // bring it in; the caption is the line's rate to two decimals.
    const QList<Row> expected = {
        {"Sale Bill (N1)", "05 Mar 2025, 02:30 PM", "Party: Asha", "- 3 NOS", Tone::Negative, AppIcons::Name::CartOut,
            "₹32.50"},
        {"Purchase Bill (N2)", "06 Mar 2025, 12:10 AM", "Party: Bharat Wholesale", "+ 10 NOS", Tone::Positive,
            AppIcons::Name::CartIn, "₹25.00"},
        {"Purchase Return (N3)", "07 Mar 2025, 06:05 PM", "Party: Bharat Wholesale", "- 2 NOS", Tone::Negative,
            AppIcons::Name::CartOut, "₹25.00"},
        {"Sale Return (N4)", "08 Mar 2025, 09:00 AM", "Party: Asha", "+ 1 NOS", Tone::Positive,
            AppIcons::Name::CartIn, "₹30.00"},
    };
    const QList<RowCard> shown = cards(c);
    ASSERT_EQ(shown.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(shown[i].title, expected[i].title);
        EXPECT_EQ(shown[i].subtitle, QStringList({expected[i].when, expected[i].party}));
        EXPECT_EQ(shown[i].trailing, expected[i].figure);
        EXPECT_EQ(shown[i].trailingTone, expected[i].tone);
        EXPECT_EQ(shown[i].icon, expected[i].icon);
        EXPECT_EQ(shown[i].caption, expected[i].rate);
    }
}

TEST_F(ItemLedgerControllerTest, TheHeaderShowsTheRecordsStockGreenOnlyAboveZero)
{
    struct Case {
        double stock;
        QString unit, text;
        Tone tone;
    };
    // 0.0004 KGS shows as "0 KGS" yet is green: the text drops digits below the third decimal,
    // while the tone follows the unrounded value above zero.
    for (const Case& k : {Case{12.5, "KGS", "12.5 KGS", Tone::Positive}, Case{0, "NOS", "0 NOS", Tone::Negative},
             Case{-3, "NOS", "-3 NOS", Tone::Negative}, Case{0.004, "KGS", "0.004 KGS", Tone::Positive},
             Case{0.0004, "KGS", "0 KGS", Tone::Positive}}) {
        Item i = soap();
        i.currentStock = k.stock;
        i.unit = k.unit;
        ItemLedgerController c(h.scope(), i);
        EXPECT_EQ(c.stockText(), k.text);
        EXPECT_EQ(c.stockTone(), k.tone) << k.stock;
    }
}

TEST_F(ItemLedgerControllerTest, TheSameItemKeepsItsRowsAnotherItemIsReadAnew)
{
    save("1", TransactionType::sale, "cust", "2025-03-05T14:30:00.000", 3, 30);
    save("2", TransactionType::sale, "cust", "2025-03-06T14:30:00.000", 5, 20, "salt");
    // The queued store notices are handled first, so the loads counted below are this screen's
    // own.
    ASSERT_TRUE(TestEnv::runQueued()); // the store's notice of those saves comes before the screen
    ItemLedgerController c(h.scope(), soap());
    c.load();
    loaded(c);
    ASSERT_EQ(c.movements()->rowCount(), 1);

    Item renamed = soap();
    renamed.name = "Soap Bar";
    renamed.currentStock = 99;
    // Same item id: the record and its stock are replaced, but the movements are not read again.
    c.setItem(renamed);
    EXPECT_EQ(c.loads(), 1) << "a record of the same item is not read again";
    EXPECT_EQ(c.item().name, "Soap Bar");
    EXPECT_EQ(c.stockText(), "99 NOS");

    // A different item id reads its movements anew.
    c.setItem(Item::fromMap(item("salt", "Salt", "Grocery", std::nullopt, 0, "KGS", 20)));
    EXPECT_EQ(c.loads(), 2);
    loaded(c);
    ASSERT_EQ(c.movements()->rowCount(), 1);
    EXPECT_EQ(cards(c)[0].trailing, "- 5 KGS");
}

TEST_F(ItemLedgerControllerTest, DeletedBillsAndHandSetStockAreNoMovements)
{
    save("1", TransactionType::purchase, "supp", "2025-03-05T14:30:00.000", 10, 30);
    save("2", TransactionType::sale, "cust", "2025-03-06T14:30:00.000", 4, 30);
    // A deleted bill no longer counts as a movement.
    h.db().deleteTransaction("2");
    // Stock written straight into the item, with no bill behind it, adds no row.
    h.db().insertItem(item("soap", "Soap", "Bath", std::nullopt, 500, "NOS", 30)); // set by hand
    ItemLedgerController c(h.scope(), soap());
    c.load();
    loaded(c);
    ASSERT_EQ(c.movements()->rowCount(), 1);
    EXPECT_EQ(cards(c)[0].title, "Purchase Bill (N1)");

    // An item with no bills loads to an empty list without an error.
    ItemLedgerController none(h.scope(), Item::fromMap(item("salt", "Salt", "Grocery", std::nullopt, 0, "KGS")));
    none.load();
    loaded(none);
    EXPECT_EQ(none.movements()->rowCount(), 0);
    EXPECT_EQ(none.error(), "");
}

TEST_F(ItemLedgerControllerTest, AFailedReadLeavesLoadingAndSaysWhy)
{
    // Without the lines table the read fails, and the error names the missing table.
    h.db().database().execute("DROP TABLE transaction_items");
    ItemLedgerController c(h.scope(), soap());
    c.load();
    loaded(c);
    EXPECT_TRUE(c.error().startsWith("Error: ")) << c.error().toStdString();
    EXPECT_TRUE(c.error().contains("transaction_items")) << c.error().toStdString();
}
