// CheckoutLoading: see checkout_loading.h.
#include "checkout_loading.h"

#include <algorithm>
#include <utility>

#include "checkout_form.h"
#include "checkout_item_choice.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/screen_controller.h"
#include "core/utils/bill_number_util.h"
#include "core/utils/due_date.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "core/widgets/row_list_model.h"
#include "models/transaction_record.h"

namespace {

PartyType sideOf(TransactionType type)
{
    return type == TransactionType::purchase || type == TransactionType::purchaseReturn ? PartyType::supplier
                                                                                        : PartyType::customer;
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

// The items and parties of a load, with what the checkout finds them by, made with the rows (on
// the store reader).
void readLists(DatabaseHelper& r, PartyType side, CheckoutSnapshot& s)
{
    s.itemRows = r.queryAllItems();
    s.items = CheckoutSnapshot::records<Item>(s.itemRows);
    s.itemLowerNames.reserve(s.items.size());
    for (const Item& item : std::as_const(s.items))
        s.itemLowerNames.append(item.name.toLower());

    const QList<QVariantMap> partyRows = r.queryAllParties();
    s.parties.reserve(partyRows.size());
    s.partyAt.reserve(partyRows.size());
    for (const QVariantMap& row : partyRows) {
        const Party party = Party::fromMap(row);
        // The first of an id wins, as a search from the front would find it.
        if (!s.partyAt.contains(party.id)) s.partyAt.insert(party.id, s.parties.size());
        if (party.partyType == side) {
            if (!s.sidePartyAt.contains(party.id)) s.sidePartyAt.insert(party.id, s.sideParties.size());
            s.sideParties.append(party);
            s.sidePartyRows.append(row);
        }
        s.parties.append(party);
    }
}

// Each stored line's place among the items read; -1 for a line whose item is gone.
void placeLines(CheckoutSnapshot& s)
{
    QHash<QString, qsizetype> at;
    for (const QVariantMap& line : std::as_const(s.lines))
        at.insert(textOf(line.value(QStringLiteral("item_id"))), -1);
    for (qsizetype i = 0; i < s.items.size(); ++i) {
        const auto wanted = at.find(s.items.at(i).id);
        if (wanted != at.end() && *wanted < 0) *wanted = i;
    }
    s.lineItems.reserve(s.lines.size());
    for (const QVariantMap& line : std::as_const(s.lines))
        s.lineItems.append(at.value(textOf(line.value(QStringLiteral("item_id"))), -1));
}

} // namespace

CheckoutLoading::CheckoutLoading(ScreenController& host, const CheckoutArgs& args, CheckoutForm& form,
    CheckoutItemChoice& choice, ChooseParty choose, std::function<void()> loaded)
    : _host(host), _args(args), _type(args.type()), _form(form), _choice(choice), _choose(std::move(choose)),
      _loaded(std::move(loaded))
{
}

void CheckoutLoading::load()
{
    _start(true);
}

void CheckoutLoading::refreshLists()
{
    // A refresh asked while the first load is still under way must not drop what only the whole
    // load sets up: it becomes a whole load itself.
    _start(_state != State::ready || (_pending != 0 && _pendingWhole));
}

void CheckoutLoading::_start(bool whole)
{
    const quint64 serial = ++_serial;
    _pending = serial;
    _pendingWhole = whole;
    if (whole && _state != State::ready) {
        _state = State::loading;
        _error.clear();
        emit _host.changed();
    }
    const CheckoutArgs args = _args;
    const TransactionType type = _type;
    const std::optional<QString> categoryId = _choice.currentCategoryId();
    const QDateTime billDate = _form.billDate;
    const QFuture<CheckoutSnapshot> read = _host.scope().storeReader().read<CheckoutSnapshot>(
        [args, type, categoryId, whole, billDate](DatabaseHelper& r) {
              CheckoutSnapshot s;
              readLists(r, sideOf(type), s);
              if (const std::optional<QVariantMap> profile = r.getBusinessProfile())
                  s.profile = BusinessProfile::fromMap(*profile);
              s.allCategories = CheckoutSnapshot::records<Category>(r.queryAllCategories());
              s.categories = CheckoutSnapshot::records<Category>(r.queryCategoriesByParent(categoryId));
              s.categoryRows = CheckoutSnapshot::rowsOf(s.categories);
              s.browseItemRows = r.queryItemsByCategory(categoryId);
              s.browseItems = CheckoutSnapshot::records<Item>(s.browseItemRows);
              if (!whole) return s;
              if (args.transactionId) {
                  s.bill = r.getTransactionById(*args.transactionId);
                  if (s.bill) {
                      s.lines = r.getTransactionItems(*args.transactionId);
                      placeLines(s);
                      s.paymentsSum = r.getTransactionPaymentsSum(*args.transactionId);
                      if (args.isReturnAgainstBill()) {
                          s.returnable = r.returnableQuantities(*args.transactionId);
                          s.billedTax = r.billedTax(*args.transactionId);
                      }
                  }
              } else {
                  if (type == TransactionType::sale || type == TransactionType::saleReturn)
                      s.proposedBillNumber = proposeBillNumber(r, type, s.profile, billDate);
                  if (!s.sideParties.isEmpty()) s.firstPartyOverdue = r.hasOverdueBills(s.sideParties.first().id);
              }
              return s;
          });
    onSettled(
        read, &_host,
        [this, serial, whole](const CheckoutSnapshot& snapshot) {
            if (serial != _serial) return; // a newer load has been asked for
            _pending = 0;
            _host.run("Load checkout", [&] { _apply(snapshot, whole); });
            emit _host.changed();
            _loaded();
        },
        [this, serial, whole](const AppError& error) {
            if (serial != _serial) return;
            _pending = 0;
            qWarning().noquote() << QStringLiteral("Load checkout: ") + error.logText();
            if (whole && _state != State::ready) {
                _state = State::failed;
                _error = error.message();
                emit _host.changed();
            } else {
                emit _host.failed(QStringLiteral("Error: ") + error.message());
            }
        });
}

void CheckoutLoading::_apply(const CheckoutSnapshot& snapshot, bool whole)
{
    _choice.applyLoaded(snapshot);
    _applyParties(snapshot);
    if (whole) {
        if (_args.transactionId)
            _openStoredBill(snapshot);
        else
            _openNewBill(snapshot);
    } else if (!_args.transactionId && !_form.selectedParty && !_form.parties.isEmpty()) {
        // A new bill without a party yet (there was none to choose) takes the first one now.
        _choose(_form.parties.first(), std::nullopt);
    }
    _state = State::ready;
    _error.clear();
}

void CheckoutLoading::_applyParties(const CheckoutSnapshot& s)
{
    // The lists and places as the reader made them; the old ones are let go off the UI thread.
    releaseRows(std::exchange(_form.allParties, s.parties));
    releaseRows(std::exchange(_form.partyAt, s.partyAt));
    releaseRows(std::exchange(_form.parties, s.sideParties));
    releaseRows(std::exchange(_form.partyRows, s.sidePartyRows));
    releaseRows(std::exchange(_form.sidePartyAt, s.sidePartyAt));
    if (s.profile) _form.profile = s.profile;

    // The chosen party as just read (its balance may have moved); a quick-added one is chosen now.
    // Looked for by the choice as it stands now, which may have changed while the lists were read.
    const QString wanted = _form.partyToSelect.value_or(_form.selectedParty ? _form.selectedParty->id : QString());
    if (!wanted.isEmpty()) {
        if (const Party* found = _form.findParty(wanted)) {
            if (_form.partyToSelect)
                _choose(*found, std::nullopt);
            else
                _form.selectedParty = *found;
        }
    }
    _form.partyToSelect.reset();
}

QString CheckoutLoading::proposeBillNumber(DatabaseHelper& store, TransactionType type,
    const std::optional<BusinessProfile>& profile, const QDateTime& billDate)
{
    const QString prefix = type == TransactionType::saleReturn
        ? QStringLiteral("CN")
        : BillNumberUtil::getFirmPrefix(profile ? std::optional<QString>(profile->name) : std::nullopt);
    return store.getNextBillNumber(toName(type), prefix, BillNumberUtil::getAccountingYear(billDate));
}

void CheckoutLoading::_openNewBill(const CheckoutSnapshot& s)
{
    if (!_form.parties.isEmpty()) _choose(_form.parties.first(), s.firstPartyOverdue);
    if (_type == TransactionType::sale || _type == TransactionType::saleReturn)
        _form.billNumber = s.proposedBillNumber.value_or(QString());
    else
        _form.billNumber.clear(); // the supplier's own number is typed in
}

void CheckoutLoading::_openStoredBill(const CheckoutSnapshot& s)
{
    if (!s.bill) {
        _storedBillMissing = true;
        return;
    }
    _storedBillMissing = false;
    CheckoutForm& f = _form;
    const QVariantMap& row = *s.bill;
    const TransactionRecord stored = TransactionRecord::fromMap(row);
    if (_args.isReturn()) {
        f.referenceBillNumber = stored.billNumber;
        if (_args.isReturnAgainstBill()) f.billedTax = s.billedTax;
        f.alreadyPaid = s.paymentsSum; // what the returned bill had received
    } else {
        f.billDate = stored.date;
        f.dueDate = stored.dueDate;
        f.billNumber = stored.billNumber;
        // Settled by any means: its linked payments, or what its stored pending amount says.
        f.alreadyPaid = std::max(s.paymentsSum, stored.totalAmount - stored.pendingAmount);
        f.storedDiscountType = stored.discountType;
        f.storedDiscountValue = stored.discountValue;
    }
    f.currencyCode = stored.currencyCode.isEmpty() ? QStringLiteral("INR") : stored.currencyCode;
    f.exchangeRateText = row.value(QStringLiteral("exchange_rate")).isNull()
        ? QStringLiteral("1.0")
        : MoneyFormatter::shortest(stored.exchangeRate);

    const Party* party = f.findParty(stored.partyId);
    f.partyMissing = party == nullptr;
    if (f.partyMissing)
        f.selectedParty.reset();
    else
        f.selectedParty = *party;
    // A stored due date other than the one the party's terms give was picked by hand: it stays
    // when the bill date or the party changes. One the terms gave goes on following them.
    if (!_args.isReturn()) {
        const std::optional<QDateTime> byTerms = party ? DueDate::of(stored.date, party->creditDays) : std::nullopt;
        f.dueDateByHand = stored.dueDate && (!byTerms || byTerms->date() != stored.dueDate->date());
    }
    f.hasOverdueBills = false;

    const AppLocalizations texts = _host.scope().l10n();
    f.cart.clear();
    // A return against a bill takes back the bill's own lines, each at the rate and discount it was
    // billed at; what it credits (the bill's discount on them included) comes from the bill's
    // stored figures (billed_tax.h), and the note's discount makes its lines add up to that.
    QHash<QString, QList<CheckoutItemChoice::BilledPrice>> billed;
    // A return against a bill offers what is still to come back of each line; a line whose goods
    // are all back already is left out.
    QHash<QString, double> returnable = s.returnable;
    for (qsizetype i = 0; i < s.lines.size(); ++i) {
        const QVariantMap& line = s.lines.at(i);
        const QString itemId = textOf(line.value(QStringLiteral("item_id")));
        double quantity = line.value(QStringLiteral("quantity")).toDouble();
        const double rate = line.value(QStringLiteral("rate_applied")).toDouble();
        double discount = line.value(QStringLiteral("discount_amount")).toDouble();
        if (_args.isReturnAgainstBill()) {
            billed[itemId].append({rate, discount});
            quantity = std::min(quantity, returnable.value(itemId, 0.0));
            if (quantity <= 1e-6) continue;
            returnable[itemId] -= quantity;
        }
        const qsizetype item = s.lineItems.value(i, -1);
        CartItem entry;
        if (item >= 0) {
            entry.item = s.items.at(item);
        } else {
            entry.item.id = itemId;
            entry.item.name = texts.unknown();
            entry.item.category = texts.general();
        }
        // As the line charges: its quantity to the thousandth and its rate and discount to the
        // paisa (a figure finer than that, kept by an older version, is not offered as it was).
        entry.quantity = Quantity::of(quantity).toDouble();
        entry.rate = Money::of(rate).rupees();
        entry.discount = Money::of(discount).rupees();
        // An edit keeps the GST rate each line was billed at; a line added later takes its item's.
        const QVariant billedRate = line.value(QStringLiteral("tax_rate_percent"));
        if (_args.isEdit() && !billedRate.isNull() && billedRate.isValid()) entry.billedTaxRate = billedRate.toDouble();
        f.cart.append(entry);
    }
    f.storedCart = f.cart;
    _choice.setBilledPrices(std::move(billed));

    f.attachmentPath = stored.attachmentPath;
    f.attachmentUrl = stored.attachmentUrl;
    DespatchDetails& d = f.despatch;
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
