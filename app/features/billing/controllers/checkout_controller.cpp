// CheckoutController: see checkout_controller.h for its invariants.
#include "checkout_controller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <algorithm>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/services/attachment_service.h"
#include "core/settings/installation_settings.h"
#include "core/utils/bill_number_util.h"
#include "core/utils/date_codec.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_parser.h"
#include "features/billing/bill_delivery.h"
#include "models/payment_status.h"
#include "models/transaction_item_record.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "services/admin_pin_gate.h"
#include "services/auth_service.h"
#include "services/pdf_service.h"
#include "services/pdf_temp_file.h"
#include "services/sync_service.h"

// Everything one load reads, in one snapshot of the store, on the reader's thread.
struct CheckoutSnapshot {
    QList<Item> items;
    QList<QVariantMap> itemRows;
    QList<Party> parties; // both sides
    std::optional<BusinessProfile> profile;
    QList<Category> allCategories;
    QList<Category> categories; // below the browse position
    QList<Item> browseItems;
    QList<QVariantMap> browseItemRows;
    // A new bill: the newest number of its kind and whether its first party has overdue bills.
    std::optional<QString> latestBillNumber;
    std::optional<bool> firstPartyOverdue;
    // A stored bill: its row (none when it no longer exists), lines and linked payments.
    std::optional<QVariantMap> bill;
    QList<QVariantMap> lines;
    double paymentsSum = 0;
};

namespace {

const QString kError = QStringLiteral("Error: ");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool onSupplierSide(TransactionType type)
{
    return type == TransactionType::purchase || type == TransactionType::purchaseReturn;
}

PartyType sideOf(TransactionType type)
{
    return onSupplierSide(type) ? PartyType::supplier : PartyType::customer;
}

// Money leaves the business for a purchase and a sale return; it comes in otherwise.
QString paymentTypeOf(TransactionType type)
{
    return type == TransactionType::purchase || type == TransactionType::saleReturn ? QStringLiteral("out")
                                                                                    : QStringLiteral("in");
}

double numberOr(const QString& text, double fallback)
{
    return NumberParser::parse(text).value_or(fallback);
}

std::optional<QString> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// The stored number as the field shows it: "12", "12.5"; empty for none.
QString numberText(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? QString::number(number, 'f', QLocale::FloatingPointShortest) : value.toString();
}

std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> decimalNumber(const QString& text)
{
    return NumberParser::parse(text);
}

template <typename T> QList<T> recordsOf(const QList<QVariantMap>& rows)
{
    QList<T> records;
    records.reserve(rows.size());
    for (const QVariantMap& row : rows)
        records.append(T::fromMap(row));
    return records;
}

} // namespace

double CheckoutController::PaymentDraft::discountValue() const
{
    return std::max(0.0, numberOr(discountText, 0));
}

double CheckoutController::PaymentDraft::amountReceived() const
{
    return numberOr(amountText, 0);
}

const QStringList& CheckoutController::currencies()
{
    static const QStringList list{
        QStringLiteral("INR"), QStringLiteral("USD"), QStringLiteral("AED"), QStringLiteral("EUR")};
    return list;
}

const QStringList& CheckoutController::paymentModes()
{
    static const QStringList list{
        QStringLiteral("Cash"), QStringLiteral("Online/UPI"), QStringLiteral("Bank Transfer")};
    return list;
}

CheckoutController::CheckoutController(
    AppScope& scope, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery, QObject* parent)
    : ScreenController(scope, parent), _args(args), _type(args.type()), _delivery(std::move(delivery))
{
    _billDate = scope.clockRef().now();
}

CheckoutController::~CheckoutController() = default;

// --- Loading --------------------------------------------------------------------------------------

void CheckoutController::load()
{
    _startLoad(true);
}

void CheckoutController::refreshLists()
{
    // A refresh asked while the first load is still under way must not drop what only the whole
    // load sets up: it becomes a whole load itself.
    _startLoad(_loadState != LoadState::ready || (_pendingLoad != 0 && _pendingWhole));
}

void CheckoutController::_startLoad(bool whole)
{
    const quint64 serial = ++_loadSerial;
    _pendingLoad = serial;
    _pendingWhole = whole;
    if (whole && _loadState != LoadState::ready) {
        _loadState = LoadState::loading;
        _loadError.clear();
        emit changed();
    }
    const CheckoutArgs args = _args;
    const TransactionType type = _type;
    const std::optional<QString> categoryId = _categoryId;
    const QFuture<CheckoutSnapshot> read
        = scope().storeReader().read<CheckoutSnapshot>([args, type, categoryId, whole](DatabaseHelper& r) {
              CheckoutSnapshot s;
              s.itemRows = r.queryAllItems();
              s.items = recordsOf<Item>(s.itemRows);
              s.parties = recordsOf<Party>(r.queryAllParties());
              if (const std::optional<QVariantMap> profile = r.getBusinessProfile())
                  s.profile = BusinessProfile::fromMap(*profile);
              s.allCategories = recordsOf<Category>(r.queryAllCategories());
              s.categories = recordsOf<Category>(r.queryCategoriesByParent(categoryId));
              s.browseItemRows = r.queryItemsByCategory(categoryId);
              s.browseItems = recordsOf<Item>(s.browseItemRows);
              if (!whole) return s;
              if (args.transactionId) {
                  s.bill = r.getTransactionById(*args.transactionId);
                  if (s.bill) {
                      s.lines = r.getTransactionItems(*args.transactionId);
                      s.paymentsSum = r.getTransactionPaymentsSum(*args.transactionId);
                  }
              } else {
                  s.latestBillNumber = r.getLatestBillNumber(toName(type));
                  const auto first = std::find_if(s.parties.cbegin(), s.parties.cend(),
                      [type](const Party& p) { return p.partyType == sideOf(type); });
                  if (first != s.parties.cend()) s.firstPartyOverdue = r.hasOverdueBills(first->id);
              }
              return s;
          });
    onSettled(
        read, this,
        [this, serial, whole](const CheckoutSnapshot& snapshot) {
            if (serial != _loadSerial) return; // a newer load has been asked for
            _pendingLoad = 0;
            run("Load checkout", [&] { _apply(snapshot, whole); });
            emit changed();
            emit loaded();
        },
        [this, serial, whole](const AppError& error) {
            if (serial != _loadSerial) return;
            _pendingLoad = 0;
            qWarning().noquote() << QStringLiteral("Load checkout: ") + error.logText();
            if (whole && _loadState != LoadState::ready) {
                _loadState = LoadState::failed;
                _loadError = error.message();
                emit changed();
            } else {
                emit failed(kError + error.message());
            }
        });
}

void CheckoutController::_apply(const CheckoutSnapshot& snapshot, bool whole)
{
    _applyLists(snapshot);
    if (whole) {
        if (_args.transactionId)
            _applyStoredBill(snapshot);
        else
            _applyNewBill(snapshot);
    } else if (!_args.transactionId && !_selectedParty && !_parties.isEmpty()) {
        // A new bill without a party yet (there was none to choose) takes the first one now.
        _choose(_parties.first());
    }
    _loadState = LoadState::ready;
    _loadError.clear();
}

void CheckoutController::_applyLists(const CheckoutSnapshot& s)
{
    ++_listsVersion;
    _items = s.items;
    _itemRows = s.itemRows;
    _lowerNames.clear();
    _lowerNames.reserve(_items.size());
    for (const Item& item : _items)
        _lowerNames.append(item.name.toLower());
    _allParties = s.parties;
    _parties.clear();
    for (const Party& party : _allParties)
        if (party.partyType == sideOf(_type)) _parties.append(party);
    if (s.profile) _profile = s.profile;
    _allCategories = s.allCategories;
    _categories = s.categories;
    _browseItems = s.browseItems;
    _browseItemRows = s.browseItemRows;
    _filterItems();

    // The chosen party as just read (its balance may have moved); a quick-added one is chosen now.
    const QString wanted = _partyToSelect.value_or(_selectedParty ? _selectedParty->id : QString());
    if (!wanted.isEmpty()) {
        const auto found
            = std::find_if(_allParties.cbegin(), _allParties.cend(), [&](const Party& p) { return p.id == wanted; });
        if (found != _allParties.cend()) {
            if (_partyToSelect)
                _choose(*found);
            else
                _selectedParty = *found;
        }
    }
    _partyToSelect.reset();
}

void CheckoutController::_applyNewBill(const CheckoutSnapshot& s)
{
    if (!_parties.isEmpty()) _choose(_parties.first(), s.firstPartyOverdue);
    if (_type == TransactionType::sale || _type == TransactionType::saleReturn)
        _billNumber = _proposeBillNumber(s.latestBillNumber, _billDate);
    else
        _billNumber.clear(); // the supplier's own number is typed in
}

void CheckoutController::_applyStoredBill(const CheckoutSnapshot& s)
{
    if (!s.bill) {
        _storedBillMissing = true;
        return;
    }
    _storedBillMissing = false;
    const QVariantMap& row = *s.bill;
    const TransactionRecord stored = TransactionRecord::fromMap(row);
    if (isReturn()) {
        _referenceBillNumber = stored.billNumber;
        _alreadyPaid = s.paymentsSum; // what the returned bill had received
    } else {
        _billDate = stored.date;
        _dueDate = stored.dueDate;
        _billNumber = stored.billNumber;
        // Settled by any means: its linked payments, or what its stored pending amount says.
        _alreadyPaid = std::max(s.paymentsSum, stored.totalAmount - stored.pendingAmount);
        _storedDiscountType = stored.discountType;
        _storedDiscountValue = stored.discountValue;
    }
    _currencyCode = stored.currencyCode.isEmpty() ? QStringLiteral("INR") : stored.currencyCode;
    _exchangeRateText = row.value(QStringLiteral("exchange_rate")).isNull()
        ? QStringLiteral("1.0")
        : MoneyFormatter::shortest(stored.exchangeRate);

    const auto party = std::find_if(
        _allParties.cbegin(), _allParties.cend(), [&](const Party& p) { return p.id == stored.partyId; });
    _partyMissing = party == _allParties.cend();
    if (_partyMissing)
        _selectedParty.reset();
    else
        _selectedParty = *party;
    _hasOverdueBills = false;

    const AppLocalizations texts = scope().l10n();
    _cart.clear();
    for (const QVariantMap& line : s.lines) {
        const QString itemId = textOf(line.value(QStringLiteral("item_id")));
        const auto item = std::find_if(_items.cbegin(), _items.cend(), [&](const Item& i) { return i.id == itemId; });
        CartItem entry;
        if (item != _items.cend()) {
            entry.item = *item;
        } else {
            entry.item.id = itemId;
            entry.item.name = texts.unknown();
            entry.item.category = texts.general();
        }
        entry.quantity = line.value(QStringLiteral("quantity")).toDouble();
        entry.rate = line.value(QStringLiteral("rate_applied")).toDouble();
        entry.discount = line.value(QStringLiteral("discount_amount")).toDouble();
        _cart.append(entry);
    }

    _attachmentPath = stored.attachmentPath;
    _attachmentUrl = stored.attachmentUrl;
    DespatchDetails& d = _despatch;
    d.ewayBillNo = stored.ewayBillNo.value_or(QString());
    d.ewayBillDate = stored.ewayBillDate;
    d.ackNo = stored.ackNo.value_or(QString());
    d.ackDate = stored.ackDate;
    d.irn = stored.irn.value_or(QString());
    d.carrier = stored.carrier.value_or(QString());
    d.lrNo = stored.lrNo.value_or(QString());
    d.vehicleNo = stored.vehicleNo.value_or(QString());
    d.transportName = stored.transportName.value_or(QString());
    d.supplyType = stored.supplyType.value_or(QString());
    if (d.supplyType.isEmpty()) d.supplyType = QStringLiteral("B2B");
    d.shipToName = stored.shipToName.value_or(QString());
    d.shipToAddress = stored.shipToAddress.value_or(QString());
    d.shipToState = stored.shipToState.value_or(QString());
    // The record reads a missing weight as 0; the field shows none.
    for (const auto& [column, field] : {std::pair{"cases", &d.cases}, {"pkgs", &d.pkgs},
             {"gross_weight", &d.grossWeight}, {"net_weight", &d.netWeight}})
        *field = numberText(row.value(QLatin1String(column)));
}

// --- Party ----------------------------------------------------------------------------------------

QString CheckoutController::partyGoneMessage()
{
    return QStringLiteral("The party of this bill no longer exists. Please select a party.");
}

void CheckoutController::_choose(const Party& party, std::optional<bool> overdueKnown)
{
    _selectedParty = party;
    _partyMissing = false;
    // A purchase falls due by its supplier's terms as a sale by its customer's, though only the
    // sale shows the row to change it; a return is never due.
    if (party.creditDays > 0 && !isReturn())
        _dueDate = _billDate.addSecs(party.creditDays * 24 * 3600);
    else
        _dueDate.reset();
    if (overdueKnown) {
        ++_overdueSerial; // an answer still on its way is for an earlier choice
        _hasOverdueBills = *overdueKnown;
    } else {
        _hasOverdueBills = false;
        _checkOverdue(party.id);
    }
}

void CheckoutController::selectParty(const QString& partyId)
{
    const auto party
        = std::find_if(_allParties.cbegin(), _allParties.cend(), [&](const Party& p) { return p.id == partyId; });
    if (party == _allParties.cend()) return;
    _choose(*party);
    emit changed();
}

void CheckoutController::partyAdded(const Party& party)
{
    _choose(party);
    _partyToSelect = party.id;
    emit changed();
    refreshLists();
}

void CheckoutController::_checkOverdue(const QString& partyId)
{
    const quint64 serial = ++_overdueSerial;
    const QFuture<bool> answer
        = scope().storeReader().read<bool>([partyId](DatabaseHelper& r) { return r.hasOverdueBills(partyId); });
    onResultReady(
        answer, this,
        [this, serial](bool overdue) {
            if (serial != _overdueSerial) return;
            _hasOverdueBills = overdue;
            emit changed();
        },
        "Overdue check");
}

// --- Bill number and dates ------------------------------------------------------------------------

QString CheckoutController::_proposeBillNumber(const std::optional<QString>& latest, const QDateTime& billDate) const
{
    const QString prefix = _type == TransactionType::saleReturn
        ? QStringLiteral("CN")
        : BillNumberUtil::getFirmPrefix(_profile ? std::optional<QString>(_profile->name) : std::nullopt);
    return BillNumberUtil::generateNextBillNumber(latest, prefix, BillNumberUtil::getAccountingYear(billDate));
}

QDate CheckoutController::earliestBillDate() const
{
    return QDate(2000, 1, 1);
}

QDate CheckoutController::latestBillDate() const
{
    return scope().clockRef().now().date();
}

QDate CheckoutController::earliestDueDate() const
{
    return _billDate.date();
}

QDate CheckoutController::latestDueDate() const
{
    return scope().clockRef().now().addDays(365).date();
}

bool CheckoutController::setBillDate(const QDate& day)
{
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    if (day == _billDate.date()) return true;
    return run(
        "Change bill date",
        [&] {
            const QDateTime picked(day, QTime(0, 0));
            // A new sale or sale return numbers in the financial year of its date.
            std::optional<QString> proposal;
            if (!_args.transactionId && (_type == TransactionType::sale || _type == TransactionType::saleReturn))
                proposal = _proposeBillNumber(scope().db().getLatestBillNumber(toName(_type)), picked);
            _billDate = picked;
            if (proposal) _billNumber = *proposal;
            emit changed();
        },
        kError);
}

bool CheckoutController::setDueDate(const QDate& day)
{
    if (!day.isValid() || day < earliestDueDate() || day > latestDueDate()) return false;
    if (!_dueDate || _dueDate->date() != day) {
        _dueDate = QDateTime(day, QTime(0, 0));
        emit changed();
    }
    return true;
}

// --- Finding items --------------------------------------------------------------------------------

void CheckoutController::_filterItems()
{
    const QString wanted = _searchText.toLower();
    _searchHits.clear();
    for (int i = 0; i < _lowerNames.size(); ++i)
        if (_lowerNames.at(i).contains(wanted)) _searchHits.append(i);
}

QList<Item> CheckoutController::searchResults() const
{
    QList<Item> found;
    found.reserve(_searchHits.size());
    for (int i : _searchHits)
        found.append(_items.at(i));
    return found;
}

QList<QVariantMap> CheckoutController::searchResultRows() const
{
    QList<QVariantMap> rows;
    rows.reserve(_searchHits.size());
    for (int i : _searchHits)
        rows.append(_itemRows.at(i));
    return rows;
}

void CheckoutController::setSearchText(const QString& text)
{
    if (text == _searchText) return;
    _searchText = text;
    _filterItems();
    emit changed();
}

void CheckoutController::setBrowseMode(bool browse)
{
    if (browse == _browseMode) return;
    _browseMode = browse;
    emit changed();
}

void CheckoutController::openCategory(const Category& category)
{
    _categoryId = category.id;
    _categoryName = category.name;
    _loadCategory();
}

void CheckoutController::backCategory()
{
    if (!_categoryId) return;
    const auto current = std::find_if(
        _allCategories.cbegin(), _allCategories.cend(), [&](const Category& c) { return c.id == *_categoryId; });
    if (current == _allCategories.cend()) return;
    QString parentName;
    if (current->parentId) {
        const auto parent = std::find_if(_allCategories.cbegin(), _allCategories.cend(),
            [&](const Category& c) { return c.id == *current->parentId; });
        if (parent == _allCategories.cend()) return;
        parentName = parent->name;
    }
    _categoryId = current->parentId;
    _categoryName = parentName;
    _loadCategory();
}

void CheckoutController::_loadCategory()
{
    struct Level {
        QList<Category> categories;
        QList<Item> items;
        QList<QVariantMap> itemRows;
    };
    const quint64 serial = ++_categorySerial;
    const std::optional<QString> id = _categoryId;
    emit changed();
    const QFuture<Level> read = scope().storeReader().read<Level>([id](DatabaseHelper& r) {
        Level level;
        level.categories = recordsOf<Category>(r.queryCategoriesByParent(id));
        level.itemRows = r.queryItemsByCategory(id);
        level.items = recordsOf<Item>(level.itemRows);
        return level;
    });
    await(
        "Load category", read,
        [this, serial](const Level& level) {
            if (serial != _categorySerial) return;
            _categories = level.categories;
            _browseItems = level.items;
            _browseItemRows = level.itemRows;
            ++_listsVersion;
            emit changed();
        },
        kError);
}

// --- Cart -----------------------------------------------------------------------------------------

CheckoutController::CartEntry CheckoutController::startCartEntry(const Item& item) const
{
    CartEntry entry;
    entry.rateText
        = MoneyFormatter::shortest(_type == TransactionType::purchase ? item.lastPurchaseRate : item.defaultRate);
    return entry;
}

std::optional<double> CheckoutController::lastPurchaseRateNote(const Item& item) const
{
    if (_type == TransactionType::purchase && item.lastPurchaseRate > 0) return item.lastPurchaseRate;
    return std::nullopt;
}

namespace {
struct ParsedEntry {
    double quantity, rate, discount;
};
ParsedEntry parse(const Item& item, const CheckoutController::CartEntry& entry)
{
    const double quantity = numberOr(entry.quantityText, 1);
    const double rate = numberOr(entry.rateText, item.defaultRate);
    const double value = numberOr(entry.discountText, 0);
    return {quantity, rate, entry.discountType == DiscountType::percentage ? value * rate / 100 : value};
}
} // namespace

QString CheckoutController::cartEntryProblem(const Item& item, const CartEntry& entry) const
{
    const ParsedEntry e = parse(item, entry);
    if (!(e.quantity > 0)) return QStringLiteral("Quantity must be more than 0");
    if (e.rate < 0) return QStringLiteral("Rate cannot be negative");
    if (e.discount < 0 || e.discount > e.rate) return QStringLiteral("Discount must be between 0 and the rate");
    return {};
}

QString CheckoutController::addToCart(const Item& item, const CartEntry& entry)
{
    const QString problem = cartEntryProblem(item, entry);
    if (!problem.isEmpty()) return problem;
    const ParsedEntry e = parse(item, entry);
    _addLine(item, e.quantity, e.rate, e.discount);
    return {};
}

void CheckoutController::_addLine(const Item& item, double quantity, double rate, double discount)
{
    const auto same = std::find_if(_cart.begin(), _cart.end(), [&](const CartItem& line) {
        return line.item.id == item.id && line.rate == rate && line.discount == discount;
    });
    if (same != _cart.end())
        same->quantity += quantity;
    else
        _cart.append(CartItem{item, quantity, rate, discount});
    _searchText.clear();
    _filterItems();
    emit changed();
}

void CheckoutController::itemAdded(const Item& item)
{
    _searchText = item.name;
    _filterItems();
    emit changed();
    refreshLists();
}

void CheckoutController::removeLine(int index)
{
    if (index < 0 || index >= _cart.size()) return;
    _cart.removeAt(index);
    emit changed();
}

void CheckoutController::decrementLine(int index)
{
    if (index < 0 || index >= _cart.size()) return;
    if (_cart[index].quantity > 1)
        _cart[index].quantity -= 1;
    else
        _cart.removeAt(index);
    emit changed();
}

void CheckoutController::incrementLine(int index)
{
    if (index < 0 || index >= _cart.size()) return;
    _cart[index].quantity += 1;
    emit changed();
}

bool CheckoutController::setLineQuantity(int index, const QString& text)
{
    if (index < 0 || index >= _cart.size()) return false;
    const std::optional<double> quantity = NumberParser::parse(text);
    if (!quantity || !(*quantity > 0)) return false;
    _cart[index].quantity = *quantity;
    emit changed();
    return true;
}

// --- Payment --------------------------------------------------------------------------------------

std::optional<CheckoutController::PaymentDraft> CheckoutController::startPayment()
{
    const AppLocalizations texts = scope().l10n();
    if (!_selectedParty) {
        emit failed(_partyMissing ? partyGoneMessage() : texts.pleaseSelectParty());
        return std::nullopt;
    }
    if (_cart.isEmpty()) {
        emit failed(texts.cartEmpty());
        return std::nullopt;
    }
    PaymentDraft draft;
    if (isEdit()) {
        draft.discountType = _storedDiscountType;
        draft.discountText = QString::number(_storedDiscountValue, 'f', QLocale::FloatingPointShortest);
    }
    draft.amountText = BillMoney::asTyped(figures(draft).total);
    return draft;
}

double CheckoutController::exchangeRate() const
{
    return numberOr(_exchangeRateText, 1);
}

BillFigures CheckoutController::figures(const PaymentDraft& draft) const
{
    return BillFigures::compute(
        _cart, TaxContext::of(_profile, _selectedParty), draft.discountType, draft.discountValue(), exchangeRate());
}

void CheckoutController::discountChanged(PaymentDraft& draft) const
{
    draft.amountText = BillMoney::asTyped(figures(draft).total);
}

void CheckoutController::setCurrencyCode(const QString& code)
{
    if (!currencies().contains(code)) return;
    _currencyCode = code;
    if (code == QLatin1String("INR")) _exchangeRateText = QStringLiteral("1.0");
    emit changed();
}

double CheckoutController::pendingAfter(const PaymentDraft& draft) const
{
    const double total = figures(draft).total;
    if (_args.isReturnAgainstBill()) return 0;
    const double paid = isEdit() ? _alreadyPaid : std::max(0.0, draft.amountReceived());
    return PaymentFigures::of(total, paid).pending;
}

bool CheckoutController::verifyAdminPin(const QString& pin)
{
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).check(pin);
}

std::optional<QString> CheckoutController::adminPinLockMessage()
{
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).lockMessage();
}

// --- Save -----------------------------------------------------------------------------------------

TransactionRecord CheckoutController::_buildBill(
    const QString& id, const QString& number, const BillFigures& f, const PaymentDraft& draft, double received) const
{
    TransactionRecord bill;
    bill.id = id;
    bill.transactionType = _type;
    bill.partyId = _selectedParty->id;
    bill.billNumber = number;
    bill.date = _billDate;
    bill.totalAmount = f.total;
    bill.discountAmount = f.discount;
    bill.discountValue = draft.discountValue();
    bill.discountType = draft.discountType;
    bill.currencyCode = _currencyCode;
    bill.exchangeRate = f.exchangeRate;
    bill.taxAmount = f.gst.totalTax;
    bill.cgst = f.gst.cgst;
    bill.sgst = f.gst.sgst;
    bill.igst = f.gst.igst;

    if (_args.isReturnAgainstBill()) {
        // Settled against the bill it refers to: nothing is taken and nothing stays pending.
        bill.pendingAmount = 0;
        bill.paymentStatus = PaymentStatus::paid;
    } else {
        const PaymentFigures p = PaymentFigures::of(f.total, (isEdit() ? _alreadyPaid : 0.0) + received);
        bill.pendingAmount = p.pending;
        bill.paymentStatus = p.status;
    }
    if (bill.paymentStatus != PaymentStatus::paid && !isReturn()) bill.dueDate = _dueDate;

    bill.attachmentPath = _attachmentPath;
    bill.attachmentUrl = _attachmentUrl;
    bill.isSynced = false;
    const DespatchDetails& d = _despatch;
    bill.ewayBillNo = textOrNone(d.ewayBillNo);
    bill.ewayBillDate = d.ewayBillDate;
    bill.ackNo = textOrNone(d.ackNo);
    bill.ackDate = d.ackDate;
    bill.irn = textOrNone(d.irn);
    bill.carrier = textOrNone(d.carrier);
    bill.lrNo = textOrNone(d.lrNo);
    bill.vehicleNo = textOrNone(d.vehicleNo);
    bill.transportName = textOrNone(d.transportName);
    bill.supplyType = d.supplyType;
    bill.cases = wholeNumber(d.cases);
    bill.pkgs = wholeNumber(d.pkgs);
    bill.grossWeight = decimalNumber(d.grossWeight);
    bill.netWeight = decimalNumber(d.netWeight);
    bill.shipToName = textOrNone(d.shipToName);
    bill.shipToAddress = textOrNone(d.shipToAddress);
    bill.shipToState = textOrNone(d.shipToState);
    return bill;
}

QList<QVariantMap> CheckoutController::_buildLines(const QString& billId) const
{
    QList<QVariantMap> lines;
    lines.reserve(_cart.size());
    for (const CartItem& entry : _cart) {
        TransactionItemRecord line;
        line.id = newId();
        line.transactionId = billId;
        line.itemId = entry.item.id;
        line.quantity = entry.quantity;
        line.rateApplied = entry.rate;
        line.discountAmount = entry.discount;
        lines.append(line.toMap());
    }
    return lines;
}

bool CheckoutController::saveBill(const PaymentDraft& draft, const std::optional<QString>& adminPin)
{
    const AppLocalizations texts = scope().l10n();
    const QString number = _billNumber.trimmed();
    if (number.isEmpty()) {
        emit failed(texts.enterBillNo());
        return false;
    }
    if (!_selectedParty || _cart.isEmpty()) {
        startPayment(); // says which is missing
        return false;
    }
    const BillFigures f = figures(draft);
    if (f.needsApproval() && !(adminPin && verifyAdminPin(*adminPin))) {
        emit failed(adminPinLockMessage().value_or(texts.invalidPin()));
        return false;
    }
    const double received = takesPayment() ? draft.amountReceived() : 0.0;
    if (received < 0) {
        emit failed(QStringLiteral("The amount received cannot be negative"));
        return false;
    }

    try {
        DatabaseHelper& db = scope().db();
        bool numberChecked = true;
        if (isEdit()) {
            const std::optional<QVariantMap> stored = db.getTransactionById(*_args.transactionId);
            numberChecked = !(stored && stored->value(QStringLiteral("bill_number")).toString() == number);
        }
        if (numberChecked && db.checkBillNumberExists(number, toName(_type))) {
            emit failed(texts.billNoExists());
            return false;
        }
        const QString id = isEdit() ? *_args.transactionId : newId();
        const TransactionRecord bill = _buildBill(id, number, f, draft, received);
        const QList<QVariantMap> lines = _buildLines(id);
        std::optional<QVariantMap> payment;
        if (received > 0 && takesPayment()) {
            payment = QVariantMap{
                {QStringLiteral("id"), newId()},
                {QStringLiteral("party_id"), _selectedParty->id},
                {QStringLiteral("amount"), received},
                {QStringLiteral("payment_type"), paymentTypeOf(_type)},
                {QStringLiteral("payment_mode"), draft.paymentMode},
                {QStringLiteral("date"), DateCodec::encode(_billDate)},
            };
        }
        if (isEdit())
            db.editTransaction(bill.toMap(), lines);
        else
            db.saveTransaction(bill.toMap(), lines, payment);
        _saved = SavedBill{bill, lines, payment, *_selectedParty};
    } catch (...) {
        const AppError error = AppError::current();
        qWarning().noquote() << QStringLiteral("Save Transaction Error: ") + error.logText();
        emit saveFailed(error.message());
        return false;
    }
    _afterSave();
    emit billSaved();
    return true;
}

void CheckoutController::_afterSave()
{
    try {
        SyncService& sync = scope().syncService();
        onSettled(
            sync.syncAllUpImmediate(), &sync, [] {},
            [](const AppError& error) {
                qWarning().noquote() << QStringLiteral("Live sync failed: ") + error.logText();
            });
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Live sync trigger failed: ") + AppError::current().logText();
    }

    if (!_autoSend || !_delivery || !_saved) return;
    try {
        const SavedBill& s = *_saved;
        const QByteArray pdf = PdfService::generateReceipt(_items, _profile, s.lines, s.party, s.bill).result();
        const QFuture<bool> sent = _delivery->sendBill(s.party, pdf, s.bill);
        // Nobody waits: the delivery lives until it has answered, whatever happens to the screen.
        std::shared_ptr<BillDelivery> keep = _delivery;
        onSettled(
            sent, QCoreApplication::instance(), [keep](bool) {},
            [keep](const AppError& error) {
                qWarning().noquote() << QStringLiteral("Headless delivery background error: ") + error.logText();
            });
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Headless delivery background error: ") + AppError::current().logText();
    }
}

// --- Success actions ------------------------------------------------------------------------------

bool CheckoutController::canPrint() const
{
    return scope().platform && scope().platform->printing;
}

template <typename T> void CheckoutController::_keepDeliveryUntil(const QFuture<T>& future)
{
    std::shared_ptr<BillDelivery> keep = _delivery;
    onSettled(
        future, QCoreApplication::instance(), [keep](auto&&...) {}, [keep](const AppError&) {});
}

void CheckoutController::_printDocument(bool thermal)
{
    if (!_saved || !canPrint()) return;
    const char* what = thermal ? "Thermal print" : "A4 print";
    run(
        what,
        [&] {
            const SavedBill& s = *_saved;
            const QByteArray pdf
                = (thermal ? PdfService::generateThermalReceipt(_items, _profile, s.lines, s.party, s.bill)
                           : PdfService::generateReceipt(_items, _profile, s.lines, s.party, s.bill))
                      .result();
            const QString job = PdfTempFile::safeFileName(
                (thermal ? QStringLiteral("Thermal_") : QStringLiteral("Bill_")) + s.bill.billNumber + QStringLiteral(".pdf"));
            QPointer<CheckoutController> self(this);
            scope().services().printing->printPdf(pdf, job, [self, what](PlatformOutcome outcome) {
                if (self && outcome.isFailed()) self->report(what, AppError(outcome.error), kError);
            });
        },
        kError);
}

void CheckoutController::printThermal()
{
    _printDocument(true);
}

void CheckoutController::printA4()
{
    _printDocument(false);
}

void CheckoutController::shareBill()
{
    if (!_saved || !_delivery) return;
    run(
        "Share bill",
        [&] {
            const SavedBill& s = *_saved;
            const QFuture<void> shared = _delivery->shareReceipt(_items, _profile, s.lines, s.party, s.bill);
            _keepDeliveryUntil(shared);
            onSettled(
                shared, this, [] {},
                [this](const AppError& error) {
                    if (!error.isCancellation()) report("Share bill", error, kError);
                });
        },
        kError);
}

void CheckoutController::sendBill()
{
    if (!_saved || !_delivery) return;
    run(
        "Send bill",
        [&] {
            const SavedBill& s = *_saved;
            const QByteArray pdf = PdfService::generateReceipt(_items, _profile, s.lines, s.party, s.bill).result();
            const QFuture<bool> sent = _delivery->sendBill(s.party, pdf, s.bill);
            _keepDeliveryUntil(sent);
            onSettled(
                sent, this,
                [this](bool ok) {
                    if (ok)
                        emit notice(QStringLiteral("Bill sent successfully!"));
                    else
                        emit failed(QStringLiteral("Failed to send bill headlessly."));
                },
                [this](const AppError& error) {
                    qWarning().noquote() << QStringLiteral("Send bill: ") + error.logText();
                    emit failed(QStringLiteral("Failed to send bill headlessly."));
                });
        },
        kError);
}

// --- Demo data ------------------------------------------------------------------------------------

bool CheckoutController::seedDemoData()
{
    return run(
        "Seed demo data",
        [&] {
            DatabaseHelper& db = scope().db();
            const QString businessId = db.getActiveBusinessId().value_or(QString());
            Party customer;
            customer.id = newId();
            customer.businessId = businessId;
            customer.partyType = PartyType::customer;
            customer.name = QStringLiteral("Local Customer");
            db.insertParty(customer.toMap());
            const auto item = [&](const QString& name, double rate, double stock) {
                Item i;
                i.id = newId();
                i.businessId = businessId;
                i.name = name;
                i.defaultRate = rate;
                i.currentStock = stock;
                i.minStock = 5;
                i.taxRatePercent = 5;
                i.unit = QStringLiteral("pcs");
                i.category = QStringLiteral("General");
                db.insertItem(i.toMap());
            };
            item(QStringLiteral("T-Shirt (Large)"), 499, 100);
            item(QStringLiteral("Jeans (32)"), 1299, 50);
            refreshLists();
        },
        kError);
}

// --- Attachment -----------------------------------------------------------------------------------

void CheckoutController::setAttachment(const std::optional<QString>& path, const std::optional<QString>& url)
{
    _attachmentPath = path;
    _attachmentUrl = url;
    emit changed();
}

QString CheckoutController::attachmentText() const
{
    const AppLocalizations texts = scope().l10n();
    if (_attachmentPath) return texts.billAttached(QFileInfo(*_attachmentPath).fileName());
    if (_attachmentUrl) return texts.billAttachedCloud();
    return texts.uploadAttachVendorBill();
}

bool CheckoutController::attachFile(const QString& pickedPath)
{
    try {
        const QString stored = AttachmentService::copyIn(pickedPath);
        setAttachment(stored, std::nullopt); // a cloud copy of an earlier attachment no longer counts
        return true;
    } catch (...) {
        attachmentPickFailed(AppError::current().message());
        return false;
    }
}

void CheckoutController::pickAttachmentFile(AttachmentSource source)
{
    if (source == AttachmentSource::camera) return;
    FilePicker* picker = scope().platform ? scope().services().filePicker : nullptr;
    if (!picker) {
        attachmentPickFailed(QStringLiteral("No file dialog is available"));
        return;
    }
    const QStringList extensions = source == AttachmentSource::gallery
        ? QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}
        : QStringList{QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    const AppLocalizations texts = scope().l10n();
    const QString title = source == AttachmentSource::gallery ? texts.pickImageGallery() : texts.selectFilePdf();
    QPointer<CheckoutController> self(this);
    try {
        picker->pickFile(title, extensions, [self](std::optional<QString> path) {
            if (self && path) self->attachFile(*path);
        });
    } catch (...) {
        attachmentPickFailed(AppError::current().message());
    }
}

void CheckoutController::attachmentPickFailed(const QString& error)
{
    qWarning().noquote() << QStringLiteral("Error picking attachment: ") + error;
    emit failed(scope().l10n().errorPickingAttachment(error));
}

// --- Despatch dates -------------------------------------------------------------------------------

bool CheckoutController::setEwayBillDate(const QDate& day)
{
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    _despatch.ewayBillDate = QDateTime(day, QTime(0, 0));
    emit changed();
    return true;
}

bool CheckoutController::setAckDate(const QDate& day)
{
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    _despatch.ackDate = QDateTime(day, QTime(0, 0));
    emit changed();
    return true;
}

QString CheckoutController::despatchDateText(const std::optional<QDateTime>& date)
{
    return date ? date->toString(QStringLiteral("dd/MM")) : QStringLiteral("Date");
}
