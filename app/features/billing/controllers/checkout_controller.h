// CheckoutController: the rules of the checkout, where bills of the four kinds are made, stored
// sales and purchases edited and returns recorded (modes in checkout_args.h). It holds the bill
// being made (party, number, dates, cart, currency, despatch details), loads what the form offers
// (items, parties of the bill's side, categories, the business profile, a stored bill), prices
// the bill (bill_figures.h), asks for the admin PIN where a discount needs it, saves, and runs the
// success actions on the saved bill. No widget; the view mirrors it after changed().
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
//
// Loads run on the store reader; the answer of an older load never replaces a newer one. States:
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
#include "core/screen_controller.h"
#include "despatch_details.h"
#include "features/billing/checkout_args.h"
#include "models/business_profile.h"
#include "models/category.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"

class BillDelivery;
struct CheckoutSnapshot;

class CheckoutController : public ScreenController {
    Q_OBJECT
public:
    enum class LoadState { loading, ready, failed };

    // The values of one opening of the payment dialog; currency, exchange rate and auto-send are
    // the checkout's own and outlive the dialog.
    struct PaymentDraft {
        QString discountText = QStringLiteral("0");
        DiscountType discountType = DiscountType::flat;
        QString amountText = QStringLiteral("0");
        QString paymentMode = QStringLiteral("Cash");

        double discountValue() const; // the text as a number, 0 when it is not one
        double amountReceived() const; // likewise
    };

    // The add-to-cart dialog's texts.
    struct CartEntry {
        QString quantityText = QStringLiteral("1");
        QString rateText;
        QString discountText;
        DiscountType discountType = DiscountType::flat;
    };

    // What the last successful save wrote, for the success dialog and its actions.
    struct SavedBill {
        TransactionRecord bill;
        QList<QVariantMap> lines;
        std::optional<QVariantMap> payment;
        Party party;
    };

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
    bool storedBillMissing() const { return _storedBillMissing; }

    // --- Loading -------------------------------------------------------------------------------
    // The whole load: lists, profile, then a new bill's party and number or the stored bill.
    void load();
    // The lists and the profile again (after a quick-add item or the demo data); the party, dates,
    // bill number and cart stay as the user left them.
    void refreshLists();
    LoadState loadState() const { return _loadState; }
    QString loadError() const { return _loadError; }
    bool isRefreshing() const { return _pendingLoad != 0; }

    // Counts the changes of the item, party and category lists (a load, a category move), so a
    // view rebuilds them only when they changed.
    quint64 listsVersion() const { return _listsVersion; }
    const QList<Item>& items() const { return _items; }
    const QList<Party>& parties() const { return _parties; }
    const std::optional<BusinessProfile>& profile() const { return _profile; }

    // --- Party ---------------------------------------------------------------------------------
    const std::optional<Party>& selectedParty() const { return _selectedParty; }
    // A stored bill whose party no longer exists: no party is chosen and the bill cannot be saved
    // until one is.
    bool partyMissing() const { return _partyMissing; }
    static QString partyGoneMessage();
    void selectParty(const QString& partyId);
    // The quick-add party form returned this party: the lists are read again and it is selected.
    void partyAdded(const Party& party);
    bool showsOverdueWarning() const { return _hasOverdueBills && !isPurchase(); }

    // --- Bill number and dates -----------------------------------------------------------------
    const QString& billNumber() const { return _billNumber; }
    void setBillNumber(const QString& text) { _billNumber = text; }
    const std::optional<QString>& referenceBillNumber() const { return _referenceBillNumber; }
    const QDateTime& billDate() const { return _billDate; }
    const std::optional<QDateTime>& dueDate() const { return _dueDate; }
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
    const QString& searchText() const { return _searchText; }
    void setSearchText(const QString& text);
    // Items whose name holds the search text (any case), in name order; every item for no text.
    QList<Item> searchResults() const;
    QList<QVariantMap> searchResultRows() const; // the same items as the store's rows
    bool isBrowseMode() const { return _browseMode; }
    void setBrowseMode(bool browse);
    const std::optional<QString>& currentCategoryId() const { return _categoryId; }
    // Empty at the top level ("All Categories").
    const QString& currentCategoryName() const { return _categoryName; }
    const QList<Category>& categories() const { return _categories; }
    // The items of the current category; the items without a category at the top level.
    const QList<Item>& browseItems() const { return _browseItems; }
    const QList<QVariantMap>& browseItemRows() const { return _browseItemRows; }
    void openCategory(const Category& category);
    void backCategory();

    // --- Cart ----------------------------------------------------------------------------------
    CartEntry startCartEntry(const Item& item) const;
    // The last purchase rate to point out in the dialog (purchases of an item bought before).
    std::optional<double> lastPurchaseRateNote(const Item& item) const;
    // Why the entry cannot be added (quantity not above 0, negative rate, discount outside 0 to
    // the rate), or empty. Texts that are not numbers count as quantity 1, the item's selling
    // rate and no discount.
    QString cartEntryProblem(const Item& item, const CartEntry& entry) const;
    // Adds the entry (merging with a line of the same item, rate and discount); the message that
    // refuses it, or empty when added.
    QString addToCart(const Item& item, const CartEntry& entry);
    // The quick-add item form returned this item: lists read again, the search shows it.
    void itemAdded(const Item& item);
    const QList<CartItem>& cart() const { return _cart; }
    double totalAmount() const { return BillFigures::itemsTotalOf(_cart); }
    void removeLine(int index);
    void decrementLine(int index); // removes the line at quantity 1 or less
    void incrementLine(int index);
    // False (nothing changed) unless the text is a number above 0.
    bool setLineQuantity(int index, const QString& text);

    // --- Payment -------------------------------------------------------------------------------
    // Checks that a party is chosen and the cart holds something (failed() says why not) and
    // gives the dialog's starting values: an edit starts from the stored bill discount.
    std::optional<PaymentDraft> startPayment();
    BillFigures figures(const PaymentDraft& draft) const;
    // After an edit of the discount: the amount received becomes the new total.
    void discountChanged(PaymentDraft& draft) const;
    const QString& currencyCode() const { return _currencyCode; }
    void setCurrencyCode(const QString& code); // INR resets the exchange rate to 1.0
    const QString& exchangeRateText() const { return _exchangeRateText; }
    void setExchangeRateText(const QString& text) { _exchangeRateText = text; }
    double exchangeRate() const;
    bool autoSend() const { return _autoSend; }
    void setAutoSend(bool on) { _autoSend = on; }
    // A new bill or a return without a bill takes a payment with it; an edit and a return
    // against a bill show what was paid instead.
    bool takesPayment() const { return !_args.transactionId.has_value(); }
    double alreadyPaid() const { return _alreadyPaid; }
    // What the bill would be left owing when saved now.
    double pendingAfter(const PaymentDraft& draft) const;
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
    const std::optional<SavedBill>& savedBill() const { return _saved; }

    // --- Success actions (on the saved bill) ---------------------------------------------------
    bool canPrint() const;
    bool canDeliver() const { return _delivery != nullptr; }
    void printThermal();
    void printA4();
    void shareBill();
    void sendBill();

    // --- Demo data -----------------------------------------------------------------------------
    // One customer and two items written to the business, then the lists read again. True when
    // written.
    bool seedDemoData();

    // --- Despatch details and attachment (the despatch section fills these) --------------------
    // The section's fields write their texts here as typed; a load of a stored bill replaces them.
    DespatchDetails& despatch() { return _despatch; }
    const DespatchDetails& despatch() const { return _despatch; }
    // The e-way bill and acknowledgement dates: a day from 1 Jan 2000 to today, kept as its
    // midnight; false (nothing changed) outside that range. A set date is never cleared.
    bool setEwayBillDate(const QDate& day);
    bool setAckDate(const QDate& day);
    // What a date button reads: "Date" while unset, else day and month ("05/03").
    static QString despatchDateText(const std::optional<QDateTime>& date);

    const std::optional<QString>& attachmentPath() const { return _attachmentPath; }
    const std::optional<QString>& attachmentUrl() const { return _attachmentUrl; }
    bool hasAttachment() const { return _attachmentPath || _attachmentUrl; }
    // The attachment tile's text: nothing attached, "Bill Attached: " and the local file's name,
    // or the cloud copy only.
    QString attachmentText() const;
    void setAttachment(const std::optional<QString>& path, const std::optional<QString>& url);
    // The file picked for the purchase bill is copied into the attachment store and becomes the
    // bill's attachment, dropping the cloud address of an earlier one. A file that cannot be
    // copied changes nothing and fails with "Error picking attachment: " and the reason. True when
    // attached.
    bool attachFile(const QString& pickedPath);
    // Where the attachment comes from: a photo taken now, a picture, or a document.
    enum class AttachmentSource { camera, gallery, file };
    // The file-open dialog for a picture (gallery: jpg, jpeg, png) or a document (file: pdf, jpg,
    // jpeg, png); the chosen file goes to attachFile. Cancelled: nothing changes. The camera is
    // the view's (it shows the camera's picture).
    void pickAttachmentFile(AttachmentSource source);
    // A failure of the sheet or a picker: logged and told by failed() as "Error picking
    // attachment: " and the error.
    void attachmentPickFailed(const QString& error);

signals:
    void loaded(); // a load or refresh has been applied
    void billSaved(); // savedBill() holds it
    void saveFailed(const QString& error);

private:
    void _startLoad(bool whole);
    void _apply(const CheckoutSnapshot& snapshot, bool whole);
    void _applyLists(const CheckoutSnapshot& snapshot);
    void _applyNewBill(const CheckoutSnapshot& snapshot);
    void _applyStoredBill(const CheckoutSnapshot& snapshot);
    void _choose(const Party& party, std::optional<bool> overdueKnown = std::nullopt);
    void _checkOverdue(const QString& partyId);
    void _loadCategory();
    void _filterItems();
    QString _proposeBillNumber(const std::optional<QString>& latest, const QDateTime& billDate) const;
    void _addLine(const Item& item, double quantity, double rate, double discount);

    TransactionRecord _buildBill(const QString& id, const QString& number, const BillFigures& f,
        const PaymentDraft& draft, double received) const;
    QList<QVariantMap> _buildLines(const QString& billId) const;
    void _afterSave();
    void _printDocument(bool thermal);
    template <typename T> void _keepDeliveryUntil(const QFuture<T>& future);

    const CheckoutArgs _args;
    const TransactionType _type;
    std::shared_ptr<BillDelivery> _delivery;

    LoadState _loadState = LoadState::loading;
    QString _loadError;
    quint64 _loadSerial = 0; // the newest load asked for
    quint64 _pendingLoad = 0; // the load under way, 0 when none
    bool _pendingWhole = false; // the load under way is a whole one
    quint64 _overdueSerial = 0;
    quint64 _categorySerial = 0;
    bool _storedBillMissing = false;
    quint64 _listsVersion = 0;

    QList<Item> _items;
    QList<QVariantMap> _itemRows; // the store's rows of _items
    QStringList _lowerNames; // _items' names in lower case, for the search
    QList<Party> _allParties; // both sides, for a stored bill's party
    QList<Party> _parties; // the bill's side
    std::optional<BusinessProfile> _profile;
    QList<Category> _allCategories;

    std::optional<Party> _selectedParty;
    bool _partyMissing = false;
    std::optional<QString> _partyToSelect; // a quick-added party, selected again after the reload
    bool _hasOverdueBills = false;
    QString _billNumber;
    std::optional<QString> _referenceBillNumber;
    QDateTime _billDate;
    std::optional<QDateTime> _dueDate;

    QString _searchText;
    QList<int> _searchHits; // indexes into _items
    bool _browseMode = false;
    std::optional<QString> _categoryId;
    QString _categoryName;
    QList<Category> _categories;
    QList<Item> _browseItems;
    QList<QVariantMap> _browseItemRows;

    QList<CartItem> _cart;
    QString _currencyCode = QStringLiteral("INR");
    QString _exchangeRateText = QStringLiteral("1.0");
    bool _autoSend = true;
    double _alreadyPaid = 0;
    DiscountType _storedDiscountType = DiscountType::flat;
    double _storedDiscountValue = 0;

    DespatchDetails _despatch;
    std::optional<QString> _attachmentPath;
    std::optional<QString> _attachmentUrl;

    std::optional<SavedBill> _saved;
};
