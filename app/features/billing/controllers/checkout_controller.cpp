// CheckoutController: the facade of the checkout; see checkout_controller.h for its parts and
// invariants. Here: the party choice, the bill number and dates, the payment, the checks of a save,
// the demo data and the despatch dates.
#include "checkout_controller.h"

#include <QLocale>
#include <QUuid>

#include <algorithm>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "core/utils/date_codec.h"
#include "core/utils/due_date.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_parser.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "features/billing/bill_delivery.h"
#include "generated/app_localizations_own.h"
#include "platform/clock.h"
#include "services/admin_pin_gate.h"

namespace {

// The prefix passed to run() with each step below.
const QString kError = QStringLiteral("Error: ");

// Random UUID text without braces; these become the ids of the demo party and items.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Any text that NumberParser does not read as a number gives the fallback.
double numberOr(const QString& text, double fallback)
{
    return NumberParser::parse(text).value_or(fallback);
}

} // namespace

// A negative or unreadable discount counts as 0: "-5" and "abc" both give 0. saveBill refuses
// unreadable text before reading it this way.
double CheckoutPaymentDraft::discountValue() const
{
    return std::max(0.0, numberOr(discountText, 0));
}

double CheckoutPaymentDraft::amountReceived() const
{
    // This can be negative. saveBill refuses a negative amount, and pendingAfter treats one as 0.
    return numberOr(amountText, 0);
}

bool CheckoutPaymentDraft::hasUnreadableFigure() const
{
    // True when either text is neither blank nor a number.
    return !NumberParser::readsAsNumberOrBlank(discountText) || !NumberParser::readsAsNumberOrBlank(amountText);
}

const QStringList& CheckoutController::currencies()
{
    // Built once, on the first call; the returned reference stays valid for the program's life.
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

// Members are built in declaration order: _args, _type, then _form before the parts that take
// references to it. _loading reports a party through _choose, with its overdue flag when known,
// and signals loaded() when it is done.
CheckoutController::CheckoutController(
    AppScope& scope, const CheckoutArgs& args, std::shared_ptr<BillDelivery> delivery, QObject* parent)
    : ScreenController(scope, parent), _args(args), _type(args.type()), _choice(*this, _type, _form.cart),
      _loading(
          *this, args, _form, _choice, [this](const Party& party, std::optional<bool> overdue) { _choose(party, overdue); },
          [this] { emit loaded(); }),
      _actions(*this, args, std::move(delivery)), _attachment(*this, _form)
{
    // A new checkout starts dated now by the scope's clock; a loaded stored bill may replace this
    // date.
    _form.billDate = scope.clockRef().now();
}

CheckoutController::~CheckoutController()
{
    // The parties of the lists (thousands of them) are let go off the UI thread, as the items are.
    releaseRows(std::move(_form.allParties));
    // Each list is moved out, so the form's copies are empty before it is destroyed.
    releaseRows(std::move(_form.partyAt));
    releaseRows(std::move(_form.parties));
    releaseRows(std::move(_form.partyRows));
    releaseRows(std::move(_form.sidePartyAt));
}

// --- Party ----------------------------------------------------------------------------------------

QString CheckoutController::partyGoneMessage()
{
    // English only, not taken from the localizations.
    return QStringLiteral("The party of this bill no longer exists. Please select a party.");
}

void CheckoutController::_choose(const Party& party, std::optional<bool> overdueKnown)
{
    // Clearing partyMissing lets a stored bill whose party was gone be saved again once a party is
    // chosen.
    _form.selectedParty = party;
    _form.partyMissing = false;
    _followDueDate();
    if (overdueKnown) {
        // A known flag still bumps the serial, so an older check that is still running cannot
        // overwrite it.
        ++_overdueSerial; // an answer still on its way is for an earlier choice
        _form.hasOverdueBills = *overdueKnown;
    } else {
        // Shown as not overdue until the store answers.
        _form.hasOverdueBills = false;
        _checkOverdue(party.id);
    }
}

void CheckoutController::_followDueDate()
{
    // A purchase falls due by its supplier's terms as a sale by its customer's, though only the
    // sale shows the row to change it; a return is never due; a date the user picked stays.
    if (isReturn())
        _form.dueDate.reset();
    else if (!_form.dueDateByHand)
        _form.dueDate = _form.selectedParty ? DueDate::of(_form.billDate, _form.selectedParty->creditDays) : std::nullopt;
}

// An id not among the form's parties is ignored, and no signal is sent.
void CheckoutController::selectParty(const QString& partyId)
{
    const Party* party = _form.findParty(partyId);
    if (!party) return;
    _choose(*party);
    emit changed();
}

void CheckoutController::partyAdded(const Party& party)
{
    _choose(party);
    // Records the id before the lists are read again, so the reloaded lists can place this party.
    _form.partyToSelect = party.id;
    emit changed();
    refreshLists();
}

void CheckoutController::_checkOverdue(const QString& partyId)
{
    // Every check takes a new serial. Example: choose A (serial 1), then B (serial 2). A's answer
    // arrives with 1 ≠ 2 and is dropped.
    const quint64 serial = ++_overdueSerial;
    const QFuture<bool> answer
        = scope().storeReader().read<bool>([partyId](DatabaseHelper& r) { return r.hasOverdueBills(partyId); });
    onResultReady(
        answer, this,
        [this, serial](bool overdue) {
            if (serial != _overdueSerial) return;
            _form.hasOverdueBills = overdue;
            emit changed();
        },
        "Overdue check");
}

// --- Bill number and dates ------------------------------------------------------------------------

QDate CheckoutController::earliestBillDate() const
{
    // A fixed lower bound for the bill date, e-way bill date and acknowledgement date.
    return QDate(2000, 1, 1);
}

QDate CheckoutController::latestBillDate() const
{
    return scope().clockRef().now().date();
}

QDate CheckoutController::earliestDueDate() const
{
    // A due date cannot fall before the bill's day.
    return _form.billDate.date();
}

QDate CheckoutController::latestDueDate() const
{
    return scope().clockRef().now().addDays(365).date();
}

bool CheckoutController::setBillDate(const QDate& day)
{
    // A day outside the range returns false. The same day returns true and keeps the stored time
    // of day.
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    if (day == _form.billDate.date()) return true;
    return run(
        "Change bill date",
        [&] {
            // A picked day is stored as its midnight.
            const QDateTime picked(day, QTime(0, 0));
            // A new sale or sale return numbers in the financial year of its date.
            std::optional<QString> proposal;
            // Edits and purchases keep their number. The proposal is computed before any field
            // changes, so if it throws, the date stays as it was.
            if (!_args.transactionId && (_type == TransactionType::sale || _type == TransactionType::saleReturn))
                proposal = CheckoutLoading::proposeBillNumber(scope().db(), _type, _form.profile, picked);
            _form.billDate = picked;
            _followDueDate();
            if (proposal) _form.billNumber = *proposal;
            emit changed();
        },
        kError);
}

bool CheckoutController::setDueDate(const QDate& day)
{
    if (!day.isValid() || day < earliestDueDate() || day > latestDueDate()) return false;
    // Set even when the day is unchanged. From then on, _followDueDate leaves the due date alone
    // when the party or bill date changes.
    _form.dueDateByHand = true;
    if (!_form.dueDate || _form.dueDate->date() != day) {
        _form.dueDate = QDateTime(day, QTime(0, 0));
        emit changed();
    }
    return true;
}

// --- Cart -----------------------------------------------------------------------------------------

void CheckoutController::itemAdded(const Item& item)
{
    // The search shows the item first, then the lists are read again with it.
    _choice.showItem(item);
    refreshLists();
}

bool CheckoutController::hasUnsavedLines() const
{
    // billedTaxRate is not compared, and figures are compared as exact doubles.
    const auto same = [](const CartItem& a, const CartItem& b) {
        return a.item.id == b.item.id && a.quantity == b.quantity && a.rate == b.rate && a.discount == b.discount;
    };
    const QList<CartItem>& cart = _form.cart;
    const QList<CartItem>& stored = _form.storedCart;
    // Lines are compared in order, so the same lines reordered count as unsaved.
    return cart.size() != stored.size() || !std::equal(cart.cbegin(), cart.cend(), stored.cbegin(), same);
}

// --- Payment --------------------------------------------------------------------------------------

std::optional<CheckoutController::PaymentDraft> CheckoutController::startPayment()
{
    const AppLocalizations texts = scope().l10n();
    // Checks run in this order and stop at the first failure: party, cart, despatch figures.
    if (!_form.selectedParty) {
        emit failed(_form.partyMissing ? partyGoneMessage() : texts.pleaseSelectParty());
        return std::nullopt;
    }
    if (_form.cart.isEmpty()) {
        emit failed(texts.cartEmpty());
        return std::nullopt;
    }
    if (const QString refused = despatchProblem(); !refused.isEmpty()) {
        emit failed(refused);
        return std::nullopt;
    }
    if (_keptPayment) {
        // A kept draft has its amount recomputed from the current cart, unless the user typed the
        // amount.
        PaymentDraft draft = *_keptPayment;
        discountChanged(draft); // the cart may have changed since
        return draft;
    }
    PaymentDraft draft;
    if (isEdit()) {
        draft.discountType = _form.storedDiscountType;
        // Shortest form, so a stored 10.0 shows as "10".
        draft.discountText = QString::number(_form.storedDiscountValue, 'f', QLocale::FloatingPointShortest);
    }
    // A new bill starts with the amount received equal to its total.
    draft.amountText = BillMoney::asTyped(figures(draft).total);
    return draft;
}

QString CheckoutController::despatchProblem() const
{
    const QString language = scope().l10n().languageCode();
    const DespatchDetails& d = _form.despatch;
    const struct {
        const QString& text;
        bool whole;
        const char* label; // as the despatch section labels the field
    } figures[] = {{d.cases, true, "Cases"}, {d.pkgs, true, "Pkgs"}, {d.grossWeight, false, "Gross Wt"},
                   {d.netWeight, false, "Net Wt"}};
    for (const auto& figure : figures) {
        // Blank figures are skipped. The first failing figure returns, checked in this order: a
        // number at all, whole for cases and pkgs, the decimals rule for weights, then not
        // negative. Example: cases "2.5" gives WholeNumber.
        if (figure.text.trimmed().isEmpty()) continue;
        const std::optional<double> value = NumberParser::parse(figure.text);
        if (!value) return KitTexts::text(KitTexts::Word::InvalidNumber, language);
        if (figure.whole && !NumberParser::parseWhole(figure.text)) return KitTexts::text(KitTexts::Word::WholeNumber, language);
        if (!figure.whole)
            if (QString why = TypedFigure::problem(figure.text, TypedFigure::kQuantityDecimals, QLatin1String(figure.label),
                                                   scope().l10n());
                !why.isEmpty())
                return why;
        if (*value < 0) return KitTexts::text(KitTexts::Word::NotNegative, language);
    }
    return {};
}

double CheckoutController::exchangeRate() const
{
    // Text that cannot be read gives a rate of 1.
    return numberOr(_form.exchangeRateText, 1);
}

QString CheckoutController::draftProblem(const PaymentDraft& draft) const
{
    const AppLocalizations texts = scope().l10n();
    const QString discount = texts.globalDiscount()
        + (draft.discountType == DiscountType::flat ? QStringLiteral(" (₹)") : QStringLiteral(" (%)"));
    // Text with more decimals than a paisa is refused, naming the discount field with ₹ or %. The
    // amount is checked only when this bill takes a payment.
    if (NumberParser::decimalsOf(draft.discountText).value_or(0) > TypedFigure::kMoneyDecimals)
        return AppLocalizationsOwn(texts).figureTooFine(discount, TypedFigure::kMoneyDecimals);
    if (takesPayment() && NumberParser::decimalsOf(draft.amountText).value_or(0) > TypedFigure::kMoneyDecimals)
        return AppLocalizationsOwn(texts).figureTooFine(
            _args.isPurchase ? QStringLiteral("Amount Paid Now (₹)") : QStringLiteral("Amount Received Now (₹)"),
            TypedFigure::kMoneyDecimals);
    return {};
}

std::optional<double> CheckoutController::lineGstRate(const CartItem& line) const
{
    const TaxContext tax = TaxContext::of(_form.profile, _form.selectedParty, _form.billedTax);
    // With GST off for this profile, party and billed tax, no rate is given.
    if (!tax.gstEnabled) return std::nullopt;
    return tax.ratePercentOf(line);
}

BillFigures CheckoutController::figures(const PaymentDraft& draft) const
{
    // Only a return against a bill with billed tax is priced from that bill; every other bill is
    // priced from the cart.
    if (_args.isReturnAgainstBill() && _form.billedTax) return _returnFigures(draft);
    return BillFigures::compute(_form.cart, TaxContext::of(_form.profile, _form.selectedParty, _form.billedTax),
        draft.discountType,
        draft.discountValue(), exchangeRate());
}

double CheckoutController::totalAmount() const
{
    // Matches itemsTotal of _returnFigures, so the cart total and the payment dialog agree.
    if (_args.isReturnAgainstBill() && _form.billedTax) return Money::fromPaise(_returnGross(_returnCredit())).rupees();
    return BillFigures::itemsTotalOf(_form.cart);
}

ReturnCredit CheckoutController::_returnCredit() const
{
    // What the bill charged for what comes back, less the value of what its earlier returns took
    // back (the store's bound on returns is this same figure).
    QHash<QString, qint64> quantities;
    // Lines of the same item are summed in thousandths. Example: 1.5 and 0.25 give 1750.
    for (const CartItem& line : _form.cart) quantities[line.item.id] += Quantity::of(line.quantity).thousandths();
    return _form.billedTax->credit(quantities);
}

qint64 CheckoutController::_returnGross(const ReturnCredit& credit) const
{
    // An inclusive bill credits the total with tax; otherwise only the taxable part is credited.
    return _form.billedTax->inclusive ? credit.total : credit.taxable();
}

BillFigures CheckoutController::_returnFigures(const PaymentDraft& draft) const
{
    const BilledTax& billed = *_form.billedTax;
    const ReturnCredit credit = _returnCredit();
    const qint64 gross = _returnGross(credit);

    // A discount given on the return takes its share off the credit, its tax with it.
    const double value = draft.discountValue();
    const bool percentage = draft.discountType == DiscountType::percentage;
    // A percentage is taken of the gross in paise; a flat discount is typed in rupees.
    const Money asked = percentage ? Money::fromPaise(gross).percent(Percent::ofPercent(value)) : Money::of(value);
    // The discount is held between 0 and the gross. Example: gross 10000 paise at 10 % gives 1000,
    // so net is 9000.
    const qint64 discount = std::clamp<qint64>(asked.paise(), 0, std::max<qint64>(0, gross));
    const qint64 net = gross - discount;
    const auto part = [&](qint64 amount) -> qint64 {
        // Each tax is scaled by net/gross. Example: CGST 900 becomes 810. With no discount, or a
        // gross of 0 or less, amounts stay unscaled, which also avoids dividing by zero.
        return discount == 0 || gross <= 0 ? amount : Money::fromPaise(amount).share(net, gross).paise();
    };
    BillFigures f;
    f.itemsTotal = Money::fromPaise(gross).rupees();
    f.discount = Money::fromPaise(discount).rupees();
    if (percentage) f.discountPercent = value;
    f.net = Money::fromPaise(net).rupees();
    // 1.0 when there is no gross to divide by.
    f.factor = gross > 0 ? double(net) / double(gross) : 1.0;
    const qint64 cgst = part(credit.cgst), sgst = part(credit.sgst), igst = part(credit.igst);
    f.gst.cgst = Money::fromPaise(cgst).rupees();
    f.gst.sgst = Money::fromPaise(sgst).rupees();
    f.gst.igst = Money::fromPaise(igst).rupees();
    f.gst.totalTax = Money::fromPaise(cgst + sgst + igst).rupees();
    f.gstShown = billed.charged;
    // On an inclusive bill the net already holds the tax, so the tax is not added again.
    f.total = Money::fromPaise(billed.inclusive ? net : net + cgst + sgst + igst).rupees();
    f.exchangeRate = exchangeRate();
    // An exchange rate of 0 or below leaves the foreign total equal to the total.
    f.foreignTotal = f.exchangeRate > 0 ? f.total / f.exchangeRate : f.total;
    return f;
}

void CheckoutController::discountChanged(PaymentDraft& draft) const
{
    // An amount the user typed is kept as typed.
    if (!draft.amountTyped) draft.amountText = BillMoney::asTyped(figures(draft).total);
}

void CheckoutController::setCurrencyCode(const QString& code)
{
    // Codes outside the list are ignored. Choosing INR sets the rate text to "1.0"; other codes
    // keep the typed rate.
    if (!currencies().contains(code)) return;
    _form.currencyCode = code;
    if (code == QLatin1String("INR")) _form.exchangeRateText = QStringLiteral("1.0");
    emit changed();
}

double CheckoutController::pendingAfter(const PaymentDraft& draft) const
{
    // A return against a bill owes nothing. An edit counts what was already paid and ignores the
    // draft's amount. A new bill counts a negative amount as 0.
    const double total = figures(draft).total;
    if (_args.isReturnAgainstBill()) return 0;
    const double paid = isEdit() ? _form.alreadyPaid : std::max(0.0, draft.amountReceived());
    return PaymentFigures::of(total, paid).pending;
}

std::optional<CheckoutController::TooLarge> CheckoutController::tooLargeFigure(const PaymentDraft& draft) const
{
    const AppLocalizationsOwn texts(scope().l10n());
    // The same checks, in the same order and wording, as saveBill, so the dialog can point at the
    // figure.
    if (!figures(draft).withinLimit)
        return TooLarge{TooLarge::Figure::Total, texts.figureTooLarge(QStringLiteral("FINAL TOTAL"))};
    if (takesPayment() && !Money::fromRupees(draft.amountReceived()))
        return TooLarge{TooLarge::Figure::Amount,
            texts.figureTooLarge(_args.isPurchase ? QStringLiteral("Amount Paid Now (₹)") : QStringLiteral("Amount Received Now (₹)"))};
    return std::nullopt;
}

bool CheckoutController::verifyAdminPin(const QString& pin)
{
    // A new gate is built each call from the preferences, the clock and the installation's PIN.
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).check(pin);
}

std::optional<QString> CheckoutController::adminPinLockMessage()
{
    return AdminPinGate(scope().prefs(), scope().clockRef(), scope().installation().adminPin).lockMessage(scope().l10n());
}

// --- Save -----------------------------------------------------------------------------------------

bool CheckoutController::saveBill(const PaymentDraft& draft, const std::optional<QString>& adminPin)
{
    // Every refusal comes before the write and changes nothing (3).
    const AppLocalizations texts = scope().l10n();
    // The trimmed number is the one checked and written.
    const QString number = _form.billNumber.trimmed();
    if (number.isEmpty()) {
        emit failed(texts.enterBillNo());
        return false;
    }
    if (!_form.selectedParty || _form.cart.isEmpty()) {
        // Called only for its failed() message naming the missing party or empty cart; its draft
        // is discarded.
        startPayment(); // says which is missing
        return false;
    }
    // A figure that is not a number is never read as 0 (or the rate as 1).
    if (draft.hasUnreadableFigure() || !NumberParser::readsAsNumberOrBlank(_form.exchangeRateText)) {
        emit failed(KitTexts::text(KitTexts::Word::InvalidNumber, texts.languageCode()));
        return false;
    }
    if (const QString refused = despatchProblem(); !refused.isEmpty()) {
        emit failed(refused);
        return false;
    }
    // A figure finer than a paisa is refused, never rounded to another.
    if (const QString refused = draftProblem(draft); !refused.isEmpty()) {
        emit failed(refused);
        return false;
    }
    // Computed once and used for every check below and for the write.
    const BillFigures f = figures(draft); // what the payment dialog showed (2)
    // A bill beyond what a double holds to the paisa would be stored rounded: refused, naming the
    // figure as the payment dialog shows it.
    if (!f.withinLimit) {
        emit failed(AppLocalizationsOwn(texts).figureTooLarge(QStringLiteral("FINAL TOTAL")));
        return false;
    }
    // A bill that takes no payment records 0 received.
    const double received = takesPayment() ? draft.amountReceived() : 0.0;
    if (!Money::fromRupees(received)) {
        emit failed(AppLocalizationsOwn(texts).figureTooLarge(
            _args.isPurchase ? QStringLiteral("Amount Paid Now (₹)") : QStringLiteral("Amount Received Now (₹)")));
        return false;
    }
    // A credit period of thousands of years puts the due date where no stored date can be; only a
    // bill that keeps a due date (a sale or purchase not paid in full) is held to it.
    if (_form.dueDate && !DateCodec::inRange(*_form.dueDate) && !_args.isReturn()
        && PaymentFigures::of(f.total, (isEdit() ? _form.alreadyPaid : 0.0) + std::max(0.0, received)).status
            != PaymentStatus::paid) {
        emit failed(AppLocalizationsOwn(texts).dueDateBeyondYear9999());
        return false;
    }
    // The PIN is verified only when approval is needed and a PIN was given. Each such check may
    // count a wrong PIN. A locked gate's message is shown in place of the invalid-PIN text.
    if (f.needsApproval() && !(adminPin && verifyAdminPin(*adminPin))) { // (4)
        emit failed(adminPinLockMessage().value_or(texts.invalidPin()));
        return false;
    }
    // _returnFits reports its own refusal.
    if (_args.isReturnAgainstBill() && !_returnFits()) return false;
    if (received < 0) {
        emit failed(QStringLiteral("The amount received cannot be negative"));
        return false;
    }

    try {
        // (5): an edit that keeps its stored number is the only save not checked.
        bool numberChecked = true;
        // An edit whose stored bill is not found is checked like a new bill.
        if (isEdit()) {
            const std::optional<QVariantMap> stored = scope().db().getTransactionById(*_args.transactionId);
            numberChecked = !(stored && stored->value(QStringLiteral("bill_number")).toString() == number);
        }
        // Uniqueness is per kind, looked up by the type's name.
        if (numberChecked && scope().db().checkBillNumberExists(number, toName(_type))) {
            emit failed(texts.billNoExists());
            return false;
        }
        // Only after the write succeeds is the stored cart updated and the kept payment dropped; a
        // throw leaves both as they were.
        _actions.write(_form, number, f, draft, received); // one transaction (3)
        _form.storedCart = _form.cart;
        _keptPayment.reset();
    } catch (...) {
        // The log gets the error's log text; the user gets its message in their language.
        const AppError error = AppError::current();
        qWarning().noquote() << QStringLiteral("Save Transaction Error: ") + error.logText();
        // A refusal of the store's own says itself in the user's language; anything else is told
        // with the general advice.
        emit saveFailed(error.messageIn(texts), error.saysItself());
        return false;
    }
    // Runs outside the try, once the write has succeeded.
    _actions.afterSave(_form.autoSend, items(), _form.profile);
    emit billSaved();
    return true;
}

bool CheckoutController::_returnFits()
{
    // Said here before the save is tried; the store refuses the same whatever path writes a return.
    return run("Check the return", [&] {
        // Requested quantities are summed per item across all lines before any line is checked.
        const QHash<QString, double> returnable = scope().db().returnableQuantities(*_args.transactionId);
        QHash<QString, double> wanted;
        for (const CartItem& line : _form.cart) wanted[line.item.id] += line.quantity;
        for (const CartItem& line : _form.cart) {
            const double left = returnable.value(line.item.id, 0.0);
            // The 1e-6 allows for double rounding in the sums. Example: 2 left, lines of 1.5 and 1
            // give 2.5, which is refused, telling 2 left.
            if (wanted.value(line.item.id) <= left + 1e-6) continue;
            const QString item = line.item.name;
            const QString quantity = MoneyFormatter::quantity(left);
            const QString bill = _form.referenceBillNumber.value_or(QString());
            // English text for the error, with a function that rewords it in the user's language.
            throw AppException(AppLocalizationsOwn::english().returnAboveRemaining(item, quantity, bill),
                [item, quantity, bill](const AppLocalizations& l10n) {
                    return AppLocalizationsOwn(l10n).returnAboveRemaining(item, quantity, bill);
                });
        }
    });
}

// --- Demo data ------------------------------------------------------------------------------------

bool CheckoutController::seedDemoData()
{
    return run(
        "Seed demo data",
        [&] {
            DatabaseHelper& db = scope().db();
            // With no active business, the id is an empty string.
            const QString businessId = db.getActiveBusinessId().value_or(QString());
            Party customer;
            customer.id = newId();
            customer.businessId = businessId;
            customer.partyType = PartyType::customer;
            customer.name = QStringLiteral("Local Customer");
            db.insertParty(customer.toMap());
            // Each demo item gets stock minimum 5, GST 5 %, unit pcs and category General.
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

// --- Despatch dates -------------------------------------------------------------------------------

bool CheckoutController::setEwayBillDate(const QDate& day)
{
    // Uses the same range as the bill date; the day is stored as its midnight.
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    _form.despatch.ewayBillDate = QDateTime(day, QTime(0, 0));
    emit changed();
    return true;
}

bool CheckoutController::setAckDate(const QDate& day)
{
    // Uses the same range and midnight rule as the e-way bill date.
    if (!day.isValid() || day < earliestBillDate() || day > latestBillDate()) return false;
    _form.despatch.ackDate = QDateTime(day, QTime(0, 0));
    emit changed();
    return true;
}

QString CheckoutController::despatchDateText(const std::optional<QDateTime>& date)
{
    // Example: 5 March reads "05/03"; unset reads "Date".
    return date ? date->toString(QStringLiteral("dd/MM")) : QStringLiteral("Date");
}
