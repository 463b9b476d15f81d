// The items tab, the parties tab, the ledgers and the cashbook for the screenshot tool, on a small
// shop's data.
#include <QDialog>
#include <QScrollArea>
#include <QPushButton>
#include <QLineEdit>
#include <QComboBox>

#include <functional>
#include <optional>

#include "core/database/database_helper.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/notice_dialog.h"
#include "features/inventory/screens/item_ledger_screen.h"
#include "features/inventory/screens/item_list_screen.h"
#include "features/parties/screens/cashbook_entry_dialog.h"
#include "features/parties/screens/ledger_screen.h"
#include "features/parties/screens/party_dialog.h"
#include "features/parties/controllers/party_ledger_export_controller.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/screens/party_list_screen.h"
#include "features/settings/controllers/data_import_controller.h"
#include "gallery.h"
#include "screen_harness.h"
#include "stock_records.h"
#include "workbook_files.h"

namespace {

template <typename S> S* topAs(ScreenHarness& h)
{
    return qobject_cast<S*>(h.top());
}

// A screen of the shop, ready once its controller (or view's controller) has read.
template <typename S> std::function<QWidget*(ScreenHarness&)> shop()
{
    return [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        return new S(h.scope());
    };
}

template <typename S> bool loaded(ScreenHarness& h)
{
    auto* s = topAs<S>(h);
    return s && !s->controller().isLoading();
}

const GalleryRegistration items({
    QStringLiteral("item_list"),
    shop<ItemListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<ItemListScreen>(h);
        if (!s || s->controller().isLoading() || !s->controller().lowStockCount()) return false;
        // Wide windows show the movements of the first item.
        if (s->isWide() && !s->controller().selectedItem()) s->openRow(0);
        return !s->isWide() || (s->detailView() && !s->detailView()->controller().isLoading());
    },
});

const GalleryRegistration itemsInCategory({
    QStringLiteral("item_list_category"),
    shop<ItemListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<ItemListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (s->controller().atTop()) {
            s->controller().openCategory(Category::fromMap(StockRecords::category("cat-grocery", "Grocery")));
            return false;
        }
        return s->controller().openCategoryName() == QLatin1String("Grocery") && !s->controller().isLoading();
    },
});

const GalleryRegistration itemLedger({
    QStringLiteral("item_ledger"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        // Basmati Rice: a sale, a purchase and a purchase return.
        return new ItemLedgerScreen(h.scope(), Item::fromMap(h.db().queryAllItems().value(1)));
    },
    [](ScreenHarness& h) {
        auto* s = topAs<ItemLedgerScreen>(h);
        return s && !s->view()->controller().isLoading();
    },
});

const GalleryRegistration parties({
    QStringLiteral("party_list"),
    shop<PartyListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<PartyListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (s->isWide() && !s->controller().selected()) s->openRow(0);
        return !s->isWide() || (s->ledgerView() && !s->ledgerView()->controller().isLoading());
    },
});

const GalleryRegistration partyDialog({
    QStringLiteral("party_dialog"),
    shop<PartyListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<PartyListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (!h.dialog<PartyDialog>()) s->editRow(1);
        return h.dialog<PartyDialog>() != nullptr;
    },
});

// The dialog refusing a GSTIN of another state than the one chosen.
const GalleryRegistration partyDialogGstinRefused({
    QStringLiteral("party_dialog_gstin_refused"),
    shop<PartyListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<PartyListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        auto* dialog = h.dialog<PartyDialog>();
        if (!dialog) {
            s->editRow(1);
            return false;
        }
        auto* gstin = dialog->findChild<FormField*>(QStringLiteral("gstinField"));
        if (!gstin->error().isEmpty()) {
            dialog->findChild<QScrollArea*>()->ensureWidgetVisible(gstin, 0, 120);
            return true;
        }
        auto* state = dialog->findChild<FormField*>(QStringLiteral("stateField"))->findChild<QComboBox*>();
        state->setCurrentIndex(state->findText(QStringLiteral("Rajasthan")));
        gstin->findChild<QLineEdit*>()->setText(QStringLiteral("24AAACR4837R1ZV"));
        dialog->findChild<QPushButton*>(QStringLiteral("savePartyButton"))->click();
        return false;
    },
});

const GalleryRegistration partyLedger({
    QStringLiteral("party_ledger"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        Party anita;
        for (const QVariantMap& row : h.db().queryAllParties())
            if (row.value("id") == "c-anita") anita = Party::fromMap(row);
        return new PartyLedgerScreen(h.scope(), anita);
    },
    [](ScreenHarness& h) {
        auto* s = topAs<PartyLedgerScreen>(h);
        return s && !s->view()->controller().isLoading();
    },
});

// The same page while its statement waits for the print dialog: the ring in the export
// button's place.
const GalleryRegistration partyLedgerExporting({
    QStringLiteral("party_ledger_exporting"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        Party ravi;
        for (const QVariantMap& row : h.db().queryAllParties())
            if (row.value("id") == "c-ravi") ravi = Party::fromMap(row);
        auto* page = new PartyLedgerScreen(h.scope(), ravi);
        page->exporter().exportLedger(QStringLiteral("pdf"));
        return page;
    },
    [](ScreenHarness& h) {
        auto* s = topAs<PartyLedgerScreen>(h);
        return s && !s->view()->controller().isLoading() && !h.printing.jobs.isEmpty();
    },
});

const GalleryRegistration cashbook({
    QStringLiteral("cashbook"),
    shop<LedgerScreen>(),
    loaded<LedgerScreen>,
});

const GalleryRegistration cashbookEmpty({
    QStringLiteral("cashbook_empty"),
    [](ScreenHarness& h) -> QWidget* { return new LedgerScreen(h.scope()); },
    loaded<LedgerScreen>,
});

// The entry dialog for a payment from Ravi of 1200, over the loaded cashbook; with a category
// chosen afterwards, the balance panel hides again.
std::function<bool(ScreenHarness&)> entryDialog(std::optional<QString> thenCategory)
{
    return [thenCategory](ScreenHarness& h) {
        auto* s = topAs<LedgerScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (!h.dialog<CashbookEntryDialog>()) {
            CashbookEntryDialog* d = s->addEntry();
            d->controller().chooseParty(QStringLiteral("c-ravi"));
            d->controller().setAmountText(QStringLiteral("1200"));
            if (thenCategory) d->controller().chooseCategory(thenCategory);
        }
        return h.dialog<CashbookEntryDialog>() != nullptr;
    };
}

const GalleryRegistration cashbookEntry({QStringLiteral("cashbook_entry"), shop<LedgerScreen>(), entryDialog(std::nullopt)});
// A Save with an amount that is not a number: the refusal under the amount.
const GalleryRegistration cashbookEntryRefused({
    QStringLiteral("cashbook_entry_not_a_number"),
    shop<LedgerScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<LedgerScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (auto* d = h.dialog<CashbookEntryDialog>()) return !d->findChild<FormField*>(QStringLiteral("amountField"))->error().isEmpty();
        CashbookEntryDialog* d = s->addEntry();
        d->controller().setAmountText(QStringLiteral("12OO"));
        d->controller().save();
        return false;
    },
});
// Money paid out to a supplier, chosen from the drop-down as a user does: the entry fills in the
// narration and the balance panel shows what is still owed before and after.
const GalleryRegistration cashbookEntrySupplier({
    QStringLiteral("cashbook_entry_supplier_chosen"),
    shop<LedgerScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<LedgerScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (h.dialog<CashbookEntryDialog>()) return true;
        CashbookEntryDialog* d = s->addEntry();
        d->controller().setDirection(CashbookEntryController::Direction::MoneyOut);
        auto* party = d->findChild<FormField*>(QStringLiteral("partyChoice"))->findChild<QComboBox*>();
        const int row = party->findText(QStringLiteral("Paper House"));
        party->setCurrentIndex(row);
        emit party->activated(row);
        d->controller().setAmountText(QStringLiteral("2500"));
        return false;
    },
});
// Leaving an entry with typed work: the question over the dialog.
const GalleryRegistration cashbookEntryLeave({
    QStringLiteral("cashbook_entry_leave"),
    shop<LedgerScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<LedgerScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (h.dialog<ConfirmDialog>()) return true;
        if (!h.dialog<CashbookEntryDialog>()) {
            CashbookEntryDialog* d = s->addEntry();
            d->controller().chooseParty(QStringLiteral("c-ravi"));
            d->controller().setAmountText(QStringLiteral("1200"));
            d->reject();
        }
        return false;
    },
});
// The dialog gives the panel's room back.
const GalleryRegistration cashbookEntryPanelHidden(
    {QStringLiteral("cashbook_entry_panel_hidden"), shop<LedgerScreen>(), entryDialog(QStringLiteral("Scrap Sales"))});

} // namespace

// Lists with nothing in them say so: a business without items, a category without items of its
// own, a business without parties, and one with customers but no supplier. And the party dialog
// for a new party.
namespace {

const GalleryRegistration noItems({
    QStringLiteral("item_list_empty"),
    [](ScreenHarness& h) -> QWidget* { return new ItemListScreen(h.scope()); },
    loaded<ItemListScreen>,
});

const GalleryRegistration emptyCategory({
    QStringLiteral("item_list_empty_category"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        h.db().insertCategory(StockRecords::category("cat-frozen", "Frozen Foods"));
        return new ItemListScreen(h.scope());
    },
    [](ScreenHarness& h) {
        auto* s = topAs<ItemListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (s->controller().atTop()) {
            s->controller().openCategory(Category::fromMap(StockRecords::category("cat-frozen", "Frozen Foods")));
            return false;
        }
        return true;
    },
});

// The items tab after a workbook brought an item whose name the shop already had: the import
// makes a new record of every row, so both show.
const GalleryRegistration itemsAfterImport({
    QStringLiteral("item_list_after_import_duplicate"),
    [](ScreenHarness& h) -> QWidget* {
        StockRecords::seedShop(h.db());
        const QString path = h.folder() + QStringLiteral("/stock.xlsx");
        WorkbookFiles::write(path, {{QStringLiteral("Stock"),
                                       {{"Name", "Category", "Stock", "Rate", "Unit"},
                                           {"Basmati Rice", "Grocery", 25, 98, "KGS"},
                                           {"Moong Dal", "Pulses", 30, 120, "KGS"}}}});
        auto* screen = new ItemListScreen(h.scope());
        auto* import = new DataImportController(h.scope(), screen);
        import->setObjectName(QStringLiteral("galleryImport"));
        import->importFile(DataImportController::Kind::Items, path);
        return screen;
    },
    [](ScreenHarness& h) {
        auto* s = topAs<ItemListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        auto* import = s->findChild<DataImportController*>(QStringLiteral("galleryImport"));
        if (!import || import->isImporting()) return false;
        return h.db().database().scalar(QStringLiteral("SELECT COUNT(*) FROM items WHERE name = 'Basmati Rice'")).toInt() == 2;
    },
});

const GalleryRegistration noParties({
    QStringLiteral("party_list_empty"),
    [](ScreenHarness& h) -> QWidget* { return new PartyListScreen(h.scope()); },
    loaded<PartyListScreen>,
});

const GalleryRegistration noSuppliers({
    QStringLiteral("supplier_list_empty"),
    [](ScreenHarness& h) -> QWidget* {
        h.db().insertParty(Records::party(QStringLiteral("c-ravi"), QStringLiteral("Ravi Kumar")));
        return new PartyListScreen(h.scope());
    },
    [](ScreenHarness& h) {
        auto* s = topAs<PartyListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (s->controller().type() != PartyType::supplier) s->controller().setType(PartyType::supplier);
        return true;
    },
});

const GalleryRegistration newParty({
    QStringLiteral("party_dialog_new"),
    shop<PartyListScreen>(),
    [](ScreenHarness& h) {
        auto* s = topAs<PartyListScreen>(h);
        if (!s || s->controller().isLoading()) return false;
        if (!h.dialog<PartyDialog>()) s->addParty();
        return h.dialog<PartyDialog>() != nullptr;
    },
});

} // namespace

// A cashbook entry whose write the store refused: the notice over the entry dialog.
namespace {

const GalleryRegistration entryNotSaved({
    QStringLiteral("cashbook_entry_save_failed"),
    shop<LedgerScreen>(),
    [](ScreenHarness& h) {
        if (h.dialog<NoticeDialog>()) return true;
        if (!entryDialog(std::nullopt)(h)) return false;
        QWidget* screen = h.top();
        if (screen->property("asked").toBool()) return false;
        screen->setProperty("asked", true);
        // A payment from a party is written to the payments, other entries to the expenses.
        for (const char* table : {"payments", "expenses"})
            h.db().database().execute(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS refuse_%1 BEFORE INSERT ON %1 "
                                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                          .arg(QLatin1String(table)));
        h.dialog<CashbookEntryDialog>()->controller().save();
        return false;
    },
});

} // namespace
