// The quick party form, the return bill picker and the checkout's despatch details for the
// screenshot tool: the customer form with a GSTIN refused under its field, the supplier form as it
// opens, the sale bills to return against with a search under way, the purchase side with nothing
// to list, a purchase with its bill attached and the despatch section filled, and the sheet that
// asks where the attachment comes from.
#include <QLineEdit>

#include "core/database/database_helper.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "features/billing/screens/attachment_source_sheet.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/select_transaction_screen.h"
#include "features/billing/widgets/despatch_section.h"
#include "features/parties/screens/add_party_screen.h"
#include "gallery.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

// Emits textEdited by hand as well. QLineEdit::setText emits only textChanged, so anything
// listening for the user's edits would otherwise not see the typed value.
void typeInto(QWidget* screen, const char* field, const QString& text)
{
    QLineEdit* edit = screen->findChild<FormField*>(QLatin1String(field))->findChild<QLineEdit*>();
    edit->setText(text);
    emit edit->textEdited(text);
}

// The false flag opens the customer form; the supplier form below passes true.
const GalleryRegistration customerForm({
    QStringLiteral("add_party_customer"),
    [](ScreenHarness& h) -> QWidget* {
        auto* screen = new AddPartyScreen(h.scope(), false);
        typeInto(screen, "partyNameField", QStringLiteral("Lakshmi Textiles"));
        typeInto(screen, "whatsappField", QStringLiteral("9845012345"));
        typeInto(screen, "gstinField", QStringLiteral("29ABCDE5678F1Z5"));
        typeInto(screen, "openingBalanceField", QStringLiteral("1500"));
        typeInto(screen, "creditDaysField", QStringLiteral("30"));
        return screen;
    },
    [](ScreenHarness& h) {
        // Submits only while the form still counts as valid, so later polls do not submit again.
        // The shot is ready once the submit has left the form invalid with its error under the
        // field.
        auto* form = h.top()->findChild<Form*>();
        if (form->isValid()) form->submit(); // the GSTIN's check character is wrong
        return !form->isValid();
    },
});

// The supplier form as it opens, with nothing typed and no ready check.
const GalleryRegistration supplierForm({
    QStringLiteral("add_party_supplier"),
    [](ScreenHarness& h) -> QWidget* { return new AddPartyScreen(h.scope(), true); },
    {},
});

// Two parties and six bills: five sales and one sale return.
void seedSales(ScreenHarness& h)
{
    h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
    h.db().insertParty(Records::party(QStringLiteral("lakshmi"), QStringLiteral("Lakshmi Textiles")));
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 30));
    const struct {
        const char* party;
        double total;
        TransactionType type;
    } bills[] = {
        {"ravi", 1180, TransactionType::sale},
        {"lakshmi", 25480.5, TransactionType::sale},
        {"ravi", 499, TransactionType::saleReturn},
        {"lakshmi", 3720, TransactionType::sale},
        {"ravi", 12999, TransactionType::sale},
        {"lakshmi", 640, TransactionType::sale},
    };
    // n counts from 1 and gives each bill its id and number, with CN numbers for the return and QU
    // for sales. The third bill, the return, becomes b3 with CN/2526/3; the fifth, a sale, becomes
    // b5 with QU/2526/5.
    int n = 0;
    for (const auto& b : bills) {
        ++n;
        const bool isReturn = b.type == TransactionType::saleReturn;
        const QString number = isReturn ? QStringLiteral("CN/2526/%1").arg(n) : QStringLiteral("QU/2526/%1").arg(n);
        // Each bill falls n days and n times 2400 seconds (40 minutes) after the start, so bill 2
        // lands two days and 80 minutes later and the bills keep their order. No lines are saved
        // with them.
        h.db().saveTransaction(Records::bill(QStringLiteral("b%1").arg(n), QLatin1String(b.party), number,
                                   start.addDays(n).addSecs(n * 2400), b.total, 0, b.type)
                                   .toMap(),
            {});
    }
}

// Ready once the picker screen is on top and its controller has stopped loading.
bool pickerLoaded(ScreenHarness& h)
{
    auto* screen = qobject_cast<SelectTransactionScreen*>(h.top());
    return screen && !screen->controller().isLoading();
}

// The false flag lists the sale side; the empty purchase shot passes true.
const GalleryRegistration saleBills({
    QStringLiteral("select_sale_bill"),
    [](ScreenHarness& h) -> QWidget* {
        seedSales(h);
        return new SelectTransactionScreen(h.scope(), false);
    },
    pickerLoaded,
});

const GalleryRegistration saleBillsSearched({
    QStringLiteral("select_sale_bill_search"),
    [](ScreenHarness& h) -> QWidget* {
        seedSales(h);
        return new SelectTransactionScreen(h.scope(), false);
    },
    [](ScreenHarness& h) {
        if (!pickerLoaded(h)) return false;
        auto* edit = h.find<QLineEdit>(QStringLiteral("billSearchField"));
        // Types part of a seeded party's name only while the field is still empty, so later polls
        // leave the search as it stands.
        if (edit->text().isEmpty()) edit->setText(QStringLiteral("laksh"));
        return true;
    },
});

// No bills are seeded, so the purchase side has nothing to list.
const GalleryRegistration purchaseBillsEmpty({
    QStringLiteral("select_purchase_bill_empty"),
    [](ScreenHarness& h) -> QWidget* { return new SelectTransactionScreen(h.scope(), true); },
    pickerLoaded,
});

} // namespace

// A purchase with its supplier's bill attached and the despatch section open and filled.
namespace {

// A supplier and an item are seeded so the purchase checkout has something to load.
const GalleryRegistration despatch({
    QStringLiteral("checkout_despatch"),
    [](ScreenHarness& h) -> QWidget* {
        h.db().insertParty(Records::party(QStringLiteral("mill"), QStringLiteral("Mysore Cotton Mills"), PartyType::supplier));
        h.db().insertItem(Records::item(QStringLiteral("yarn"), QStringLiteral("Cotton Yarn 40s"), 20, 310, 5));
        CheckoutArgs args;
        args.isPurchase = true;
        return new CheckoutScreen(h.scope(), args);
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<CheckoutScreen*>(h.top());
        if (!screen || screen->controller().loadState() != CheckoutController::LoadState::ready) return false;
        CheckoutController& c = screen->controller();
        // The attachment doubles as the mark that filling is done. The first ready poll attaches
        // the file, fills the despatch fields and both dates, and opens the section. It then
        // returns false so the picture waits for the next poll, which finds the attachment and
        // reports ready.
        if (!c.hasAttachment()) {
            c.setAttachment(QStringLiteral("/documents/attachments/3f2b9c1e-7a41-4d0e-9b8a-52c1d7e0f6a4.pdf"), std::nullopt);
            DespatchDetails& d = c.despatch();
            d.ewayBillNo = QStringLiteral("3310 5521 7789");
            d.ackNo = QStringLiteral("112610045521");
            d.irn = QStringLiteral("a3f9c2e1d4b5a6978c0e1f2d3b4a5c6d7e8f9a0b1c2d3e4f5a6b7c8d9e0f1a2b");
            d.transportName = QStringLiteral("Kaveri Roadways");
            d.vehicleNo = QStringLiteral("KA09 MH 4521");
            d.carrier = QStringLiteral("Road");
            d.lrNo = QStringLiteral("LR/2526/118");
            d.cases = QStringLiteral("12");
            d.pkgs = QStringLiteral("40");
            d.grossWeight = QStringLiteral("612.5");
            d.netWeight = QStringLiteral("598");
            d.shipToName = QStringLiteral("Sharma General Store, Godown 2");
            d.shipToAddress = QStringLiteral("14 Industrial Layout\nMysuru 570016");
            d.shipToState = QStringLiteral("29");
            c.setEwayBillDate(QDate(2026, 3, 14));
            c.setAckDate(QDate(2026, 3, 14));
            // Opened so the filled fields are in the picture.
            screen->findChild<DespatchSection*>()->setExpanded(true);
            return false;
        }
        return true;
    },
});

// A sale's despatch section, open and filled: what the customer's copy of the bill carries.
const GalleryRegistration despatchSale({
    QStringLiteral("checkout_despatch_sale"),
    [](ScreenHarness& h) -> QWidget* {
        h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer));
        h.db().insertItem(Records::item(QStringLiteral("shirt"), QStringLiteral("T-Shirt (Large)"), 100, 499, 5));
        // Default arguments, with no purchase flag set, for the sale checkout that uses the
        // customer and item seeded above.
        return new CheckoutScreen(h.scope(), CheckoutArgs());
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<CheckoutScreen*>(h.top());
        if (!screen || screen->controller().loadState() != CheckoutController::LoadState::ready) return false;
        // With no attachment to mark the work, a filled property on the screen makes the fill
        // happen once. The filling poll returns false and the next one reports ready.
        if (screen->property("filled").toBool()) return true;
        screen->setProperty("filled", true);
        CheckoutController& c = screen->controller();
        // Fills fewer fields than the purchase shot, and only the e-way bill date.
        DespatchDetails& d = c.despatch();
        d.ewayBillNo = QStringLiteral("2910 4478 1203");
        d.transportName = QStringLiteral("Kaveri Roadways");
        d.vehicleNo = QStringLiteral("KA01 AB 7788");
        d.carrier = QStringLiteral("Road");
        d.lrNo = QStringLiteral("LR/2526/204");
        d.cases = QStringLiteral("3");
        d.pkgs = QStringLiteral("9");
        d.shipToName = QStringLiteral("Ravi Traders, Warehouse");
        d.shipToAddress = QStringLiteral("7 Market Road\nBengaluru 560002");
        d.shipToState = QStringLiteral("29");
        c.setEwayBillDate(QDate(2026, 3, 15));
        screen->findChild<DespatchSection*>()->setExpanded(true);
        return false;
    },
});

const GalleryRegistration attachmentSheet({
    QStringLiteral("checkout_attachment_sheet"),
    [](ScreenHarness& h) -> QWidget* {
        CheckoutArgs args;
        args.isPurchase = true;
        return new CheckoutScreen(h.scope(), args);
    },
    [](ScreenHarness& h) {
        auto* screen = qobject_cast<CheckoutScreen*>(h.top());
        if (!screen || screen->controller().loadState() != CheckoutController::LoadState::ready) return false;
        // Clicks the attach button on each poll until the source sheet is open; nothing is seeded
        // since only the sheet is shown.
        if (h.dialog<AttachmentSourceSheet>()) return true;
        h.click(QStringLiteral("attachButton"));
        return false;
    },
});

} // namespace
