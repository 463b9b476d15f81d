// Screens of the billing area for the screenshot tool: the checkout of a sale with a filled cart,
// an empty purchase, a sale and a purchase return, a return against a bill and its printed note,
// and the checkout's dialogs.
#include <QCoreApplication>
#include <QPdfDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/database/database_helper.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "fake_bill_delivery.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/admin_approval_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/photo_capture_sheet.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "gallery.h"
#include "generated/app_localizations_own.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "services/pdf_service.h"

namespace {

void seedShop(ScreenHarness& h)
{
    QVariantMap ravi
        = Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer, 2500);
    ravi.insert(QStringLiteral("credit_days"), 15);
    ravi.insert(QStringLiteral("state"), QStringLiteral("Karnataka"));
    h.db().insertParty(ravi);
    h.db().insertParty(
        Records::party(QStringLiteral("mill"), QStringLiteral("Mysore Cotton Mills"), PartyType::supplier));
    h.db().insertItem(Records::item(QStringLiteral("shirt"), QStringLiteral("T-Shirt (Large)"), 100, 499, 5));
    h.db().insertItem(Records::item(QStringLiteral("jeans"), QStringLiteral("Jeans (32)"), 50, 1299, 12));
    h.db().insertItem(Records::item(QStringLiteral("saree"), QStringLiteral("Silk Saree, Mysore"), 12, 4850, 5));
    h.db().insertItem(Records::item(QStringLiteral("cap"), QStringLiteral("Cotton Cap"), 80, 149, 18));
}

QWidget* newPurchase(ScreenHarness& h)
{
    seedShop(h);
    CheckoutArgs args;
    args.isPurchase = true;
    return new CheckoutScreen(h.scope(), args);
}

CheckoutScreen* checkoutOf(ScreenHarness& h)
{
    return qobject_cast<CheckoutScreen*>(h.top());
}

bool loaded(ScreenHarness& h)
{
    CheckoutScreen* screen = checkoutOf(h);
    return screen && screen->controller().loadState() == CheckoutController::LoadState::ready
        && !screen->controller().isRefreshing();
}

Item itemOf(CheckoutController& c, const QString& id)
{
    for (const Item& item : c.items())
        if (item.id == id) return item;
    return {};
}

void add(CheckoutController& c, const QString& id, const QString& quantity, const QString& discount = QString())
{
    CheckoutController::CartEntry entry = c.startCartEntry(itemOf(c, id));
    entry.quantityText = quantity;
    entry.discountText = discount;
    c.addToCart(itemOf(c, id), entry);
}

// A sale to Ravi with three lines and a search under way.
bool saleReady(ScreenHarness& h)
{
    if (!loaded(h)) return false;
    CheckoutController& c = checkoutOf(h)->controller();
    if (c.cart().isEmpty()) {
        add(c, QStringLiteral("shirt"), QStringLiteral("2"));
        add(c, QStringLiteral("jeans"), QStringLiteral("1"), QStringLiteral("100"));
        add(c, QStringLiteral("saree"), QStringLiteral("1.5"));
        h.find<QLineEdit>(QStringLiteral("itemSearchField"))->setText(QStringLiteral("co"));
        return false;
    }
    return true;
}

const GalleryRegistration sale({
    QStringLiteral("checkout_sale"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        return new CheckoutScreen(h.scope(), CheckoutArgs{});
    },
    saleReady,
});

const GalleryRegistration emptyPurchase({
    QStringLiteral("checkout_purchase_empty"),
    newPurchase,
    loaded,
});

// The browse view inside a category with a sub-category and its items.
const GalleryRegistration browse({
    QStringLiteral("checkout_browse"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        h.db().insertCategory({{"id", "wear"}, {"name", "Clothing"}});
        h.db().insertCategory({{"id", "ethnic"}, {"name", "Ethnic Wear"}, {"parent_id", "wear"}});
        h.db().database().execute(
            QStringLiteral("UPDATE items SET category_id = 'wear' WHERE id IN ('shirt', 'jeans')"));
        return new CheckoutScreen(h.scope(), CheckoutArgs{});
    },
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        CheckoutController& c = checkoutOf(h)->controller();
        if (!c.isBrowseMode()) {
            c.setBrowseMode(true);
            for (const Category& category : c.categories())
                if (category.id == QLatin1String("wear")) c.openCategory(category);
            return false;
        }
        return c.currentCategoryId() && !c.isBusy() && !c.browseItems().isEmpty();
    },
});

// With a delivery, so the send and share controls show; it keeps what it is handed, nothing leaves.
QWidget* newSale(ScreenHarness& h)
{
    seedShop(h);
    return new CheckoutScreen(h.scope(), CheckoutArgs{}, std::make_shared<FakeBillDelivery>());
}

// The payment dialog of the sale with a 15 % discount, which needs the admin's approval.
bool paymentReady(ScreenHarness& h)
{
    if (!saleReady(h)) return false;
    if (h.dialog<PaymentDialog>()) return true;
    CheckoutController& c = checkoutOf(h)->controller();
    std::optional<CheckoutController::PaymentDraft> draft = c.startPayment();
    if (!draft) return true;
    draft->discountType = DiscountType::percentage;
    draft->discountText = QStringLiteral("15");
    c.discountChanged(*draft);
    PaymentDialog::open(checkoutOf(h), c, *draft);
    return false;
}

const GalleryRegistration payment({QStringLiteral("checkout_payment"), newSale, paymentReady});

// An amount received with a letter O for a zero, refused under the field at Confirm.
const GalleryRegistration paymentRefused({
    QStringLiteral("checkout_payment_not_a_number"),
    newSale,
    [](ScreenHarness& h) {
        if (!paymentReady(h)) return false;
        auto* amount = h.dialog<PaymentDialog>()->findChild<QLineEdit*>(QStringLiteral("amountFieldInput"));
        if (amount->text() == QLatin1String("5OOO")) return true;
        amount->setText(QStringLiteral("5OOO"));
        emit amount->textEdited(amount->text());
        h.dialog<PaymentDialog>()->findChild<QPushButton*>(QStringLiteral("confirmPaymentButton"))->click();
        return false;
    },
});

// An amount received too large to hold to the paisa, refused under the field at Confirm, the
// dialog still open at it.
const GalleryRegistration paymentAmountTooLarge({
    QStringLiteral("checkout_payment_amount_too_large"),
    newSale,
    [](ScreenHarness& h) {
        if (!paymentReady(h)) return false;
        auto* dialog = h.dialog<PaymentDialog>();
        auto* amount = dialog->findChild<QLineEdit*>(QStringLiteral("amountFieldInput"));
        if (amount->text() == QLatin1String("99999999999999")) return true;
        amount->setText(QStringLiteral("99999999999999"));
        emit amount->textEdited(amount->text());
        dialog->findChild<QPushButton*>(QStringLiteral("confirmPaymentButton"))->click();
        return false;
    },
});

// A bill whose final total (the largest rate that holds, with its GST) is too large to hold: the
// refusal under the final total, the dialog open at the discount.
const GalleryRegistration paymentTotalTooLarge({
    QStringLiteral("checkout_payment_total_too_large"),
    newSale,
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        CheckoutController& c = checkoutOf(h)->controller();
        if (c.cart().isEmpty()) {
            CheckoutController::CartEntry entry = c.startCartEntry(itemOf(c, QStringLiteral("shirt")));
            entry.quantityText = QStringLiteral("1");
            entry.rateText = QStringLiteral("99,99,99,99,99,999.99");
            c.addToCart(itemOf(c, QStringLiteral("shirt")), entry);
            return false;
        }
        auto* dialog = h.dialog<PaymentDialog>();
        if (!dialog) {
            if (std::optional<CheckoutController::PaymentDraft> draft = c.startPayment()) {
                draft->amountText = QStringLiteral("0");
                PaymentDialog::open(checkoutOf(h), c, *draft);
            }
            return false;
        }
        auto* refusal = dialog->findChild<QWidget*>(QStringLiteral("finalTotalRefusal"));
        if (refusal && refusal->isVisible()) return true;
        dialog->findChild<QPushButton*>(QStringLiteral("confirmPaymentButton"))->click();
        return false;
    },
});

// Going back from a bill whose lines are not saved: the question before they are thrown away.
const GalleryRegistration leaveAsked({
    QStringLiteral("checkout_leave_unsaved"),
    newSale,
    [](ScreenHarness& h) {
        if (!saleReady(h)) return false;
        if (h.dialog<QDialog>()) return true;
        checkoutOf(h)->mayLeave();
        return false;
    },
});

const GalleryRegistration approval({
    QStringLiteral("checkout_approval"),
    newSale,
    [](ScreenHarness& h) {
        if (!paymentReady(h)) return false;
        if (h.dialog<AdminApprovalDialog>()) return true;
        AdminApprovalDialog::open(h.dialog<PaymentDialog>(), checkoutOf(h)->controller(), {});
        return false;
    },
});

// The approval dialog after five wrong PINs: every PIN is refused for a minute, and it says so.
const GalleryRegistration approvalLocked({
    QStringLiteral("checkout_approval_locked"),
    newSale,
    [](ScreenHarness& h) {
        if (!paymentReady(h)) return false;
        auto* dialog = h.dialog<AdminApprovalDialog>();
        if (!dialog) {
            AdminApprovalDialog::open(h.dialog<PaymentDialog>(), checkoutOf(h)->controller(), {});
            return false;
        }
        if (h.prefs.value(QStringLiteral("admin_pin_locked_at")).isValid()) return true;
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("adminPinField"));
        auto* verify = dialog->findChild<QPushButton*>(QStringLiteral("verifyButton"));
        for (int i = 0; i < 5; ++i) {
            field->setText(QStringLiteral("0000"));
            verify->click();
        }
        return false;
    },
});

const GalleryRegistration saved({
    QStringLiteral("checkout_saved"),
    newSale,
    [](ScreenHarness& h) {
        if (!saleReady(h)) return false;
        if (h.dialog<BillSavedDialog>()) return true;
        CheckoutController& c = checkoutOf(h)->controller();
        if (std::optional<CheckoutController::PaymentDraft> draft = c.startPayment()) c.saveBill(*draft);
        return false;
    },
});

// The same dialog when the automatic delivery failed (the companion server down): the bill is
// saved, and the dialog says it was not sent and why.
const GalleryRegistration savedNotSent({
    QStringLiteral("checkout_saved_not_sent"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        auto delivery = std::make_shared<FakeBillDelivery>();
        delivery->notSent = NotDelivered{QStringLiteral("SocketException: Connection refused (address 127.0.0.1, port 3000)"),
            [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).companionUnreachable(); }};
        return new CheckoutScreen(h.scope(), CheckoutArgs{}, delivery);
    },
    [](ScreenHarness& h) {
        if (!saleReady(h)) return false;
        if (auto* dialog = h.dialog<BillSavedDialog>())
            return dialog->findChild<QWidget*>(QStringLiteral("autoSendFailure"))->isVisible();
        CheckoutController& c = checkoutOf(h)->controller();
        if (std::optional<CheckoutController::PaymentDraft> draft = c.startPayment()) c.saveBill(*draft);
        return false;
    },
});

// An edited sale: the payment dialog shows what was paid instead of taking a payment.
const GalleryRegistration editPayment({
    QStringLiteral("checkout_payment_edit"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        h.db().saveTransaction(Records::bill("bill-1", "ravi", "SH/2526/14", h.clock.now(), 2909.76, 1909.76).toMap(),
            {Records::line("l1", "bill-1", "jeans", 2, 1299)}, Records::payment("pay-1", "ravi", 1000, h.clock.now()));
        CheckoutArgs args;
        args.transactionId = QStringLiteral("bill-1");
        return new CheckoutScreen(h.scope(), args, std::make_shared<FakeBillDelivery>());
    },
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        if (h.dialog<PaymentDialog>()) return true;
        CheckoutController& c = checkoutOf(h)->controller();
        if (std::optional<CheckoutController::PaymentDraft> draft = c.startPayment())
            PaymentDialog::open(checkoutOf(h), c, *draft);
        return false;
    },
});

// An edit refused because a return stands against the bill: two jeans sold, both returned, and the
// edit takes one off the bill. The store refuses it (the bill would no longer cover its return)
// and the save failure says which return to delete first.
const GalleryRegistration editRefusedByReturn({
    QStringLiteral("checkout_edit_refused_by_return"),
    [](ScreenHarness& h) -> QWidget* {
        seedShop(h);
        h.db().saveTransaction(Records::bill("bill-1", "ravi", "SH/2526/14", h.clock.now(), 2598, 2598).toMap(),
            {Records::line("l1", "bill-1", "jeans", 2, 1299)});
        h.db().saveReturn(QStringLiteral("bill-1"),
            {{"id", "ret-1"}, {"transaction_type", "saleReturn"}, {"party_id", "ravi"}, {"bill_number", "CN/2526/3"},
                {"date", h.clock.now().toString(Qt::ISODateWithMs)}, {"total_amount", 2598.0}, {"pending_amount", 0.0},
                {"payment_status", "paid"}},
            {Records::line("rl1", "ret-1", "jeans", 2, 1299)});
        CheckoutArgs args;
        args.transactionId = QStringLiteral("bill-1");
        return new CheckoutScreen(h.scope(), args);
    },
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        if (h.dialog<SaveFailedDialog>()) return true;
        CheckoutScreen* screen = checkoutOf(h);
        if (screen->property("asked").toBool()) return false;
        screen->setProperty("asked", true);
        CheckoutController& c = screen->controller();
        c.setLineQuantity(0, QStringLiteral("1"));
        if (std::optional<CheckoutController::PaymentDraft> draft = c.startPayment()) c.saveBill(*draft);
        return false;
    },
});

} // namespace

// The checkout's other dialogs on the sale with its cart (adding an item, changing a line's
// quantity, a date, a save that failed), and the two kinds of return.
namespace {

template <typename D>
bool once(ScreenHarness& h, const std::function<void(CheckoutScreen*, CheckoutController&)>& open)
{
    if (!saleReady(h)) return false;
    if (h.dialog<D>()) return true;
    CheckoutScreen* screen = checkoutOf(h);
    if (!screen->property("asked").toBool()) {
        screen->setProperty("asked", true);
        open(screen, screen->controller());
    }
    return false;
}

const GalleryRegistration addToCart({
    QStringLiteral("checkout_add_to_cart"),
    newSale,
    [](ScreenHarness& h) {
        return once<AddToCartDialog>(h, [](CheckoutScreen* screen, CheckoutController& c) {
            AddToCartDialog::open(screen, c, itemOf(c, QStringLiteral("cap")));
        });
    },
});

// A quantity finer than a thousandth typed in the dialog, refused under its field.
const GalleryRegistration addToCartTooFine({
    QStringLiteral("checkout_add_to_cart_too_fine"),
    newSale,
    [](ScreenHarness& h) {
        const bool open = once<AddToCartDialog>(h, [](CheckoutScreen* screen, CheckoutController& c) {
            AddToCartDialog::open(screen, c, itemOf(c, QStringLiteral("cap")));
        });
        if (!open) return false;
        if (h.find<FormField>(QStringLiteral("quantityField"))->error().isEmpty()) {
            h.type(QStringLiteral("quantityField"), QStringLiteral("0.0005"));
            h.type(QStringLiteral("rateField"), QStringLiteral("10.005"));
        }
        return true;
    },
});

const GalleryRegistration quantity({
    QStringLiteral("checkout_quantity"),
    newSale,
    [](ScreenHarness& h) {
        return once<QuantityDialog>(h, [](CheckoutScreen* screen, CheckoutController& c) { QuantityDialog::open(screen, c, 2); });
    },
});

const GalleryRegistration datePicker({
    QStringLiteral("checkout_date_picker"),
    newSale,
    [](ScreenHarness& h) {
        return once<DatePickerDialog>(h, [&h](CheckoutScreen* screen, CheckoutController& c) {
            const AppLocalizations t = h.scope().l10n();
            DatePickerDialog::pick(screen, c.billDate().date(), c.earliestBillDate(), c.latestBillDate(), t.ok(), t.cancel());
        });
    },
});

const GalleryRegistration saveFailed({
    QStringLiteral("checkout_save_failed"),
    newSale,
    [](ScreenHarness& h) {
        return once<SaveFailedDialog>(h, [&h](CheckoutScreen* screen, CheckoutController&) {
            SaveFailedDialog::open(screen, QStringLiteral("database is locked"), h.scope().l10n());
        });
    },
});

// A save the store refused in its own words (a return stands against the bill): said alone, in
// the user's language.
const GalleryRegistration saveRefused({
    QStringLiteral("checkout_save_refused"),
    newSale,
    [](ScreenHarness& h) {
        return once<SaveFailedDialog>(h, [&h](CheckoutScreen* screen, CheckoutController&) {
            SaveFailedDialog::open(screen,
                AppLocalizationsOwn(h.scope().l10n()).billHasReturn(QStringLiteral("CN/2526/4"), QStringLiteral("INV/2526/17")),
                h.scope().l10n(), true);
        });
    },
});

// A return without a bill to refer to: a sale return to Ravi and a purchase return to the mill,
// each with a line in the cart.
QWidget* newReturn(ScreenHarness& h, TransactionType type)
{
    seedShop(h);
    CheckoutArgs args;
    args.isPurchase = type == TransactionType::purchaseReturn;
    args.transactionType = type;
    return new CheckoutScreen(h.scope(), args);
}

bool returnReady(ScreenHarness& h)
{
    if (!loaded(h)) return false;
    CheckoutController& c = checkoutOf(h)->controller();
    if (c.cart().isEmpty()) {
        add(c, QStringLiteral("jeans"), QStringLiteral("1"));
        return false;
    }
    return true;
}

const GalleryRegistration saleReturn({
    QStringLiteral("checkout_sale_return"),
    [](ScreenHarness& h) { return newReturn(h, TransactionType::saleReturn); },
    returnReady,
});

const GalleryRegistration purchaseReturn({
    QStringLiteral("checkout_purchase_return"),
    [](ScreenHarness& h) { return newReturn(h, TransactionType::purchaseReturn); },
    returnReady,
});

// The question before the demo data is added, asked from the bar's ✦.
const GalleryRegistration seedQuestion({
    QStringLiteral("checkout_seed_confirm"),
    newSale,
    [](ScreenHarness& h) {
        if (h.dialog<ConfirmDialog>()) return true;
        if (!loaded(h)) return false;
        if (auto* seed = checkoutOf(h)->findChild<QToolButton*>(QStringLiteral("seedDemoDataAction")); seed && seed->isVisible())
            seed->click();
        return false;
    },
});

} // namespace

// The camera sheet of a purchase's attachment as it opens, before its picture arrives. This machine
// has no camera, so the sheet would say so and close at once: its queued "not available" is taken
// back here (the gallery's doing; the program still closes the sheet without a camera).
namespace {

const GalleryRegistration photoCapture({
    QStringLiteral("checkout_photo_capture"),
    newPurchase,
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        if (auto* sheet = h.dialog<PhotoCaptureSheet>()) return sheet->isVisible();
        CheckoutScreen* screen = checkoutOf(h);
        if (screen->property("asked").toBool()) return false;
        screen->setProperty("asked", true);
        PhotoCaptureSheet* sheet = PhotoCaptureSheet::open(screen, QCameraDevice(), h.scope().l10n());
        QCoreApplication::removePostedEvents(sheet, QEvent::MetaCall);
        return false;
    },
});

} // namespace

// A return against a sale to Ravi of 10 caps at 149 (18 %) and 2 shirts at 499 (5 %) with 7 % off
// the bill: the cart offers the bill's lines at their billed rates and its total is what the bill
// charged for them before tax; the add-to-cart dialog shows the billed rate and discount without
// offering them to change; and the credit note of 4 caps with ₹50 off the return, as printed.
namespace {

void seedBillToReturn(ScreenHarness& h)
{
    seedShop(h);
    TransactionRecord bill = Records::bill(QStringLiteral("bill-7"), QStringLiteral("ravi"), QStringLiteral("INV/2526/7"),
                                           h.clock.now().addDays(-2), 2609.68, 2609.68);
    bill.discountType = DiscountType::percentage;
    bill.discountValue = 7;
    bill.discountAmount = 174.16;
    bill.taxAmount = 295.84;
    bill.cgst = 147.92;
    bill.sgst = 147.92;
    h.db().saveTransaction(bill.toMap(), {Records::line(QStringLiteral("bill-7-a"), QStringLiteral("bill-7"), QStringLiteral("cap"), 10, 149),
                                          Records::line(QStringLiteral("bill-7-b"), QStringLiteral("bill-7"), QStringLiteral("shirt"), 2, 499)});
}

QWidget* returnAgainstBill(ScreenHarness& h)
{
    seedBillToReturn(h);
    CheckoutArgs args;
    args.transactionId = QStringLiteral("bill-7");
    args.transactionType = TransactionType::saleReturn;
    return new CheckoutScreen(h.scope(), args);
}

const GalleryRegistration returnCart({
    QStringLiteral("checkout_return_against_bill"),
    returnAgainstBill,
    loaded,
});

const GalleryRegistration returnBilledRate({
    QStringLiteral("checkout_return_billed_rate"),
    returnAgainstBill,
    [](ScreenHarness& h) {
        if (!loaded(h)) return false;
        if (h.dialog<AddToCartDialog>()) return true;
        CheckoutScreen* screen = checkoutOf(h);
        if (!screen->property("asked").toBool()) {
            screen->setProperty("asked", true);
            AddToCartDialog::open(screen, screen->controller(), itemOf(screen->controller(), QStringLiteral("cap")));
        }
        return false;
    },
});

const GalleryRegistration returnNote({
    QStringLiteral("checkout_return_note_a4"),
    [](ScreenHarness& h) -> QWidget* {
        seedBillToReturn(h);
        DatabaseHelper& db = h.db();
        // 4 caps back with ₹50 off the return: what the bill charged for them less the discount.
        const ReturnCredit credit = db.billedTax(QStringLiteral("bill-7"))->credit({{QStringLiteral("cap"), 4000}});
        const qint64 off = 5000, net = credit.taxable() - off;
        const qint64 cgst = Money::fromPaise(credit.cgst).share(net, credit.taxable()).paise();
        const qint64 sgst = Money::fromPaise(credit.sgst).share(net, credit.taxable()).paise();
        TransactionRecord note = Records::bill(QStringLiteral("cn-1"), QStringLiteral("ravi"), QStringLiteral("CN/2526/1"),
                                               h.clock.now(), Money::fromPaise(net + cgst + sgst).rupees(), 0,
                                               TransactionType::saleReturn);
        note.discountValue = 50;
        note.taxAmount = Money::fromPaise(cgst + sgst).rupees();
        note.cgst = Money::fromPaise(cgst).rupees();
        note.sgst = Money::fromPaise(sgst).rupees();
        QVariantMap row = note.toMap();
        row.insert(QStringLiteral("returned_bill_id"), QStringLiteral("bill-7"));
        db.saveTransaction(row, {Records::line(QStringLiteral("cn-1-a"), QStringLiteral("cn-1"), QStringLiteral("cap"), 4, 149)});
        const TransactionRecord stored = TransactionRecord::fromMap(*db.getTransactionById(QStringLiteral("cn-1")));
        QList<Item> items;
        for (const QVariantMap& item : db.queryAllItems()) items << Item::fromMap(item);
        const std::optional<QVariantMap> profile = db.getBusinessProfile();
        const QByteArray pdf = PdfService::generateReceipt(items, profile ? std::optional(BusinessProfile::fromMap(*profile)) : std::nullopt,
                                                           db.getTransactionItems(QStringLiteral("cn-1")),
                                                           Party::fromMap(*db.database().queryFirst(QStringLiteral("SELECT * FROM parties WHERE id = 'ravi'"))), stored)
                                   .result();
        return new PdfPreviewScreen(h.scope(), pdf, QStringLiteral("CN/2526/1"));
    },
    [](ScreenHarness& h) {
        auto* preview = qobject_cast<PdfPreviewScreen*>(h.top());
        return preview && preview->document()->status() == QPdfDocument::Status::Ready;
    },
});

} // namespace
