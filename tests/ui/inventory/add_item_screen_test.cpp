// The item form driven through its controls, pushed by route as its callers push it: the checks
// with their exact texts under the fields and in the snack bar, the saved item handed back to the
// caller with GST on, an edit with GST off keeping rate and HSN code, leaving without saving, a
// failed write, the category picker down the tree with categories made on the way, and the barcode
// scan fed with camera frames of a drawn barcode, and without a camera.
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "barcode_images.h"
#include "pointer_input.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/inventory/screens/barcode_scanner_sheet.h"
#include "features/inventory/screens/category_picker_sheet.h"
#include "features/inventory/screens/quick_category_dialog.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

// Each test gets a fresh harness at the phone size. The result field holds the future of the last
// pushNamed, which returned(), the leave tests and the failed-write test read. The helpers below
// find widgets by object name through the harness.
class AddItemScreenTest : public ::testing::Test {
protected:
    // The sheet heights checked later are fractions of this window's height, so they follow
    // whatever size the harness is built with.
    AddItemScreenTest() : h(HarnessOptions{ScreenHarness::kPhone}) {}

    // The form pushed by route over a plain page, as the items tab and the checkout push it.
    AddItemScreen* open(const QVariantMap& arguments = {})
    {
        // A plain page goes under the form so there is something to return to. The tests compare
        // h.top()'s object name with "callerPage" to see that the form closed.
        auto* below = new QWidget;
        below->setObjectName("callerPage");
        h.show(below);
        // The future is replaced on every open(), so after a second open() returned() reads only
        // the newer form's outcome.
        result = h.navigator().pushNamed(QStringLiteral("/add_item"), arguments);
        // If the route built something else, the EXPECT records the failure and nullptr comes
        // back; callers ASSERT on it before using the form.
        auto* form = qobject_cast<AddItemScreen*>(h.top());
        EXPECT_NE(form, nullptr);
        // The controller resolves the category it opens with before it stops loading, so the
        // fields are filled when the test reads them. A form that never finishes fails here
        // instead of hanging.
        if (form) EXPECT_TRUE(TestEnv::waitUntil([&] { return !form->controller().isLoading(); }));
        h.settle();
        return form;
    }
    void setGst(bool on)
    {
        // Only the GST flag of the stored profile changes. loadBusinesses makes the provider read
        // it again, so forms opened after this call see the new setting; the GST tests call it
        // before open().
        BusinessProfile profile = BusinessProfile::fromMap(*h.db().getBusinessProfile());
        profile.isGstEnabled = on;
        h.db().saveBusinessProfile(profile.toMap());
        h.scope().businessProvider().loadBusinesses();
    }
    // The message under the named FormField; an empty string means the field has no error.
    QString error(const char* field) { return h.find<FormField>(field)->error(); }
    // Raw rows in insertion order, so rows[0] is the first item written and rows.last() the
    // latest.
    QList<QVariantMap> items() { return h.db().database().query("SELECT * FROM items ORDER BY rowid"); }
    // What the user sees typed: the text of the QLineEdit inside the named FormField.
    QString text(const char* field) { return h.find<FormField>(field)->findChild<QLineEdit*>()->text(); }
    // False both when no widget has that name and when it is hidden, so the GST-off checks pass
    // either way.
    bool shown(const char* name) { return h.find<QWidget>(name) && h.find<QWidget>(name)->isVisible(); }
    // The item the form returned to its caller.
    std::optional<Item> returned()
    {
        // A form that never finishes gives nullopt here. A form left without saving finishes with
        // an invalid QVariant, which the type check below also turns into nullopt.
        if (!TestEnv::waitUntil([&] { return result.isFinished(); })) return std::nullopt;
        const QVariant value = result.result();
        if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
        return Item::fromMap(value.toMap());
    }
    // The tree is Grocery (Oil (Mustard Oil), Rice) and Stationery at the top. Mustard Oil and
    // Rice have no children, so tapping them chooses them; tapping Grocery or Oil opens a deeper
    // sheet.
    void seedTree()
    {
        h.db().insertCategory(category("grocery", "Grocery"));
        h.db().insertCategory(category("oil", "Oil", QStringLiteral("grocery")));
        h.db().insertCategory(category("mustard", "Mustard Oil", QStringLiteral("oil")));
        h.db().insertCategory(category("rice", "Rice", QStringLiteral("grocery")));
        h.db().insertCategory(category("stationery", "Stationery"));
    }
    CategoryPickerSheet* topSheet(AddItemScreen* form)
    {
        // Sheets come in stack order, so the last one is on top. The result is nullptr once the
        // picker has closed every sheet.
        const QList<CategoryPickerSheet*> sheets = form->pickerSheets();
        return sheets.isEmpty() ? nullptr : sheets.last();
    }
    QStringList rows(CategoryPickerSheet* sheet)
    {
        // The displayed names in model order from column 0. The list is empty when the sheet has
        // no list view.
        QStringList names;
        auto* list = sheet->findChild<QListView*>("categoryPickerList");
        for (int i = 0; list && i < list->model()->rowCount(); ++i)
            names << list->model()->index(i, 0).data().toString();
        return names;
    }

    // Built per test, so each test starts from its own database and window.
    ScreenHarness h;
    QFuture<QVariant> result;
};

} // namespace

TEST_F(AddItemScreenTest, ChecksShowTheirTextsAndTheSavedItemGoesBackToTheCaller)
{
    AddItemScreen* form = open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Add New Item");
    EXPECT_EQ(h.find<QPushButton>("saveItemButton")->text(), "Save");
    // The streamed text names the focused widget and its class, so a failure shows where focus
    // went instead.
    EXPECT_EQ(QApplication::focusWidget(), h.find<FormField>("itemNameField")->findChild<QLineEdit*>())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(h.find<QLabel>("sellingRateFieldLabel")->text(), "Selling Rate (₹)");
    EXPECT_EQ(h.find<QLabel>("minStockFieldLabel")->text(), "Min Stock Alert Level (Reorder Point)");
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Uncategorized");
    auto* unit = h.find<QComboBox>("unitFieldInput");
    // The combo lists 34 units. Its item data holds the short code (the test below picks "PCS"
    // with findData), while the text holds the long label.
    EXPECT_EQ(unit->count(), 34);
    EXPECT_EQ(unit->currentText(), "NOS (NUMBERS)");
    // With the harness's default business the tax fields are shown, so the GST pair checks below
    // apply.
    ASSERT_TRUE(shown("taxRateField"));
    ASSERT_TRUE(shown("hsnCodeField"));

    // All defaults: no name, and the rate 5.0 needs an HSN code.
    h.click("saveItemButton");
    // The name error and the pair error show together. The pair message sits under the tax rate
    // field, and the HSN field carries none.
    EXPECT_EQ(error("itemNameField"), "Name is required");
    EXPECT_EQ(error("taxRateField"), "HSN is compulsory if tax rate is provided");
    EXPECT_EQ(error("hsnCodeField"), "");
    // After a failed save, focus goes back to the name field.
    EXPECT_EQ(QApplication::focusWidget(), h.find<FormField>("itemNameField")->findChild<QLineEdit*>());

    h.type("itemNameField", "Gel Pen");
    // A rate of 0 passes every field check: the errors from the last try clear, but the save is
    // still refused with a snack bar instead.
    h.type("taxRateField", "0");
    h.click("saveItemButton");
    EXPECT_EQ(error("itemNameField"), "");
    EXPECT_EQ(error("taxRateField"), "");
    EXPECT_EQ(h.snack(), "HSN Code is compulsory when Tax Rate is specified.");

    // The reverse pair: an HSN code without a rate puts its message under the HSN field.
    h.type("taxRateField", "");
    h.type("hsnCodeField", "9608");
    h.click("saveItemButton");
    EXPECT_EQ(error("hsnCodeField"), "Tax rate is compulsory if HSN is provided");
    EXPECT_TRUE(h.db().queryAllItems().isEmpty()) << "nothing is written while a check fails";
    EXPECT_EQ(h.top(), form);

    h.type("taxRateField", "18");
    h.type("sellingRateField", "12.50");
    // The spaces around the barcode are dropped on save, as the returned item shows.
    h.type("barcodeField", " 8901030865275 ");
    unit->setCurrentIndex(unit->findData("PCS"));
    h.key("hsnCodeFieldInput", Qt::Key_Return); // Enter saves, as the button does
    // The same item goes both back to the caller through the route's future and into the database.
    const std::optional<Item> item = returned();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "Gel Pen");
    EXPECT_EQ(item->taxRatePercent, 18);
    EXPECT_EQ(item->hsnCode, "9608");
    // "12.50" typed is read as 12.5.
    EXPECT_EQ(item->defaultRate, 12.5);
    EXPECT_EQ(item->unit, "PCS");
    EXPECT_EQ(item->barcode, "8901030865275");
    // No category was chosen, so the item takes "Uncategorized".
    EXPECT_EQ(item->category, "Uncategorized");
    h.settle();
    EXPECT_EQ(h.top()->objectName(), "callerPage") << "the form closed";
    ASSERT_EQ(h.db().queryAllItems().size(), 1);
    // Both sides go through fromMap and toMap, so the row and the returned item are compared in
    // the same form.
    EXPECT_EQ(Item::fromMap(h.db().queryAllItems().first()).toMap(), item->toMap());
}

TEST_F(AddItemScreenTest, WithGstOffTheTaxFieldsHideAndAnEditKeepsRateAndHsn)
{
    // GST is switched off before the form opens, because the form reads the setting when it is
    // built.
    setGst(false);
    h.db().insertCategory(category("oil", "Oil"));
    // A stock of 12, unit "kg" and rate 180, as the fields below show when the form opens.
    Item stored = Item::fromMap(item("oil-1", "Mustard Oil", "Oil", QStringLiteral("oil"), 12, "kg", 180));
    stored.taxRatePercent = 12;
    stored.hsnCode = QStringLiteral("1514");
    stored.lastPurchaseRate = 150;
    h.db().insertItem(stored.toMap());

    AddItemScreen* form = open({{"item", stored.toMap()}});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Edit Item");
    EXPECT_EQ(h.find<QPushButton>("saveItemButton")->text(), "Update");
    EXPECT_FALSE(shown("taxRateField"));
    EXPECT_FALSE(shown("hsnCodeField"));
    EXPECT_EQ(text("itemNameField"), "Mustard Oil");
    // The stored 180 is shown as "180.0".
    EXPECT_EQ(text("sellingRateField"), "180.0");
    EXPECT_EQ(text("openingStockField"), "12");
    // The lower-case "kg" is matched to the KGS entry, and the edit saves it back as "KGS".
    EXPECT_EQ(h.find<QComboBox>("unitFieldInput")->currentText(), "KGS (KILOGRAMS)") << "kg opens as KGS";
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Oil");

    h.type("itemNameField", "Mustard Oil 1L");
    h.type("openingStockField", "9");
    h.click("saveItemButton");
    const std::optional<Item> saved = returned();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, "oil-1");
    EXPECT_EQ(saved->name, "Mustard Oil 1L");
    EXPECT_EQ(saved->currentStock, 9);
    // The hidden tax fields keep the stored rate and HSN. lastPurchaseRate, which the form does
    // not show, is kept as well.
    EXPECT_EQ(saved->taxRatePercent, 12) << "kept while GST is off";
    EXPECT_EQ(saved->hsnCode, "1514");
    EXPECT_EQ(saved->lastPurchaseRate, 150);
    EXPECT_EQ(saved->unit, "KGS");
    EXPECT_EQ(Item::fromMap(h.db().queryAllItems().first()).toMap(), saved->toMap());

    // A new item with GST off: rate 0 and no HSN code, whatever the hidden fields hold.
    open();
    h.type("itemNameField", "Candle");
    h.click("saveItemButton");
    const std::optional<Item> candle = returned();
    ASSERT_TRUE(candle);
    EXPECT_EQ(candle->taxRatePercent, 0);
    EXPECT_EQ(candle->hsnCode, std::nullopt);
}

TEST_F(AddItemScreenTest, LeavingWithoutSavingReturnsNothingAndAFailedWriteShowsItsError)
{
    AddItemScreen* form = open();
    h.type("itemNameField", "Pen");
    // Popping the route finishes the future with an invalid QVariant and writes nothing.
    h.navigator().pop();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_FALSE(result.result().isValid());
    EXPECT_TRUE(h.db().queryAllItems().isEmpty());

    // The trigger aborts every insert into items with its own message, so the save reaches the
    // database and fails there.
    h.db().database().execute(QStringLiteral(
        "CREATE TRIGGER no_items BEFORE INSERT ON items BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
    form = open();
    h.type("itemNameField", "Pen");
    // The tax rate is cleared so no check stops the save before the write.
    h.type("taxRateField", "");
    h.click("saveItemButton");
    // The database message is shown after "Error: ".
    EXPECT_EQ(h.snack(), "Error: disk is full");
    EXPECT_EQ(h.top(), form) << "the form stays open";
    EXPECT_FALSE(form->controller().isLoading());
    EXPECT_EQ(text("itemNameField"), "Pen") << "with what was typed";
    // The future stays open, so the same form can still save.
    EXPECT_FALSE(result.isFinished());
}

TEST_F(AddItemScreenTest, ThePickerWalksDownTheTreeAndAChoiceClosesEverySheet)
{
    seedTree();
    // The form finds Rice by name and shows its full path from the top level.
    AddItemScreen* form = open({{"initialCategoryName", "Rice"}});
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Grocery > Rice") << "preselected by name";

    // A click on the category field opens the top level.
    QTest::mouseClick(h.find<QComboBox>("categoryFieldInput"), Qt::LeftButton);
    h.settle();
    CategoryPickerSheet* top = topSheet(form);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->title(), "Select Category");
    EXPECT_EQ(rows(top), QStringList({"Grocery", "Stationery"}));
    EXPECT_FALSE(top->findChild<QPushButton*>("selectLevelButton")->isVisible()) << "not at the top level";
    // The sheet takes 70% of the window's height, truncated to an int.
    EXPECT_EQ(top->geometry().height(), int(h.window().height() * 0.7));

    // Grocery has children, so the tap stacks a new sheet for that level instead of choosing it.
    top->tapRow(0);
    h.settle();
    CategoryPickerSheet* grocery = topSheet(form);
    ASSERT_NE(grocery, top);
    EXPECT_EQ(grocery->title(), "Grocery");
    EXPECT_EQ(rows(grocery), QStringList({"Oil", "Rice"}));
    auto* selectLevel = grocery->findChild<QPushButton*>("selectLevelButton");
    EXPECT_TRUE(selectLevel->isVisible());
    EXPECT_EQ(selectLevel->text(), "Select \"Grocery\"\nLink item to this category level");
    grocery->tapRow(0);
    h.settle();
    CategoryPickerSheet* oil = topSheet(form);
    EXPECT_EQ(oil->title(), "Oil");
    // One sheet for each level walked: top, Grocery and Oil.
    EXPECT_EQ(form->pickerSheets().size(), 3);
    oil->tapRow(0); // Mustard Oil has no sub-categories: chosen
    h.settle();
    EXPECT_TRUE(form->pickerSheets().isEmpty()) << "every sheet closes at once";
    EXPECT_EQ(h.top(), form);
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Grocery > Oil > Mustard Oil");

    // A level itself.
    form->openCategoryPicker();
    h.settle(); // the level is read on the store reader
    topSheet(form)->tapRow(0);
    h.settle();
    // The level button chooses Grocery itself, although it has children.
    QTest::mouseClick(topSheet(form)->findChild<QPushButton*>("selectLevelButton"), Qt::LeftButton);
    h.settle();
    EXPECT_TRUE(form->pickerSheets().isEmpty());
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Grocery");
    h.type("itemNameField", "Poha");
    h.type("taxRateField", "");
    h.click("saveItemButton");
    const std::optional<Item> saved = returned();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->category, "Grocery");
    // Both the name and the id of the chosen level are saved with the item.
    EXPECT_EQ(saved->categoryId, "grocery");
}

TEST_F(AddItemScreenTest, CategoriesAreMadeOnTheWayAndNotChosen)
{
    AddItemScreen* form = open();
    form->openCategoryPicker();
    h.settle();
    CategoryPickerSheet* top = topSheet(form);
    ASSERT_NE(top, nullptr);
    // With no categories the top level is empty, and there is no level button to show.
    EXPECT_EQ(top->rowCount(), 0);
    EXPECT_FALSE(top->findChild<QPushButton*>("selectLevelButton")->isVisible());
    // On the empty top level this button opens the quick-add dialog.
    h.click("createSubCategoryButton");
    auto* dialog = h.dialog<QuickCategoryDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Quick Add Category");
    h.click("addCategoryConfirmButton");
    EXPECT_TRUE(dialog->isVisible()) << "a blank name does nothing";
    EXPECT_TRUE(h.db().queryAllCategories().isEmpty());
    // The spaces around the name are dropped, as the row "Dairy" shows.
    h.type("categoryNameField", " Dairy ");
    h.click("addCategoryConfirmButton");
    h.settle();
    EXPECT_EQ(h.dialog<QuickCategoryDialog>(), nullptr);
    EXPECT_EQ(rows(top), QStringList({"Dairy"})) << "the level is listed again";

    // The header's add button makes a sub-category of the level it is on.
    top->tapRow(0); // Dairy has no children: it is chosen
    h.settle();
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Dairy");
    // Dairy's id is made when the category is created, so it is read back from the database before
    // Paneer is put under it.
    const QString dairy = h.db().queryAllCategories().first().value("id").toString();
    h.db().insertCategory(category("paneer", "Paneer", dairy));
    form->openCategoryPicker();
    h.settle(); // the level is read on the store reader
    topSheet(form)->tapRow(0);
    h.settle();
    CategoryPickerSheet* level = topSheet(form);
    EXPECT_EQ(level->title(), "Dairy");
    // Inside Dairy's sheet the header button adds a child of Dairy.
    QTest::mouseClick(level->findChild<QToolButton*>("addCategoryButton"), Qt::LeftButton);
    h.settle();
    h.type("categoryNameField", "Curd");
    // Enter in the name field confirms, as the button does.
    h.key("categoryNameFieldInput", Qt::Key_Return);
    h.settle();
    // The level is listed by name, so Curd comes before Paneer although Paneer was made first.
    EXPECT_EQ(rows(level), QStringList({"Curd", "Paneer"}));
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Dairy") << "the new one is not chosen";
    QStringList names;
    for (const QVariantMap& row : h.db().queryCategoriesByParent(dairy))
        names << row.value("name").toString();
    EXPECT_EQ(names, QStringList({"Curd", "Paneer"}));
}

TEST_F(AddItemScreenTest, TheScanFillsTheBarcodeFromCameraFrames)
{
    AddItemScreen* form = open();
    // The text typed before scanning is replaced only when a code is read.
    h.type("barcodeField", "typed-before");
    h.click("scanBarcodeButton");
    auto* sheet = h.dialog<BarcodeScannerSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Scan Barcode");
    // The scanner sheet takes 60% of the window's height.
    EXPECT_EQ(sheet->geometry().height(), int(h.window().height() * 0.6));

    // Frames go through the scanner the camera feeds: nothing found, and a first code without
    // a value, keep the sheet open.
    QImage empty(640, 480, QImage::Format_RGB32);
    // A flat grey frame holds no code to read.
    empty.fill(Qt::darkGray);
    sheet->scanner().takeFrame(BarcodeImages::cameraFrame(empty));
    // Waiting until the scanner has read one frame makes sure it was processed before the
    // detection below.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return sheet->scanner().framesRead() == 1; }));
    // Only the first detection is taken: its empty value keeps the sheet open, although the second
    // one carries "123".
    sheet->takeDetection({{QString(), "QRCode"}, {"123", "EAN-8"}});
    h.settle();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(text("barcodeField"), "typed-before");

    // A Code128 code is drawn, placed in a scene and fed as a camera frame. Reading it closes the
    // sheet and fills the field.
    const QImage code = BarcodeImages::draw("ITEM-00042", ZXing::BarcodeFormat::Code128);
    sheet->scanner().takeFrame(BarcodeImages::cameraFrame(BarcodeImages::inScene(code)));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.dialog<BarcodeScannerSheet>() == nullptr; }));
    EXPECT_EQ(text("barcodeField"), "ITEM-00042") << "replacing what was there";
    EXPECT_EQ(h.top(), form);

    // Closed without a detection: the field stays.
    h.click("scanBarcodeButton");
    ASSERT_NE(h.dialog<BarcodeScannerSheet>(), nullptr);
    h.click("closeSheetButton");
    EXPECT_EQ(h.dialog<BarcodeScannerSheet>(), nullptr);
    EXPECT_EQ(text("barcodeField"), "ITEM-00042");
}

TEST_F(AddItemScreenTest, WithoutACameraTheScanSaysSo)
{
    AddItemScreen* form = open();
    // The sheet is opened straight over the form with {} as its second argument. The notice, and
    // the absence of cameraView, show that it found no camera.
    BarcodeScannerSheet* sheet = BarcodeScannerSheet::open(form, {}, h.scope().l10n());
    h.settle();
    EXPECT_EQ(sheet->notice(), "No camera was found on this device. Type the barcode into the field instead.");
    EXPECT_TRUE(h.find<QLabel>("scannerNotice")->isVisible());
    EXPECT_EQ(h.find<QWidget>("cameraView"), nullptr);
    h.click("closeSheetButton");
    // Closing the sheet leaves the empty barcode field as it was.
    EXPECT_EQ(text("barcodeField"), "");
}

TEST(InventoryRoutesForm, TheItemFormIsRealAndTakesItsArguments)
{
    ScreenHarness h;
    // The route is built here without a navigator, to check the arguments it reads.
    EXPECT_TRUE(RouteRegistry::global().contains("/add_item"));
    h.db().insertCategory(category("grocery", "Grocery"));
    // With no arguments the form is for a new item.
    std::unique_ptr<QWidget> blank(RouteRegistry::global().build("/add_item", h.scope()));
    auto* form = qobject_cast<AddItemScreen*>(blank.get());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->controller().isEdit());
    const QVariantMap row = item("sugar", "Sugar", "Grocery", QStringLiteral("grocery"), 4, "KGS", 44);
    std::unique_ptr<QWidget> edit(RouteRegistry::global().build(
        "/add_item", h.scope(), {{"item", row}, {"initialCategoryId", "grocery"}, {"initialCategoryName", "Nothing"}}));
    auto* editing = qobject_cast<AddItemScreen*>(edit.get());
    ASSERT_NE(editing, nullptr);
    ASSERT_TRUE(editing->controller().isEdit());
    // Right after it is built, the form is still resolving its category, so it is loading.
    EXPECT_TRUE(editing->controller().isLoading()) << "until the category is resolved";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !editing->controller().isLoading(); }));
    // The item being edited equals the row that was passed in, after the same round trip through
    // fromMap.
    EXPECT_EQ(editing->controller().editing()->toMap(), Item::fromMap(row).toMap());
    EXPECT_EQ(editing->controller().selectedCategoryId(), "grocery");
}

TEST_F(AddItemScreenTest, AFailedCategoryReadIsShownAndTheFormStaysUsable)
{
    seedTree();
    // A value the category read fails on is put into Rice's icon_code. The form's read of
    // categories then ends in the error checked below.
    h.db().database().execute(QStringLiteral("UPDATE categories SET icon_code = 'star' WHERE id = 'rice'"));
    AddItemScreen* form = open({{"initialCategoryName", "Oil"}});
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(h.snack().startsWith("Error: ")) << h.snack().toStdString();
    // The preselection by name is dropped and the field falls back to "Uncategorized".
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Uncategorized");
    h.type("itemNameField", "Sesame Oil");
    h.type("taxRateField", "");
    h.click("saveItemButton");
    const std::optional<Item> saved = returned();
    ASSERT_TRUE(saved) << "the item is saved without a category";
    // The save still works, and the item is written with no category id.
    EXPECT_EQ(saved->categoryId, std::nullopt);
}

TEST_F(AddItemScreenTest, LabelsFollowTheLanguage)
{
    open();
    // The labels are read again from the localisations of the new language.
    h.setLanguage("hi");
    const AppLocalizations t = h.scope().l10n();
    // The Hindi text differs from the English one, so the matches below prove that the labels
    // changed.
    EXPECT_NE(t.category(), "Category");
    EXPECT_EQ(h.find<QLabel>("categoryFieldLabel")->text(), t.category());
    EXPECT_EQ(h.find<QLabel>("itemNameFieldLabel")->text(), t.itemName());
    EXPECT_EQ(h.find<QLabel>("sellingRateFieldLabel")->text(), t.sellingRate() + " (₹)");
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), t.addNewItem());
    EXPECT_EQ(h.find<QPushButton>("saveItemButton")->text(), "Save") << "shown as written in every language";
}

TEST_F(AddItemScreenTest, TheSheetsGoWithTheForm)
{
    seedTree();
    AddItemScreen* form = open();
    form->openCategoryPicker();
    h.settle(); // the level is read on the store reader
    topSheet(form)->tapRow(0);
    h.settle();
    QPointer<CategoryPickerSheet> first = form->pickerSheets().first();
    QPointer<CategoryPickerSheet> second = form->pickerSheets().last();
    QPointer<AddItemScreen> gone(form);
    // Replacing the whole stack deletes the form, and its picker sheets go with it; settle lets
    // the deferred deletions run.
    h.navigator().replaceAll(new QWidget); // the stack goes, the form with it
    h.settle();
    // QPointer becomes null once its object is deleted.
    ASSERT_TRUE(gone.isNull());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

// Figures the number rules cannot read are refused under their own field with the form open, and
// no item is written; put right, the same form saves the figures typed.
TEST_F(AddItemScreenTest, AFigureThatIsNotANumberIsRefusedAtItsFieldAndNoItemIsWritten)
{
    setGst(true);
    open();
    h.type("itemNameField", "Basmati Rice");
    // The default tax rate of 5.0 needs an HSN code, so one is typed to keep the pair check from
    // hiding the number errors.
    h.type("hsnCodeField", "1006");
    struct Case {
        const char* field;
        const char* text;
    };
    // "1O" holds the letter O, and "5%" carries a sign; none of these texts reads as a number.
    for (const Case& c : {Case{"sellingRateField", "abc45x0"}, Case{"openingStockField", "1O"},
             Case{"minStockField", "five"}, Case{"taxRateField", "5%"}}) {
        SCOPED_TRACE(c.field);
        h.type(c.field, c.text);
        h.click("saveItemButton");
        EXPECT_EQ(error(c.field), "Enter a valid number");
        EXPECT_EQ(text(c.field), QLatin1String(c.text)) << "what was typed stays to be put right";
        EXPECT_TRUE(items().isEmpty());
        ASSERT_NE(qobject_cast<AddItemScreen*>(h.top()), nullptr);
        // Clearing the text removes the error at once, without a new save.
        h.type(c.field, "");
        EXPECT_EQ(error(c.field), "") << "the refusal goes once the text is put right";
    }
    // The min stock left blank is accepted. "45.50" is stored as 45.5.
    h.type("sellingRateField", "45.50");
    h.type("openingStockField", "12");
    h.type("taxRateField", "5");
    h.click("saveItemButton");
    const std::optional<Item> saved = returned();
    ASSERT_TRUE(saved);
    const QList<QVariantMap> rows = items();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value("default_rate").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(rows[0].value("current_stock").toDouble(), 12);
}

// The prefilled "0.0" of a new item: a click into the field selects it, so 450 typed is 450, not
// "0.0450". A figure the user typed is edited as usual.
TEST_F(AddItemScreenTest, TypingIntoAPrefilledFigureReplacesIt)
{
    open();
    h.type("itemNameField", "Steel Tumbler");
    h.type("hsnCodeField", "7323");
    auto* rate = h.find<FormField>("sellingRateField")->findChild<QLineEdit*>();
    // A new item's rate field starts at "0.0".
    ASSERT_EQ(rate->text(), "0.0");
    // The first click into a prefilled figure selects it, so "450" replaces it instead of being
    // appended.
    PointerInput::clickInto(h, rate);
    QTest::keyClicks(rate, "450");
    auto* stock = h.find<FormField>("openingStockField")->findChild<QLineEdit*>();
    // The stock field behaves the same way: "24" typed is saved as 24.
    PointerInput::clickInto(h, stock);
    QTest::keyClicks(stock, "24");
    // "450" is now the user's own figure, so the click leaves it unselected and "5" is appended.
    PointerInput::clickInto(h, rate);
    QTest::keyClicks(rate, "5");
    EXPECT_EQ(rate->text(), "4505") << "the user's own figure is not selected again";
    // Backspace takes the rate back to 450.
    QTest::keyClick(rate, Qt::Key_Backspace);
    h.click("saveItemButton");
    ASSERT_TRUE(returned());
    const QList<QVariantMap> rows = items();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value("default_rate").toDouble(), 450);
    EXPECT_DOUBLE_EQ(rows[0].value("current_stock").toDouble(), 24);
}

// Every way out of the item form holding typed work asks first; declining keeps what was typed and
// writes nothing, agreeing leaves without an item. An edit left untouched goes without a question.
TEST_F(AddItemScreenTest, LeavingTypedWorkAsksFirstByEveryWayOut)
{
    AddItemScreen* form = open();
    ASSERT_NE(form, nullptr);
    h.type("itemNameField", "Pen");
    h.type("sellingRateField", "25");
    // Each way is run in turn against the same form with the same typed work.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"back arrow", [&] { h.click("backButton"); }},
        {"Escape", [&] { h.key("itemNameFieldInput", Qt::Key_Escape); }},
        {"Alt+Left", [&] { h.key("itemNameFieldInput", Qt::Key_Left, Qt::AltModifier); }},
        {"window close", [&] {
             // Closing the window is also a way out; settle lets the close event reach the form.
             h.window().close();
             h.settle();
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        leave();
        auto* asked = h.dialog<ConfirmDialog>();
        ASSERT_NE(asked, nullptr) << "the user is asked first";
        EXPECT_EQ(asked->windowTitle(), "Leave without saving?");
        // Cancelling keeps the form, the window and the typed text, and the future stays open.
        asked->cancelButton()->click();
        h.settle();
        EXPECT_EQ(h.top(), form);
        EXPECT_TRUE(h.window().isVisible());
        EXPECT_EQ(text("itemNameField"), "Pen");
        EXPECT_EQ(text("sellingRateField"), "25");
        EXPECT_FALSE(result.isFinished());
    }
    // This time the question is accepted, and the form leaves with no item.
    h.key("itemNameFieldInput", Qt::Key_Escape);
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_FALSE(result.result().isValid());
    EXPECT_TRUE(items().isEmpty());

    // The item is stored without a category id.
    h.db().insertItem(item("pen", "Pen", QString(), std::nullopt, 10, QStringLiteral("NOS"), 25));
    // The edit starts from the stored row, so nothing differs from what the form opened with.
    open({{"item", Item::fromMap(items()[0]).toMap()}});
    h.key("itemNameFieldInput", Qt::Key_Escape);
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr) << "nothing changed: no question";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
}

// A rate or a tax rate below 0 would put negative prices or GST on every later bill: the save runs
// each field's check, for a new item and for an edit, and writes nothing. A stock may be below 0
// (the form corrects the stock figure by hand); figures are read as they are written ("2,150").
TEST_F(AddItemScreenTest, ANegativeRateOrTaxRateIsRefusedOnSaveOfANewItemAndOfAnEdit)
{
    setGst(true);
    // No category id this time. Stock 12, unit "kg", rate 180.
    Item stored = Item::fromMap(item("oil-1", "Mustard Oil", "Oil", std::nullopt, 12, "kg", 180));
    stored.taxRatePercent = 12;
    stored.hsnCode = QStringLiteral("1514");
    h.db().insertItem(stored.toMap());
    struct Case {
        const char* field;
        const char* text;
    };
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "new");
        // On the first pass the form makes a new item; on the second it edits the stored one.
        open(edit ? QVariantMap{{"item", stored.toMap()}} : QVariantMap{});
        h.type("itemNameField", "Mustard Oil");
        h.type("hsnCodeField", "1514");
        h.type("taxRateField", "12");
        // A min stock of -1 is refused as well, while an opening stock of -3 is accepted further
        // down.
        for (const Case& c : {Case{"sellingRateField", "-450"}, Case{"taxRateField", "-5"}, Case{"minStockField", "-1"}}) {
            SCOPED_TRACE(c.field);
            // The field's earlier text is put back after each case, so the next case starts from a
            // valid form.
            const QString before = text(c.field);
            h.type(c.field, c.text);
            h.click("saveItemButton");
            const QList<QVariantMap> rows = items();
            ASSERT_EQ(rows.size(), 1) << "nothing written";
            ASSERT_NE(qobject_cast<AddItemScreen*>(h.top()), nullptr) << "the form stays";
            EXPECT_EQ(error(c.field), "Enter 0 or more");
            // The stored row keeps its rate of 180 and tax rate of 12, so nothing was written.
            EXPECT_DOUBLE_EQ(rows[0].value("default_rate").toDouble(), 180);
            EXPECT_DOUBLE_EQ(rows[0].value("tax_rate_percent").toDouble(), 12);
            h.type(c.field, before);
        }
        // "2,150" is read as 2150.
        h.type("sellingRateField", "2,150");
        h.type("openingStockField", "-3");
        h.click("saveItemButton");
        ASSERT_TRUE(returned());
        const QList<QVariantMap> rows = items();
        // An edit updates the row in place, so one row stays; a new item adds a second row.
        ASSERT_EQ(rows.size(), edit ? 1 : 2);
        EXPECT_DOUBLE_EQ(rows.last().value("default_rate").toDouble(), 2150);
        EXPECT_DOUBLE_EQ(rows.last().value("current_stock").toDouble(), -3);
        EXPECT_DOUBLE_EQ(rows.last().value("tax_rate_percent").toDouble(), 12);
        // Clears the table for the next pass: rows other than oil-1 are deleted and the stored
        // item is written again.
        h.db().database().execute("DELETE FROM items WHERE id <> 'oil-1'");
        h.db().insertItem(stored.toMap());
    }
}

// A shop that imported its catalogue has thousands of top-level categories: the form's path of
// its category, each level of the picker and the path of a choice are read on the store reader,
// never on the UI thread. The reader is held busy while the event loop runs everything queued on
// it: nothing of the read may have happened by then; once the reader is let go, it comes.
TEST_F(AddItemScreenTest, EveryReadOfCategoriesIsMadeOnTheStoreReader)
{
    seedTree();
    // 2,000 bulk categories at the top level, named "Bulk 0001" to "Bulk 2000". Together with
    // Grocery and Stationery that gives 2,002 rows, with Stationery last at index 2001.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 2000) "
        "INSERT INTO categories (id, business_id, name) SELECT printf('bulk%04d', n), 'biz-1', printf('Bulk %04d', n) FROM k");
    // The check relies on the reader running its reads one after another. A blocking read is
    // queued first and all UI events run; if done() is already true, the read happened on the UI
    // thread. After the gate is released the result must still arrive.
    const auto held = [&](const std::function<void()>& act, const std::function<bool()>& done) {
        QSemaphore gate;
        // The lambda blocks the reader's thread until the gate is released.
        h.scope().storeReader().read<int>([&gate](DatabaseHelper&) {
            gate.acquire();
            return 0;
        });
        act();
        EXPECT_TRUE(TestEnv::runQueued());
        const bool early = done();
        gate.release();
        EXPECT_FALSE(early) << "read on the UI thread";
        EXPECT_TRUE(TestEnv::waitUntil(done));
    };

    AddItemScreen* form = nullptr;
    // The form opens with Mustard Oil's id, and the three-level path is read on the reader.
    held([&] { h.navigator().pushNamed(QStringLiteral("/add_item"), {{"initialCategoryId", "mustard"}}); },
         [&] {
             form = qobject_cast<AddItemScreen*>(h.top());
             return form && !form->controller().isLoading();
         });
    ASSERT_NE(form, nullptr);
    h.settle();
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Grocery > Oil > Mustard Oil");

    // The picker's top level is read on the reader too, so its 2,002 rows arrive only after the
    // gate opens.
    held([&] { form->openCategoryPicker(); }, [&] { return topSheet(form) && topSheet(form)->rowCount() == 2002; });
    EXPECT_EQ(rows(topSheet(form)).last(), "Stationery");

    // Stationery has no children, so the tap chooses it, and its path is also read on the reader.
    held([&] { topSheet(form)->tapRow(2001); }, [&] { return form->controller().selectedCategoryId() == "stationery"; });
    h.settle();
    EXPECT_TRUE(form->pickerSheets().isEmpty());
    EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Stationery");
}

// The category field tapped while the form still resolves the category it opens with (a shop of
// 5,050 categories, the store reader held busy): the picker opens at once with a busy row, lists
// its level once read, and a category chosen there stays the item's when the preselection comes
// in after it. The same on the first try as on the second.
TEST_F(AddItemScreenTest, TheCategoryFieldTappedWhileTheFormLoadsOpensThePicker)
{
    seedTree();
    // The seeded tree holds five categories, and these 5,045 bring the total to 5,050. Together
    // with Grocery and Stationery the top level has 5,047 rows.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 5045) "
        "INSERT INTO categories (id, business_id, name) SELECT printf('bulk%04d', n), 'biz-1', printf('Bulk %04d', n) FROM k");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QSemaphore gate;
        // The reader is held busy so the form's category read cannot finish yet.
        h.scope().storeReader().read<int>([&gate](DatabaseHelper&) {
            gate.acquire();
            return 0;
        });
        h.navigator().pushNamed(QStringLiteral("/add_item"), {{"initialCategoryName", "Rice"}});
        auto* form = qobject_cast<AddItemScreen*>(h.top());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(TestEnv::runQueued());
        // The form cannot have resolved Rice while the reader is held.
        ASSERT_TRUE(form->controller().isLoading()) << "the form is still resolving its category";

        // The picker must open at once, even though the form is still loading.
        form->openCategoryPicker(); // what the category field does when tapped
        EXPECT_TRUE(TestEnv::runQueued());
        CategoryPickerSheet* sheet = topSheet(form);
        ASSERT_NE(sheet, nullptr) << "the tap is not dropped";
        EXPECT_TRUE(sheet->isVisible());
        // The busy row shows until the level has been read.
        auto* busy = sheet->findChild<QWidget*>("categoryPickerLoading");
        ASSERT_NE(busy, nullptr);
        EXPECT_TRUE(busy->isVisible()) << "the level is coming";

        // Once released, the reader runs the form's preselection read and the picker's level read.
        gate.release();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return sheet->isLoaded(); }));
        h.settle();
        EXPECT_FALSE(busy->isVisible());
        EXPECT_EQ(sheet->rowCount(), 5045 + 2);
        const QStringList names = rows(sheet);
        // Stationery is found by name, since the bulk rows come first.
        sheet->tapRow(int(names.indexOf("Stationery")));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return form->controller().selectedCategoryId() == "stationery"; }));
        // The preselection of Rice arrives after the choice, yet Stationery stays.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !form->controller().isLoading(); }));
        h.settle();
        EXPECT_TRUE(form->pickerSheets().isEmpty());
        EXPECT_EQ(h.find<QComboBox>("categoryFieldInput")->currentText(), "Stationery") << "the choice wins";
        // A plain page is shown so the next try starts with a fresh form.
        h.show(new QWidget); // a fresh form for the next try
        h.settle();
    }
}
