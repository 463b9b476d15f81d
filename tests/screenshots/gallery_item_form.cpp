// The item form for the screenshot tool, on the small shop's data: a new item after a save that
// the checks refused, an item opened for editing with its category path, the same with GST
// switched off, the category picker on its first and second level with the quick form for a new
// category, and the scan sheet on a machine without a camera.
#include <QLineEdit>

#include "core/database/database_helper.h"
#include "core/widgets/form_field.h"
#include "features/inventory/screens/add_item_screen.h"
#include "features/inventory/screens/barcode_scanner_sheet.h"
#include "features/inventory/screens/category_picker_sheet.h"
#include "features/inventory/screens/quick_category_dialog.h"
#include "gallery.h"
#include "providers/business_provider.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

void typeInto(QWidget* screen, const char* field, const QString& text)
{
    screen->findChild<FormField*>(QLatin1String(field))->findChild<QLineEdit*>()->setText(text);
}

AddItemScreen* formOf(ScreenHarness& h)
{
    auto* form = qobject_cast<AddItemScreen*>(h.top());
    return form && !form->controller().isLoading() ? form : nullptr;
}

// The shop's mustard oil with its tax details, opened for editing.
AddItemScreen* editMustardOil(ScreenHarness& h)
{
    StockRecords::seedShop(h.db());
    Item oil = Item::fromMap(h.db().queryAllItems().value(2));
    oil.taxRatePercent = 5;
    oil.hsnCode = QStringLiteral("1514");
    oil.barcode = QStringLiteral("8901030865275");
    oil.unit = QStringLiteral("ltr");
    h.db().insertItem(oil.toMap());
    return new AddItemScreen(h.scope(), oil);
}

const GalleryRegistration refused({
    QStringLiteral("add_item_new"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        auto* form = new AddItemScreen(h.scope(), std::nullopt, QStringLiteral("Pulses"));
        typeInto(form, "itemNameField", QStringLiteral("Moong Dal"));
        typeInto(form, "sellingRateField", QStringLiteral("118"));
        typeInto(form, "openingStockField", QStringLiteral("25"));
        return form;
    },
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (form->controller().lastCheck().passed()) form->save(); // the rate 5.0 needs an HSN code
        return !form->controller().lastCheck().passed();
    },
});

// A selling rate that is not a number, refused under its field at Save.
const GalleryRegistration notANumber({
    QStringLiteral("add_item_not_a_number"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        auto* form = new AddItemScreen(h.scope(), std::nullopt, QStringLiteral("Pulses"));
        typeInto(form, "itemNameField", QStringLiteral("Moong Dal"));
        typeInto(form, "sellingRateField", QStringLiteral("abc45x0"));
        return form;
    },
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (form->controller().lastCheck().passed()) form->save();
        return !form->controller().lastCheck().passed();
    },
});

// Figures finer than their fields hold (a rate to the paisa, a stock to the thousandth) and a
// rate too large to hold, each refused under its field at Save, naming the field.
const GalleryRegistration tooFine({
    QStringLiteral("add_item_too_fine"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        auto* form = new AddItemScreen(h.scope(), std::nullopt, QStringLiteral("Pulses"));
        typeInto(form, "itemNameField", QStringLiteral("Saffron"));
        typeInto(form, "sellingRateField", QStringLiteral("10.005"));
        typeInto(form, "openingStockField", QStringLiteral("0.0005"));
        typeInto(form, "minStockField", QStringLiteral("99999999999999"));
        return form;
    },
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (form->controller().lastCheck().passed()) form->save();
        return !form->controller().lastCheck().passed();
    },
});

const GalleryRegistration editing({
    QStringLiteral("add_item_edit"),
    [](ScreenHarness& h) -> QWidget* { return editMustardOil(h); },
    [](ScreenHarness& h) { return formOf(h) != nullptr; },
});

const GalleryRegistration editingWithoutGst({
    QStringLiteral("add_item_gst_off"),
    [](ScreenHarness& h) -> QWidget* {
        BusinessProfile profile = BusinessProfile::fromMap(*h.db().getBusinessProfile());
        profile.isGstEnabled = false;
        h.db().saveBusinessProfile(profile.toMap());
        h.scope().businessProvider().loadBusinesses();
        return editMustardOil(h);
    },
    [](ScreenHarness& h) { return formOf(h) != nullptr; },
});

// A new item's form on the shop's data, its categories to choose from.
QWidget* newItemOfShop(ScreenHarness& h)
{
    StockRecords::seedShop(h.db());
    return new AddItemScreen(h.scope());
}

const GalleryRegistration picker({
    QStringLiteral("add_item_category_picker"),
    newItemOfShop,
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (form->pickerSheets().isEmpty()) form->openCategoryPicker();
        // Each level is read on the store reader before it lists anything.
        if (form->pickerSheets().size() == 1 && form->pickerSheets().first()->isLoaded())
            form->pickerSheets().first()->tapRow(0); // Grocery
        return form->pickerSheets().size() == 2 && form->pickerSheets().last()->isLoaded();
    },
});

const GalleryRegistration scanner({
    QStringLiteral("add_item_scan"),
    [](ScreenHarness& h) -> QWidget* { return new AddItemScreen(h.scope()); },
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (!h.dialog<BarcodeScannerSheet>()) BarcodeScannerSheet::open(form, {}, h.scope().l10n());
        return true;
    },
});

} // namespace

// The category picker on its first level, and the quick form for a new category over it.
namespace {

const GalleryRegistration pickerTop({
    QStringLiteral("add_item_category_picker_top"),
    newItemOfShop,
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (form->pickerSheets().isEmpty()) form->openCategoryPicker();
        return form->pickerSheets().size() == 1 && form->pickerSheets().first()->isLoaded();
    },
});

const GalleryRegistration quickCategory({
    QStringLiteral("add_item_quick_category"),
    newItemOfShop,
    [](ScreenHarness& h) {
        AddItemScreen* form = formOf(h);
        if (!form) return false;
        if (h.dialog<QuickCategoryDialog>()) return true;
        if (form->pickerSheets().isEmpty()) {
            form->openCategoryPicker();
            QuickCategoryDialog::open(form, form->controller(), std::nullopt);
        }
        return false;
    },
});

} // namespace
