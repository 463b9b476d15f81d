// The items tab's rules on a real store: which items each level of the category tree shows (by
// category name, not by tree), the chips of a level, the low-stock count of the whole business,
// who may edit, what a card says, the selection across reloads, and a failed read.
#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/inventory/controllers/item_list_controller.h"
#include "screen_harness.h"
#include "services/auth_service.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

class ItemListControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two branches each with a category named Oil.
        h.db().insertCategory(category("grocery", "Grocery"));
        h.db().insertCategory(category("oil-g", "Oil", QStringLiteral("grocery")));
        h.db().insertCategory(category("pulses", "Pulses", QStringLiteral("grocery")));
        h.db().insertCategory(category("kitchen", "Kitchen"));
        h.db().insertCategory(category("oil-k", "Oil", QStringLiteral("kitchen")));
        h.db().insertItem(item("sugar", "Sugar", "Grocery", QStringLiteral("grocery"), 40, "KGS", 44, 5));
        h.db().insertItem(item("mustard", "Mustard Oil", "Oil", QStringLiteral("oil-g"), 2, "NOS", 180, 5));
        h.db().insertItem(item("lamp", "Lamp Oil", "Oil", QStringLiteral("oil-k"), 5, "NOS", 60, 5));
        h.db().insertItem(item("dal", "Toor Dal", "Pulses", QStringLiteral("pulses"), 30, "KGS", 140, 5));
    }

    ItemListController& started()
    {
        c.start();
        settled();
        return c;
    }
    void settled()
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading() && c.lowStockCount().has_value(); }));
    }
    QStringList shownNames()
    {
        QStringList names;
        for (int i = 0; i < c.shownCount(); ++i)
            names << c.itemAt(i).name;
        return names;
    }
    QStringList chipNames()
    {
        QStringList names;
        for (const Category& cat : c.subCategories())
            names << cat.name + "/" + cat.id;
        return names;
    }
    Category cat(const QString& id, const QString& name) { return Category::fromMap(category(id, name)); }

    ScreenHarness h;
    ItemListController c{h.scope()};
};

} // namespace

// The store rows from SetUp hold two categories named Oil, with ids oil-g under Grocery and oil-k
// under Kitchen. A level's items are matched on the category name stored with each item, not on
// the id, so the same name in two branches lists both branches' items. A level's chips, by
// contrast, are its child categories by id.
TEST_F(ItemListControllerTest, EachLevelShowsTheItemsFiledUnderItsNameNotItsBranch)
{
    started();
    EXPECT_TRUE(c.atTop());
    // The expected orders here and below are by item name, so a change in the shown order fails
    // these checks.
    EXPECT_EQ(shownNames(), QStringList({"Lamp Oil", "Mustard Oil", "Sugar", "Toor Dal"})) << "by name at the top";
    EXPECT_EQ(chipNames(), QStringList({"Grocery/grocery", "Kitchen/kitchen"}));

    // Grocery's chips are only its own children, Oil/oil-g and Pulses/pulses, so Kitchen's Oil is
    // not among them. Mustard Oil and Toor Dal are filed under Oil and Pulses, so only Sugar,
    // filed under "Grocery", shows.
    c.openCategory(cat("grocery", "Grocery"));
    settled();
    EXPECT_EQ(shownNames(), QStringList({"Sugar"})) << "items of its sub-categories are not listed";
    EXPECT_EQ(chipNames(), QStringList({"Oil/oil-g", "Pulses/pulses"}));

    // Oil of the grocery branch also lists the kitchen's Oil item: the match is on the name.
    c.openCategory(cat("oil-g", "Oil"));
    settled();
    EXPECT_EQ(c.openCategoryName(), "Oil");
    EXPECT_EQ(shownNames(), QStringList({"Lamp Oil", "Mustard Oil"}));
    EXPECT_TRUE(c.subCategories().isEmpty()) << "a leaf has no chips";

    // The filter is two levels deep at this point, and one reset still lands at the top with all
    // four items and the two root chips.
    c.resetFilter(); // straight to the top from any depth
    settled();
    EXPECT_TRUE(c.atTop());
    EXPECT_EQ(c.shownCount(), 4);
    EXPECT_EQ(chipNames(), QStringList({"Grocery/grocery", "Kitchen/kitchen"}));
}

// Only Mustard Oil (stock 2) and Lamp Oil (stock 5) sit at or below their level of 5. Sugar (40)
// and Toor Dal (30) do not, so the count is 2 whichever category is open.
TEST_F(ItemListControllerTest, LowStockCountsTheWholeBusinessWhateverIsOpen)
{
    started();
    EXPECT_EQ(c.lowStockCount(), 2) << "Mustard Oil at 2 and Lamp Oil at 5, both at or below 5";
    c.openCategory(cat("pulses", "Pulses"));
    settled();
    EXPECT_EQ(c.lowStockCount(), 2);
    // Inserting rows with existing ids rewrites them. The stocks become 50 and 6, both above 5, so
    // no item is low any more and the count drops to 0.
    h.db().insertItem(item("mustard", "Mustard Oil", "Oil", QStringLiteral("oil-g"), 50, "NOS", 180, 5));
    h.db().insertItem(item("lamp", "Lamp Oil", "Oil", QStringLiteral("oil-k"), 6, "NOS", 60, 5));
    c.load();
    settled();
    // The count is an optional, so 0 here means a finished read found none, unlike an empty
    // optional, which means not yet known.
    EXPECT_EQ(c.lowStockCount(), 0) << "known to be none: the banner stays hidden";
}

TEST_F(ItemListControllerTest, OnlyAnAdminEdits)
{
    // A freshly built controller reports the "team" role and no edit right before start has read
    // the stored role.
    EXPECT_EQ(c.role(), "team") << "until the role has been read";
    EXPECT_FALSE(c.canEdit());
    struct Case {
        std::optional<QString> stored;
        bool edits;
    };
    // A missing stored role and "admin" both allow edits, while "team" does not. "Admin" is
    // refused too, so the comparison is case-sensitive.
    for (const Case& k : {Case{std::nullopt, true}, Case{QStringLiteral("admin"), true},
             Case{QStringLiteral("team"), false}, Case{QStringLiteral("Admin"), false}}) {
        SCOPED_TRACE(k.stored.value_or("(missing)").toStdString());
        // The stored key is written or removed before a new controller is built and started. The
        // checks just after start, with no wait, expect the role to be read already by then.
        if (k.stored)
            h.prefs.setValue(AuthService::kUserRoleKey, *k.stored);
        else
            h.prefs.remove(AuthService::kUserRoleKey);
        ItemListController fresh(h.scope());
        fresh.start();
        EXPECT_EQ(fresh.canEdit(), k.edits);
        // The card's action flag follows canEdit, so the edit button appears exactly where editing
        // is allowed.
        EXPECT_EQ(fresh.card(item("x", "X", "Oil", std::nullopt, 1), h.scope().l10n()).action, k.edits);
        // The wait lets this controller's read finish before it is destroyed at the end of the
        // iteration.
        TestEnv::waitUntil([&] { return !fresh.isLoading(); });
    }
}

TEST_F(ItemListControllerTest, ACardShowsBadgeCategoryRateAndStockAsStored)
{
    started();
    struct Case {
        QVariantMap row;
        QString badge, subtitle, trailing;
    };
    // The badge is the first letter of the name, upper-cased ("sugar" gives "S"), and an empty
    // name gives an empty badge with hasBadge still true. The rate always shows two decimals: 99.5
    // prints 99.50 and 1e-7 prints 0.00. The stock prints as stored with its unit, even when it is
    // -4 or 0.4.
    const QList<Case> cases = {
        {item("a", "sugar", "Grocery", std::nullopt, 12, "KGS", 120), "S", "Category: Grocery | Selling Rate: ₹120.00",
            "12 KGS"},
        {item("b", "Oil", "Oil", std::nullopt, 2.6, "NOS", 99.5), "O", "Category: Oil | Selling Rate: ₹99.50", "2.6 NOS"},
        {item("c", "Ghee", "Dairy", std::nullopt, -4, "NOS", 0), "G", "Category: Dairy | Selling Rate: ₹0.00", "-4 NOS"},
        {item("d", "", "Misc", std::nullopt, 0.4, "NOS", 1e-7), "", "Category: Misc | Selling Rate: ₹0.00", "0.4 NOS"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row.value("name").toString().toStdString());
        const RowCard card = c.card(k.row, h.scope().l10n());
        EXPECT_TRUE(card.hasBadge);
        EXPECT_EQ(card.badge, k.badge);
        EXPECT_EQ(card.subtitle, QStringList{k.subtitle});
        EXPECT_EQ(card.trailing, k.trailing);
        // All four rows, including the negative stock, get the same "In Stock" caption.
        EXPECT_EQ(card.caption, "In Stock");
        EXPECT_EQ(card.actionTip, "Edit Item");
        EXPECT_FALSE(card.selected);
    }
}

TEST_F(ItemListControllerTest, TheSelectionFollowsTheStoredRecordAfterAnEditMadeElsewhere)
{
    started();
    // In name order the rows are Lamp Oil, Mustard Oil, Sugar and Toor Dal, so index 1 is Mustard
    // Oil.
    const Item chosen = c.itemAt(1); // Mustard Oil, stock 2
    c.select(chosen);
    EXPECT_TRUE(c.card(c.shownItems()->rowAt(1), h.scope().l10n()).selected);
    EXPECT_TRUE(c.card(c.shownItems()->rowAt(1), h.scope().l10n()).titleBold);
    EXPECT_FALSE(c.card(c.shownItems()->rowAt(0), h.scope().l10n()).selected);
    // Saved by another screen: the list reads again by itself, and the pane shows the record now.
    h.db().insertItem(item("mustard", "Mustard Oil", "Oil", QStringLiteral("oil-g"), 77, "NOS", 180, 5));
    // No load() is called. The store change alone must make the list read again, and the selected
    // item must then carry the new stock while keeping the same id.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.itemAt(1).currentStock == 77; }));
    settled();
    ASSERT_TRUE(c.selectedItem());
    EXPECT_EQ(c.selectedItem()->id, chosen.id);
    EXPECT_EQ(c.selectedItem()->currentStock, 77);
    // Deleted, it leaves the pane.
    h.db().database().execute("DELETE FROM items WHERE id = 'mustard'");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !c.selectedItem(); }));
    // Another item chosen, from a list older than the store, while a read runs: the hand-over
    // gives it its own stored record.
    const Item sugar = c.itemAt(1);
    ASSERT_EQ(sugar.name, "Sugar");
    h.db().insertItem(item("sugar", "Sugar", "Grocery", QStringLiteral("grocery"), 12, "KGS", 44, 5));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.itemAt(1).currentStock == 12; }));
    settled();
    c.load();
    // The select below must land while a read is running. The stale copy holds stock 40, yet once
    // the read settles the selection must show the stored 12.
    ASSERT_TRUE(c.isLoading());
    c.select(sugar);
    settled();
    ASSERT_TRUE(c.selectedItem());
    EXPECT_EQ(c.selectedItem()->id, sugar.id);
    EXPECT_EQ(c.selectedItem()->currentStock, 12);
}

// Text in a numeric column makes the whole read fail. Loading must still end, and the error must
// start with "Error: " and name the column. After the row is repaired, a plain load() clears the
// error and all four items show.
TEST_F(ItemListControllerTest, AFailedReadLeavesLoadingAndSaysWhy)
{
    // A stock that is text cannot be read as an item.
    h.db().database().execute("UPDATE items SET current_stock = 'lots' WHERE id = 'dal'");
    c.start();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading(); }));
    EXPECT_TRUE(c.error().startsWith("Error: ")) << c.error().toStdString();
    EXPECT_TRUE(c.error().contains("current_stock")) << c.error().toStdString();
    h.db().database().execute("UPDATE items SET current_stock = 3 WHERE id = 'dal'");
    c.load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading(); }));
    EXPECT_EQ(c.error(), "");
    EXPECT_EQ(c.shownCount(), 4);
}
