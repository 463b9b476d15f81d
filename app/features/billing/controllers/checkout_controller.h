// CheckoutController: the rules of the checkout, where bills of the four kinds are made, stored
// sales and purchases edited and returns recorded (modes in checkout_args.h). It is the one face
// the screens talk to, over its parts in this folder, each with its own header:
//   CheckoutForm (checkout_form.h)             the bill being made and the lists it offers;
//   CheckoutLoading (checkout_loading.h)       what the form offers, a new bill or a stored one;
//   CheckoutItemChoice (checkout_item_choice.h) search, category browser, cart lines;
//   CheckoutSavedBillActions (checkout_saved_bill_actions.h)
//                                              the write, the push and delivery after a save, and
//                                              print, share and send of the saved bill;
//   CheckoutAttachment (checkout_attachment.h) the purchase bill's attachment.
// The controller itself keeps the party choice, the bill number and dates, the payment (prices
// by bill_figures.h, the admin PIN where a discount needs it), the checks of a save, the demo data
// and the despatch dates. No widget; the view mirrors it after changed().
//
// Invariants:
//   (1) nothing is written before saveBill() except by seedDemoData() and the quick-add forms;
//   (2) the figures the payment dialog shows (figures()) are the figures saveBill() stores;
//   (3) a save that is refused or fails leaves every field of the form as it was, and writes
//       nothing: a new bill is one saveTransaction, an edit one editTransaction (the old bill's
//       effects taken back and the new ones applied in one transaction, its linked payments kept);
//   (4) a discount above 10 % is saved only with the admin PIN of the installation;
//   (5) the bill number is unique per kind within the business, checked on every save except an
//       edit that keeps the stored number.
// saveBill() keeps (2) to (5): it refuses before anything is written, then has the saved-bill
// actions write the bill whole. (1): of the parts only the saved-bill actions write, and only
// when saveBill() asks them to.
//
// Loads run on the store reader; the answer of an older load never replaces a newer one. States
// (CheckoutLoading):
//   loading -> ready (whole load done) -> refreshing lists (after a quick add, demo data) -> ready
//          \-> failed (retry with load())
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "bill_figures.h"
#include "cart_item.h"
#include "checkout_attachment.h"
#include "checkout_form.h"
#include "checkout_item_choice.h"
#include "checkout_loading.h"
#include "checkout_payment_draft.h"
#include "checkout_saved_bill_actions.h"
#include "core/screen_controller.h"
#include "despatch_details.h"
#include "features/billing/checkout_args.h"
#include "models/business_profile.h"
#include "models/category.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"

class BillDelivery;

class CheckoutController : public ScreenController {
    Q_OBJECT
public:
    using LoadState = CheckoutLoading::State;
    // The values of one opening of the payment dialog; currency, exchange rate and auto-send are
    // the checkout's own and outlive the dialog.
    using PaymentDraft = CheckoutPaymentDraft;
    // The add-to-cart dialog's texts.
    using CartEntry = CheckoutItemChoice::CartEntry;
    // What the last successful save wrote, for the success dialog and its actions.
    using SavedBill = CheckoutSavedBillActions::SavedBill;
    // Where the attachment comes from: a photo taken now, a picture, or a document.
    using AttachmentSource = CheckoutAttachment::Source;

    static const QStringList& currencies(); // INR, USD, AED, EUR
    static const QStringList& paymentModes(); // Cash, Online/UPI, Bank Transfer

    CheckoutController(AppScope& scope, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery = nullptr,
        QObject* parent = nullptr);
    ~CheckoutController() override;

    // --- Mode ----------------------------------------------------------------------------------
    const CheckoutArgs& args() const { return _args; }
    TransactionType type() const { return _type; }
    bool isPurchase() const { return _args.isPurchase; }
    bool isReturn() const { return _args.isReturn(); }
    bool isEdit() const { return _args.isEdit(); }
    // The bill a return refers to, or the bill being edited, was not found.
    bool storedBillMissing() const { return _loading.storedBillMissing(); }

    // --- Loading -------------------------------------------------------------------------------
    // The whole load: lists, profile, then a new bill's party and number or the stored bill.
    void load() { _loading.load(); }
    // The lists and the profile again (after a quick-add item or the demo data); the party, dates,
    // bill number and cart stay as the user left them.
    void refreshLists() { _loading.refreshLists(); }
    LoadState loadState() const { return _loading.state(); }
    QString loadError() const { return _loading.error(); }
    bool isRefreshing() const { return _loading.isRefreshing(); }

    // Counts the changes of the item, party and category lists (a load, a category move), so a
    // view rebuilds them only when they changed.
    quint64 listsVersion() const { return _choice.listsVersion(); }
    const QList<Item>& items() const { return _choice.items(); }
    const QList<Party>& parties() const { return _form.parties; }
    // The rows of parties(), as the drop-down lists them, and a party's place among them (-1 when
    // it is not of the bill's side); both made with the parties on the store reader.
    const QList<QVariantMap>& partyRows() const { return _form.partyRows; }
    qsizetype partyPlace(const QString& partyId) const { return _form.sidePartyAt.value(partyId, -1); }
    const std::optional<BusinessProfile>& profile() const { return _form.profile; }

    // --- Party ---------------------------------------------------------------------------------
    const std::optional<Party>& selectedParty() const { return _form.selectedParty; }
    // A stored bill whose party no longer exists: no party is chosen and the bill cannot be saved
    // until one is.
    bool partyMissing() const { return _form.partyMissing; }
    static QString partyGoneMessage();
    void selectParty(const QString& partyId);
    // The quick-add party form returned this party: the lists are read again and it is selected.
    void partyAdded(const Party& party);
    bool showsOverdueWarning() const { return _form.hasOverdueBills && !isPurchase(); }

    // --- Bill number and dates -----------------------------------------------------------------
    const QString& billNumber() const { return _form.billNumber; }
    void setBillNumber(const QString& text) { _form.billNumber = text; }
    const std::optional<QString>& referenceBillNumber() const { return _form.referenceBillNumber; }
    const QDateTime& billDate() const { return _form.billDate; }
    const std::optional<QDateTime>& dueDate() const { return _form.dueDate; }
    // Sales only show the row; a purchase takes its due date from its supplier unseen, and returns
    // store none.
    bool showsDueDate() const { return !isPurchase() && !isReturn(); }
    // The days the pickers offer: bill date 1 Jan 2000 to today; due date the bill date to a
    // year after today.
    QDate earliestBillDate() const;
    QDate latestBillDate() const;
    QDate earliestDueDate() const;
    QDate latestDueDate() const;
    // False (nothing changed) for a day outside the range.
    bool setBillDate(const QDate& day);
    bool setDueDate(const QDate& day);

    // --- Finding items -------------------------------------------------------------------------
    const QString& searchText() const { return _choice.searchText(); }
    void setSearchText(const QString& text) { _choice.setSearchText(text); }
    // Items whose name holds the search text (any case), in name order; every item for no text.
    QList<Item> searchResults() const { return _choice.searchResults(); }
    QList<QVariantMap> searchResultRows() const { return _choice.searchResultRows(); } // the same items as rows
    bool isBrowseMode() const { return _choice.isBrowseMode(); }
    void setBrowseMode(bool browse) { _choice.setBrowseMode(browse); }
    const std::optional<QString>& currentCategoryId() const { return _choice.currentCategoryId(); }
    // Empty at the top level ("All Categories").
    const QString& currentCategoryName() const { return _choice.currentCategoryName(); }
    const QList<Category>& categories() const { return _choice.categories(); }
    const QList<QVariantMap>& categoryRows() const { return _choice.categoryRows(); } // as the browser lists them
    // The items of the current category; the items without a category at the top level.
    const QList<Item>& browseItems() const { return _choice.browseItems(); }
    const QList<QVariantMap>& browseItemRows() const { return _choice.browseItemRows(); }
    void openCategory(const Category& category) { _choice.openCategory(category); }
    void backCategory() { _choice.backCategory(); }

    // --- Cart ----------------------------------------------------------------------------------
    CartEntry startCartEntry(const Item& item) const { return _choice.startCartEntry(item); }
    // A return against a bill takes each item back at a rate and discount it was billed at: the
    // add-to-cart dialog offers neither to change.
    bool keepsBilledPrices() const { return _choice.keepsBilledPrices(); }
    // The last purchase rate to point out in the dialog (purchases of an item bought before).
    std::optional<double> lastPurchaseRateNote(const Item& item) const { return _choice.lastPurchaseRateNote(item); }
    // Why the entry cannot be added (quantity not above 0, negative rate, discount outside 0 to
    // the rate), or empty. Blank texts count as quantity 1, the item's selling rate and no
    // discount.
    QString cartEntryProblem(const Item& item, const CartEntry& entry) const
    {
        return _choice.cartEntryProblem(item, entry);
    }
    // Adds the entry (merging with a line of the same item, rate and discount); the message that
    // refuses it (a figure that is not a number among them), or empty when added.
    QString addToCart(const Item& item, const CartEntry& entry) { return _choice.addToCart(item, entry); }
    // The quick-add item form returned this item: lists read again, the search shows it.
    void itemAdded(const Item& item);
    const QList<CartItem>& cart() const { return _form.cart; }
    // The cart's total: its lines' amounts; for a return against a bill, what that bill charged for
    // the goods coming back before tax (its discount on them taken off), which the return credits.
    double totalAmount() const;
    // The cart differs from the lines the store holds for this bill (none for a new one).
    bool hasUnsavedLines() const;
    void removeLine(int index) { _choice.removeLine(index); }
    void decrementLine(int index) { _choice.decrementLine(index); } // removes the line at quantity 1 or less
    void incrementLine(int index) { _choice.incrementLine(index); }
    // False (nothing changed) unless the text is a number above 0.
    bool setLineQuantity(int index, const QString& text) { return _choice.setLineQuantity(index, text); }
    // Why the payment's typed figures cannot be saved as typed (finer than a paisa); empty when
    // they can.
    QString draftProblem(const PaymentDraft& draft) const;
    // The GST rate in percent that the line is taxed at; none when the bill charges no GST.
    std::optional<double> lineGstRate(const CartItem& line) const;

    // --- Payment -------------------------------------------------------------------------------
    // Checks that a party is chosen and the cart holds something (failed() says why not) and
    // gives the dialog's starting values: what the user set at its last opening when it was closed
    // without a save (an amount not typed follows the cart's total now), else the stored bill
    // discount for an edit and nothing for a new bill.
    std::optional<PaymentDraft> startPayment();
    // The payment dialog closed with these values: they come back at its next opening, until the
    // bill is saved (or the checkout left).
    void keepPayment(const PaymentDraft& draft) { _keptPayment = draft; }
    BillFigures figures(const PaymentDraft& draft) const;
    // After an edit of the discount: the amount received becomes the new total, unless the user
    // typed it.
    void discountChanged(PaymentDraft& draft) const;
    const QString& currencyCode() const { return _form.currencyCode; }
    void setCurrencyCode(const QString& code); // INR resets the exchange rate to 1.0
    const QString& exchangeRateText() const { return _form.exchangeRateText; }
    void setExchangeRateText(const QString& text) { _form.exchangeRateText = text; }
    double exchangeRate() const;
    bool autoSend() const { return _form.autoSend; }
    void setAutoSend(bool on) { _form.autoSend = on; }
    // A new bill or a return without a bill takes a payment with it; an edit and a return
    // against a bill show what was paid instead.
    bool takesPayment() const { return !_args.transactionId.has_value(); }
    double alreadyPaid() const { return _form.alreadyPaid; }
    // What the bill would be left owing when saved now.
    double pendingAfter(const PaymentDraft& draft) const;
    // A figure of the payment dialog too large to hold to the paisa, which saveBill refuses: the
    // final total or the amount paid now, with the refusal as saveBill words it.
    struct TooLarge {
        enum class Figure { Total, Amount } figure;
        QString message;
    };
    std::optional<TooLarge> tooLargeFigure(const PaymentDraft& draft) const;
    // The admin PIN through the guard against guessing (AdminPinGate): a wrong one is counted,
    // and five in a row refuse every PIN for a minute.
    bool verifyAdminPin(const QString& pin);
    // While wrong PINs have locked PIN entry: why the PIN is refused.
    std::optional<QString> adminPinLockMessage();

    // --- Save ----------------------------------------------------------------------------------
    // Saves the bill (see the invariants). A refusal (no number, number taken, no party, empty
    // cart, a discount without a valid PIN) is told by failed(); a store failure by saveFailed()
    // with the error's text; a save by billSaved(). True when saved.
    bool saveBill(const PaymentDraft& draft, const std::optional<QString>& adminPin = std::nullopt);
    const std::optional<SavedBill>& savedBill() const { return _actions.savedBill(); }

    // --- Success actions (on the saved bill) ---------------------------------------------------
    bool canPrint() const { return _actions.canPrint(); }
    bool canDeliver() const { return _actions.canDeliver(); }
    void printThermal() { _actions.print(true, items(), _form.profile); }
    void printA4() { _actions.print(false, items(), _form.profile); }
    void shareBill() { _actions.share(items(), _form.profile); }
    void sendBill() { _actions.send(items(), _form.profile); }
    // Where an automatic delivery that failed is told: "Bill saved, not sent: " and why. Called
    // when the answer comes, also after this controller is gone.
    void setNotSentReport(std::function<void(const QString& message)> report) { _actions.setNotSentReport(std::move(report)); }
    // A document of the saved bill is being built for one of the actions above (the success
    // dialog shows it); changed() is emitted when this moves.
    bool isPreparingDocument() const { return _actions.isPreparing(); }

    // --- Demo data -----------------------------------------------------------------------------
    // One customer and two items written to the business, then the lists read again. True when
    // written.
    bool seedDemoData();

    // --- Despatch details and attachment (the despatch section fills these) --------------------
    // The section's fields write their texts here as typed; a load of a stored bill replaces them.
    DespatchDetails& despatch() { return _form.despatch; }
    const DespatchDetails& despatch() const { return _form.despatch; }
    // Why a count (cases, pkgs: whole) or a weight is refused: not a number, not whole, below 0;
    // empty when every one is blank or fine. No bill goes to payment or is saved while one is.
    QString despatchProblem() const;
    // The e-way bill and acknowledgement dates: a day from 1 Jan 2000 to today, kept as its
    // midnight; false (nothing changed) outside that range. A set date is never cleared.
    bool setEwayBillDate(const QDate& day);
    bool setAckDate(const QDate& day);
    // What a date button reads: "Date" while unset, else day and month ("05/03").
    static QString despatchDateText(const std::optional<QDateTime>& date);

    const std::optional<QString>& attachmentPath() const { return _form.attachmentPath; }
    const std::optional<QString>& attachmentUrl() const { return _form.attachmentUrl; }
    bool hasAttachment() const { return _form.attachmentPath || _form.attachmentUrl; }
    // The attachment tile's text: nothing attached, "Bill Attached: " and the local file's name,
    // or the cloud copy only.
    QString attachmentText() const { return _attachment.text(); }
    void setAttachment(const std::optional<QString>& path, const std::optional<QString>& url)
    {
        _attachment.set(path, url);
    }
    // The file picked for the purchase bill is copied into the attachment store and becomes the
    // bill's attachment, dropping the cloud address of an earlier one. A file that cannot be
    // copied changes nothing and fails with "Error picking attachment: " and the reason. True when
    // attached.
    bool attachFile(const QString& pickedPath) { return _attachment.attachFile(pickedPath); }
    // The file-open dialog for a picture (gallery: jpg, jpeg, png) or a document (file: pdf, jpg,
    // jpeg, png); the chosen file goes to attachFile. Cancelled: nothing changes. The camera is
    // the view's (it shows the camera's picture).
    void pickAttachmentFile(AttachmentSource source) { _attachment.pickFile(source); }
    // A failure of the sheet or a picker: logged and told by failed() as "Error picking
    // attachment: " and the error.
    void attachmentPickFailed(const QString& error) { _attachment.pickFailed(error); }

signals:
    void loaded(); // a load or refresh has been applied
    void billSaved(); // savedBill() holds it
    // The error's text; `saysItself`: a refusal worded for the user, to be shown alone.
    void saveFailed(const QString& error, bool saysItself = false);

private:
    void _choose(const Party& party, std::optional<bool> overdueKnown = std::nullopt);
    void _checkOverdue(const QString& partyId);
    // The due date from the chosen party and the bill date (DueDate), unless the user picked one.
    void _followDueDate();
    // A return against a bill: every line within what the bill has left to return, else said.
    bool _returnFits();
    // The figures of a return against a bill: what that bill charged for what comes back, less
    // what its earlier returns credited (billed_tax.h).
    BillFigures _returnFigures(const PaymentDraft& draft) const;
    // What the bill charged for the cart's goods and the part of it before tax.
    ReturnCredit _returnCredit() const;
    qint64 _returnGross(const ReturnCredit& credit) const;

    const CheckoutArgs _args;
    const TransactionType _type;
    quint64 _overdueSerial = 0;

    // The parts, in the order they are made: each takes the form and the parts before it.
    CheckoutForm _form;
    CheckoutItemChoice _choice;
    CheckoutLoading _loading;
    CheckoutSavedBillActions _actions;
    CheckoutAttachment _attachment;
    std::optional<CheckoutPaymentDraft> _keptPayment;
};
