// The item form's rules on a real store: the checks of a save with their exact messages (GST on
// and off), the item a save writes with GST on and off, new and edited, the unit an item opens
// with, category paths (deep chains, loops, unknown ids), the category the form preselects, quick
// categories, and a write that fails.
#include <QUuid>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/inventory/controllers/add_item_controller.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

// Exact texts the checks must give: two field errors, one snack bar message, and the not-a-number
// error.
const QString kHsnNeeded = QStringLiteral("HSN is compulsory if tax rate is provided");
const QString kRateNeeded = QStringLiteral("Tax rate is compulsory if HSN is provided");
const QString kHsnSnack = QStringLiteral("HSN Code is compulsory when Tax Rate is specified.");
const QString kNotANumber = QStringLiteral("Enter a valid number");

class AddItemControllerTest : public ::testing::Test {
protected:
    // Reads the stored profile, flips only the GST flag and writes it back. Reloading the
    // businesses makes forms built afterwards see the new setting.
    void setGst(bool on)
    {
        BusinessProfile profile = BusinessProfile::fromMap(*h.db().getBusinessProfile());
        profile.isGstEnabled = on;
        h.db().saveBusinessProfile(profile.toMap());
        h.scope().businessProvider().loadBusinesses();
    }
    // Builds a form, starts its category load and waits until loading ends. A new controller
    // reports loading until then.
    std::unique_ptr<AddItemController> form(std::optional<Item> item = std::nullopt,
        std::optional<QString> initialName = std::nullopt, std::optional<QString> initialId = std::nullopt)
    {
        auto c = std::make_unique<AddItemController>(h.scope(), std::move(item), initialName, initialId);
        c->loadCategories();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c->isLoading(); }));
        return c;
    }
    // Fills only name, tax rate and HSN code. Every other field keeps ItemFormValues' default.
    static ItemFormValues values(const QString& name, const QString& rate, const QString& hsn)
    {
        ItemFormValues v;
        v.name = name;
        v.taxRate = rate;
        v.hsnCode = hsn;
        return v;
    }
    // Scans every stored item for the id and returns nullopt when none matches.
    std::optional<Item> stored(const QString& id)
    {
        for (const QVariantMap& row : h.db().queryAllItems())
            if (row.value("id") == id) return Item::fromMap(row);
        return std::nullopt;
    }
    // An item with a rate, an HSN code and a purchase rate, as the edit cases open it.
    Item taxedItem()
    {
        Item i = Item::fromMap(item("oil-1", "Mustard Oil", "Oil", QStringLiteral("oil"), 12, "ltr", 180));
        i.taxRatePercent = 12;
        i.hsnCode = QStringLiteral("1514");
        i.barcode = QStringLiteral("8901234567890");
        i.lastPurchaseRate = 150;
        return i;
    }
    // A three-level chain, Grocery > Oil > Mustard Oil, and a separate Stationery: four
    // categories, a count the quick-category test relies on.
    void seedTree()
    {
        h.db().insertCategory(category("grocery", "Grocery"));
        h.db().insertCategory(category("oil", "Oil", QStringLiteral("grocery")));
        h.db().insertCategory(category("mustard", "Mustard Oil", QStringLiteral("oil")));
        h.db().insertCategory(category("stationery", "Stationery"));
    }

    ScreenHarness h;
};

} // namespace

TEST_F(AddItemControllerTest, ChecksOfASaveWithTheirMessages)
{
    struct Case {
        const char* what;
        bool gst;
        const char* name;
        const char* rate;
        const char* hsn;
        QString nameError, rateError, hsnError, snack;
    };
    // A null QString stands for "no message" in every column of the table.
    const QString none;
    // The rate decides which message an empty HSN gets. A non-zero rate like 5.0 marks the rate
    // field, 0 or 0.00 gives only the snack bar, and NaN, Infinity, text or an exponent such as
    // 1e1 count as not a number.
    const Case cases[] = {
        {"the defaults need an HSN code", true, "Pen", "5.0", "", none, kHsnNeeded, none, none},
        {"an empty rate passes", true, "Pen", "", "", none, none, none, none},
        {"blanks count as empty", true, "Pen", "   ", "  ", none, none, none, none},
        {"rate 0 without HSN: the snack bar", true, "Pen", "0", "", none, none, none, kHsnSnack},
        {"rate 0.00 is 0", true, "Pen", " 0.00 ", "", none, none, none, kHsnSnack},
        {"rate and HSN together", true, "Pen", "18", "4820", none, none, none, none},
        {"rate 0 with HSN", true, "Pen", "0", "4820", none, none, none, none},
        {"NaN is not a number, so not 0", true, "Pen", "NaN", "", none, kNotANumber, none, none},
        {"Infinity is not a number", true, "Pen", "Infinity", "", none, kNotANumber, none, none},
        {"text is not a number", true, "Pen", "abc", "", none, kNotANumber, none, none},
        {"HSN without a rate", true, "Pen", "", "4820", none, none, kRateNeeded, none},
        {"HSN with NaN as rate", true, "Pen", "NaN", "4820", none, kNotANumber, none, none},
        {"HSN with an exponent as rate", true, "Pen", "1e1", "4820", none, kNotANumber, none, none},
        {"a blank name", true, "   ", "", "", QStringLiteral("Name is required"), none, none, none},
        {"name and rate both wrong", true, "", "5.0", "", QStringLiteral("Name is required"), kHsnNeeded, none, none},
        {"GST off: the hidden fields are not checked", false, "Pen", "5.0", "", none, none, none, none},
        {"GST off: nor their cross-check", false, "Pen", "0", "", none, none, none, none},
        {"GST off: the name still is", false, "", "", "4820", QStringLiteral("Name is required"), none, none, none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case sets GST and opens a new form, so no case sees another's state.
        setGst(k.gst);
        auto c = form();
        const ItemFormCheck check = c->check(values(k.name, k.rate, k.hsn));
        EXPECT_EQ(check.name, k.nameError);
        EXPECT_EQ(check.taxRate, k.rateError);
        EXPECT_EQ(check.hsnCode, k.hsnError);
        EXPECT_EQ(check.snack, k.snack);
        // save must succeed exactly when the check passed. A snack bar message alone is enough to
        // fail it.
        EXPECT_EQ(c->save(values(k.name, k.rate, k.hsn)), check.passed());
    }
    // Only the cases that passed wrote an item.
    EXPECT_EQ(h.db().queryAllItems().size(), 6);
}

TEST_F(AddItemControllerTest, ANewItemWithGstOnTakesTheFieldsAsTyped)
{
    auto c = form();
    std::optional<Item> emitted;
    QObject::connect(c.get(), &AddItemController::saved, [&](const Item& i) { emitted = i; });
    // Surrounding spaces in name, rate and HSN are trimmed before storing.
    ItemFormValues v = values("  Gel Pen  ", " 18 ", " 9608 ");
    v.barcode = "  8901030865278 ";
    v.sellingRate = "12.5";
    v.openingStock = "-3";
    v.minStock = "";
    v.unit = "PCS";
    ASSERT_TRUE(c->save(v));
    ASSERT_TRUE(emitted);
    const std::optional<Item> saved = stored(emitted->id);
    ASSERT_TRUE(saved);
    // The new id is a random version-4 UUID, not derived from the name.
    EXPECT_FALSE(QUuid::fromString(saved->id).isNull());
    EXPECT_EQ(QUuid::fromString(saved->id).version(), QUuid::Random);
    // The item goes to the harness's active business.
    EXPECT_EQ(saved->businessId, "biz-1");
    EXPECT_EQ(saved->name, "Gel Pen");
    EXPECT_EQ(saved->defaultRate, 12.5);
    EXPECT_EQ(saved->currentStock, -3) << "the stock field corrects the figure, below zero too";
    EXPECT_EQ(saved->minStock, 5) << "left blank: the default";
    EXPECT_EQ(saved->taxRatePercent, 18);
    EXPECT_EQ(saved->hsnCode, "9608");
    EXPECT_EQ(saved->barcode, "8901030865278");
    EXPECT_EQ(saved->unit, "PCS");
    // With no category chosen, the item stores the text "Uncategorized" and no category id.
    EXPECT_EQ(saved->category, "Uncategorized");
    EXPECT_EQ(saved->categoryId, std::nullopt);
    EXPECT_EQ(saved->lastPurchaseRate, 0);
    EXPECT_EQ(emitted->toMap(), saved->toMap()) << "the result is the item as stored";

    // Empty rate: 5 and no HSN; a blank selling rate saves as 0.
    ItemFormValues plain = values("Eraser", "", "");
    plain.sellingRate = "";
    plain.openingStock = "";
    plain.minStock = "";
    // The same form saves a second new item. The saved connection overwrites emitted, so
    // emitted->id below is now the eraser's id.
    ASSERT_TRUE(c->save(plain));
    const Item eraser = *stored(emitted->id);
    EXPECT_EQ(eraser.name, "Eraser");
    // An empty rate takes 5 and leaves the HSN code unset, the same values a blank form opens
    // with.
    EXPECT_EQ(eraser.taxRatePercent, 5);
    EXPECT_EQ(eraser.hsnCode, std::nullopt);
    EXPECT_EQ(eraser.defaultRate, 0);
    EXPECT_EQ(eraser.currentStock, 0);
    EXPECT_EQ(eraser.minStock, 5);
    EXPECT_EQ(eraser.barcode, std::nullopt);
}

TEST_F(AddItemControllerTest, WithGstOffANewItemGetsNoTaxAndAnEditedOneKeepsItsOwn)
{
    setGst(false);
    auto fresh = form();
    ASSERT_FALSE(fresh->isGstOn());
    std::optional<Item> added;
    QObject::connect(fresh.get(), &AddItemController::saved, [&](const Item& i) { added = i; });
    ASSERT_TRUE(fresh->save(values("Pen", "18", "9608")));
    // With GST off, the rate and HSN typed into the hidden fields are ignored: 0 and no code.
    EXPECT_EQ(stored(added->id)->taxRatePercent, 0);
    EXPECT_EQ(stored(added->id)->hsnCode, std::nullopt);

    h.db().insertCategory(category("grocery", "Grocery"));
    h.db().insertCategory(category("oil", "Oil", QStringLiteral("grocery")));
    const Item original = taxedItem();
    // The original is stored first so that the edit's save replaces a row instead of adding one.
    h.db().insertItem(original.toMap());
    auto edit = form(original);
    ItemFormValues v = edit->initialValues();
    v.name = "Mustard Oil 1L";
    v.taxRate = ""; // what the hidden fields hold does not matter
    v.hsnCode = "";
    ASSERT_TRUE(edit->save(v));
    const Item saved = *stored("oil-1");
    EXPECT_EQ(saved.name, "Mustard Oil 1L");
    EXPECT_EQ(saved.taxRatePercent, 12) << "kept while GST is off";
    EXPECT_EQ(saved.hsnCode, "1514");
    // The purchase rate is not a form field, and the edit keeps it.
    EXPECT_EQ(saved.lastPurchaseRate, 150);
    EXPECT_EQ(saved.category, "Oil");
    EXPECT_EQ(saved.categoryId, "oil");
    // The form opens an item with its unit code ("ltr" opens as "LTR"), and saving writes that
    // code back.
    EXPECT_EQ(saved.unit, "LTR") << "the stored unit changes on save";

    // Switched on again, the form opens with them and a save writes what the fields hold.
    setGst(true);
    auto again = form(saved);
    // A stored rate of 12 opens as the text "12.0".
    EXPECT_EQ(again->initialValues().taxRate, "12.0");
    EXPECT_EQ(again->initialValues().hsnCode, "1514");
    ItemFormValues w = again->initialValues();
    w.taxRate = "18";
    ASSERT_TRUE(again->save(w));
    EXPECT_EQ(stored("oil-1")->taxRatePercent, 18);
    EXPECT_EQ(stored("oil-1")->id, "oil-1");
    EXPECT_EQ(stored("oil-1")->lastPurchaseRate, 150);
    // Two items: the Pen from the start of this test, and oil-1 edited twice in place.
    EXPECT_EQ(h.db().queryAllItems().size(), 2) << "an edit replaces, never adds";
}

TEST_F(AddItemControllerTest, AnEditedItemOpensWithItsValues)
{
    Item i = taxedItem();
    i.defaultRate = 120;
    i.currentStock = 2.5;
    i.minStock = 10;
    i.hsnCode.reset();
    i.barcode.reset();
    // Opening only formats the item's numbers: 120 becomes "120.0", 2.5 stays "2.5", and a minimum
    // stock of 10 becomes "10".
    const ItemFormValues v = form(i)->initialValues();
    EXPECT_EQ(v.name, "Mustard Oil");
    EXPECT_EQ(v.sellingRate, "120.0");
    EXPECT_EQ(v.openingStock, "2.5");
    EXPECT_EQ(v.minStock, "10");
    EXPECT_EQ(v.taxRate, "12.0");
    EXPECT_EQ(v.hsnCode, "");
    EXPECT_EQ(v.barcode, "");
    EXPECT_EQ(v.unit, "LTR");
    // A blank form's defaults, including the 5.0 rate the empty-rate save fell back to.
    const ItemFormValues blank = form()->initialValues();
    EXPECT_EQ(QStringList({blank.sellingRate, blank.openingStock, blank.minStock, blank.taxRate, blank.unit}),
        QStringList({"0.0", "0.0", "5.0", "5.0", "NOS"}));
}

TEST_F(AddItemControllerTest, UnitsAndTheUnitAnItemOpensWith)
{
    const QList<GstUnit>& units = AddItemController::units();
    // A fixed list of 34 units; label() shows the code followed by its name in brackets.
    ASSERT_EQ(units.size(), 34);
    EXPECT_EQ(units.first().code, "NOS");
    EXPECT_EQ(units.at(2).label(), "KGS (KILOGRAMS)");
    EXPECT_EQ(units.at(27).label(), "TGM (TEN GROSS)");
    EXPECT_EQ(units.last().code, "OTH");
    // Codes match regardless of case and some short words map to codes. Unknown words, the empty
    // string and " kg" (nothing trims the space) fall back to NOS.
    const char* const cases[][2] = {{"kg", "KGS"}, {"KGS", "KGS"}, {"Box", "BOX"}, {"litres", "NOS"}, {"g", "GMS"},
        {"ml", "MLT"}, {"Meter", "MET"}, {"pcs", "PCS"}, {"doz", "DOZ"}, {"", "NOS"}, {" kg", "NOS"}};
    for (const auto& k : cases)
        EXPECT_EQ(AddItemController::unitCodeFor(QLatin1String(k[0])), QLatin1String(k[1])) << k[0];
}

TEST_F(AddItemControllerTest, CategoryPaths)
{
    seedTree();
    auto c = form();
    EXPECT_EQ(AddItemController::getCategoryPath(h.db(), QStringLiteral("mustard")), "Grocery > Oil > Mustard Oil");
    EXPECT_EQ(AddItemController::getCategoryPath(h.db(), QStringLiteral("grocery")), "Grocery");
    // An id with no stored category and no id at all both give "Uncategorized".
    EXPECT_EQ(AddItemController::getCategoryPath(h.db(), QStringLiteral("gone")), "Uncategorized");
    EXPECT_EQ(AddItemController::getCategoryPath(h.db(), std::nullopt), "Uncategorized");

    // A chain of 12 shows its 10 lowest levels; a loop ends after 10 names.
    QList<Category> chain;
    // Twelve categories, each one the parent of the next: L1 is the root and L12 the deepest.
    for (int i = 1; i <= 12; ++i) {
        Category k;
        k.id = QString::number(i);
        k.name = QStringLiteral("L%1").arg(i);
        if (i > 1) k.parentId = QString::number(i - 1);
        chain.append(k);
    }
    // Walking up from L12 stops after 10 names, so the two nearest the root, L1 and L2, are left
    // out.
    EXPECT_EQ(AddItemController::categoryPath(chain, QStringLiteral("12")),
        "L3 > L4 > L5 > L6 > L7 > L8 > L9 > L10 > L11 > L12");
    // a and b name each other as parent. Walking up from A never reaches a root, so the 10-name
    // limit alone ends the path.
    Category a{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), std::nullopt};
    Category b{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), std::nullopt};
    EXPECT_EQ(AddItemController::categoryPath({a, b}, QStringLiteral("a")), "B > A > B > A > B > A > B > A > B > A");
}

TEST_F(AddItemControllerTest, TheCategoryTheFormOpensWith)
{
    seedTree();
    Item inOil = taxedItem();
    // An edited item with only a category text and no id, for the case where that text must
    // survive.
    Item noId = inOil;
    noId.categoryId.reset();
    noId.category = "Loose Oil";
    struct Case {
        const char* what;
        std::optional<Item> item;
        std::optional<QString> name, id;
        QString path;
        std::optional<QString> selected;
    };
    // Order of preference: an explicit id, then the edited item's category, then an exact,
    // case-sensitive name match. An item without id keeps its own text and selects nothing.
    const Case cases[] = {
        {"nothing to resolve", std::nullopt, std::nullopt, std::nullopt, "Uncategorized", std::nullopt},
        {"by id", std::nullopt, std::nullopt, QStringLiteral("mustard"), "Grocery > Oil > Mustard Oil",
            QStringLiteral("mustard")},
        {"by name", std::nullopt, QStringLiteral("Oil"), std::nullopt, "Grocery > Oil", QStringLiteral("oil")},
        {"a name that matches none", std::nullopt, QStringLiteral("Dairy"), std::nullopt, "Uncategorized",
            std::nullopt},
        {"the name must match exactly", std::nullopt, QStringLiteral("oil"), std::nullopt, "Uncategorized",
            std::nullopt},
        {"the id wins over the name", std::nullopt, QStringLiteral("Oil"), QStringLiteral("stationery"),
            "Stationery", QStringLiteral("stationery")},
        {"an edited item's category", inOil, std::nullopt, std::nullopt, "Grocery > Oil", QStringLiteral("oil")},
        {"the id wins over the edited item's", inOil, std::nullopt, QStringLiteral("grocery"), "Grocery",
            QStringLiteral("grocery")},
        {"an edited item without id keeps its text", noId, QStringLiteral("Dairy"), std::nullopt, "Loose Oil",
            std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Built directly, not through form(), to see that it reports loading before loadCategories
        // is called.
        AddItemController c(h.scope(), k.item, k.name, k.id);
        EXPECT_TRUE(c.isLoading());
        c.loadCategories();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading(); }));
        EXPECT_EQ(c.categoryPathText(), k.path);
        EXPECT_EQ(c.selectedCategoryId(), k.selected);
    }
    // A deep choice stores the last name and its own id.
    auto c = form();
    // Selecting resolves the path asynchronously, so the test waits for the id.
    c->selectCategory(QStringLiteral("mustard"));
    EXPECT_TRUE(TestEnv::waitUntil([&] { return c->selectedCategoryId() == QStringLiteral("mustard"); }));
    EXPECT_EQ(c->categoryPathText(), "Grocery > Oil > Mustard Oil");
    // The built item stores only the deepest name, not the whole path, together with that
    // category's id.
    const Item built = c->build(values("Kachi Ghani", "", ""), "biz-1");
    EXPECT_EQ(built.category, "Mustard Oil");
    EXPECT_EQ(built.categoryId, "mustard");
}

TEST_F(AddItemControllerTest, QuickCategoriesAreWrittenUnderTheLevelAndNotSelected)
{
    seedTree();
    auto c = form();
    // A name that is blank after trimming returns nullopt and writes nothing.
    EXPECT_EQ(c->quickCreateCategory(QStringLiteral("oil"), "   "), std::nullopt);
    EXPECT_EQ(h.db().queryAllCategories().size(), 4) << "a blank name writes nothing";
    const std::optional<Category> made = c->quickCreateCategory(QStringLiteral("oil"), "  Sesame Oil ");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name, "Sesame Oil");
    EXPECT_EQ(made->parentId, "oil");
    EXPECT_EQ(made->iconCode, std::nullopt);
    EXPECT_EQ(QUuid::fromString(made->id).version(), QUuid::Random);
    QStringList under;
    for (const Category& k : AddItemController::categoriesUnder(h.db(), QStringLiteral("oil")).categories)
        under << k.name;
    // The new category sits under Oil beside the seeded Mustard Oil.
    EXPECT_EQ(under, QStringList({"Mustard Oil", "Sesame Oil"}));
    // Creating a category does not change the form's selection.
    EXPECT_EQ(c->selectedCategoryId(), std::nullopt);
    const std::optional<Category> top = c->quickCreateCategory(std::nullopt, "Dairy");
    ASSERT_TRUE(top);
    // Three top-level categories: Grocery, Stationery and the new Dairy.
    EXPECT_EQ(AddItemController::categoriesUnder(h.db(), std::nullopt).categories.size(), 3);
}

TEST_F(AddItemControllerTest, AFailedWriteIsReportedAndLeavesTheLoadingState)
{
    // This trigger makes every insert into items fail with the given message, so the save's write
    // fails inside SQLite.
    h.db().database().execute(QStringLiteral(
        "CREATE TRIGGER no_items BEFORE INSERT ON items BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    auto c = form();
    QStringList failures;
    bool savedSignal = false;
    QObject::connect(c.get(), &ScreenController::failed, [&](const QString& m) { failures << m; });
    QObject::connect(c.get(), &AddItemController::saved, [&] { savedSignal = true; });
    EXPECT_FALSE(c->save(values("Pen", "", "")));
    EXPECT_FALSE(savedSignal);
    EXPECT_FALSE(c->isLoading());
    ASSERT_EQ(failures.size(), 1);
    // The reported text starts with "Error: " and carries SQLite's message.
    EXPECT_TRUE(failures.first().startsWith("Error: ")) << failures.first().toStdString();
    EXPECT_TRUE(failures.first().contains("disk is full")) << failures.first().toStdString();
    EXPECT_TRUE(h.db().queryAllItems().isEmpty());
}
