// DatabaseHelper: bills and their effects on stock, party balances and payments.
//
// Invariants kept by every operation here, each in one SQLite transaction:
//   (1) a party's stored outstanding_balance equals its opening balance plus the totals of its
//       sales and purchase returns, minus those of its purchases and sale returns, minus its
//       payments "in", plus its payments "out" (when it did before the operation);
//   (2) an item's current_stock has moved by every line of every saved bill: down for sales and
//       purchase returns, up for purchases and sale returns;
//   (3) a bill is written only with its party and every item of its lines in the active
//       business, so no bill is stored without its stock and balance effect;
//   (4) an existing bill row is updated in place, never deleted and re-inserted, so the cascade
//       never removes the payments linked to it;
//   (5) every value written passes RowCheck before the transaction begins, and no move turns a
//       finite balance or stock into NaN or infinity (_moveTotal), so what is stored reads back;
//   (6) a bill is saved here only as one of the four kinds. A bill of any other kind (kept as it
//       came with the cloud data) moves, and is read, as a purchase does: against the party;
//   (7) a return against a bill keeps the rules of database_helper_returns.cpp on every write:
//       never more back than was sold, the returned bill settled by it, and given back exactly;
//       its lines the bill's at their billed rate and discount, its discount what makes them add
//       up to what it credits;
//   (8) a sale or purchase saved without a due date falls due by its party's credit days
//       (DueDate); a due date given stays; a bill saved as paid has none;
//   (9) an edit that moves a bill to another party moves the payments recorded with it to that
//       party in the same transaction, so the old party's ledger keeps nothing of the bill and the
//       new one owes what the bill has pending; a bill that a payment recorded apart from it has
//       settled in part keeps its party (billSettledApart);
//  (10) the number proposed for a new bill (getNextBillNumber) is above every number of its
//       series, so it is never one already taken.
#include <QDebug>

#include <algorithm>
#include <cmath>

#include "core/utils/app_exception.h"
#include "core/utils/bill_number_util.h"
#include "core/utils/date_codec.h"
#include "core/utils/decimal_digits.h"
#include "core/utils/due_date.h"
#include "core/utils/log_text.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "generated/app_localizations_own.h"
#include "billed_figures.h"
#include "database_helper.h"
#include "row_check.h"
#include "row_values.h"
#include "sqlite_transaction.h"

namespace {

// The stored names of the four kinds of bill (the records' TransactionType names them alike).
const QString kSale = QStringLiteral("sale");
const QString kPurchase = QStringLiteral("purchase");
const QString kSaleReturn = QStringLiteral("saleReturn");
const QString kPurchaseReturn = QStringLiteral("purchaseReturn");

bool isBillKind(const QString& name)
{
    return name == kSale || name == kPurchase || name == kSaleReturn || name == kPurchaseReturn;
}

// Sales and purchase returns raise the party balance and lower stock; every other kind the other way.
bool raisesBalance(const QString& transactionType)
{
    return transactionType == kSale || transactionType == kPurchaseReturn;
}

qint64 paiseOf(const QVariantMap& row, const char* column)
{
    return Money::of(row.value(QLatin1String(column)).toDouble()).paise();
}

// A return note against a bill: each of its lines is one of the bill's lines of its item, at the
// rate and discount billed (else refused, naming the rate billed), and its discount is what makes
// those lines add up to what it credits (BilledFigures::noteDiscount).
double returnNoteDiscount(SqliteConnection& db, const QString& businessId, const QVariantMap& note,
                          const QList<QVariantMap>& lines, const QList<QVariantMap>& billedLines, const BilledTax& billed)
{
    QHash<QString, QList<std::pair<qint64, qint64>>> prices;
    for (const QVariantMap& line : billedLines)
        prices[line.value(QStringLiteral("item_id")).toString()].append({paiseOf(line, "rate_applied"), paiseOf(line, "discount_amount")});
    MoneyMath::Wide linesPaise = 0;
    for (const QVariantMap& line : lines) {
        const QString itemId = line.value(QStringLiteral("item_id")).toString();
        const std::pair<qint64, qint64> price{paiseOf(line, "rate_applied"), paiseOf(line, "discount_amount")};
        const QList<std::pair<qint64, qint64>> at = prices.value(itemId);
        if (!at.isEmpty() && !at.contains(price)) {
            const QVariant name =
                db.scalar(QStringLiteral("SELECT name FROM items WHERE id = ? AND business_id = ?"), {itemId, businessId});
            const QString item = name.isNull() || name.toString().isEmpty() ? itemId : name.toString();
            const QString rate = Money::fromPaise(at.first().first).text();
            const QString discount = Money::fromPaise(at.first().second).text();
            throw AppException(AppLocalizationsOwn::english().returnAtBilledRate(item, rate, discount),
                               [item, rate, discount](const AppLocalizations& l10n) {
                                   return AppLocalizationsOwn(l10n).returnAtBilledRate(item, rate, discount);
                               });
        }
        linesPaise += Money::lineAmount(Quantity::of(RowValues::number(line, QStringLiteral("quantity"))),
                                        Money::fromPaise(price.first - price.second))
                          .paise();
    }
    const qint64 held = qint64(std::clamp<MoneyMath::Wide>(linesPaise, -Money::kLimitPaise, Money::kLimitPaise));
    return Money::fromPaise(BilledFigures::noteDiscount(billed, held, paiseOf(note, "total_amount"), paiseOf(note, "tax_amount")))
        .rupees();
}

} // namespace

void DatabaseHelper::_checkAdmin() const
{
    // Fails closed: no account context or no known role is not admin.
    const std::optional<QString> role = _account ? _account->userRole() : std::nullopt;
    if (role != QStringLiteral("admin")) throw AppException(kAccessDeniedMessage);
}

QVariant DatabaseHelper::_activeIdOrNull()
{
    const std::optional<QString> id = getActiveBusinessId();
    return id ? QVariant(*id) : QVariant();
}

int DatabaseHelper::_moveTotal(SqliteConnection& db, RunningTotal total, const QVariant& id, const QString& businessId,
                               double delta)
{
    const bool party = total == RunningTotal::PartyBalance;
    // The move and its check in one statement: the row moves unless a finite total would stop
    // being finite (9e999 reads as infinity, NaN as NULL). A total that is already not finite (a
    // file written before these checks) is not made worse by a finite move, and refusing would
    // only block the business; the recalculation mends it.
    static const QString moveBalance = QStringLiteral(
        "UPDATE parties SET outstanding_balance = outstanding_balance + ?1 WHERE id = ?2 AND business_id = ?3 "
        "AND abs(?1) < 9e999 AND (outstanding_balance IS NULL OR NOT abs(outstanding_balance) < 9e999 "
        "OR abs(outstanding_balance + ?1) < 9e999)");
    static const QString moveStock = QStringLiteral(
        "UPDATE items SET current_stock = current_stock + ?1 WHERE id = ?2 AND business_id = ?3 "
        "AND abs(?1) < 9e999 AND (current_stock IS NULL OR NOT abs(current_stock) < 9e999 "
        "OR abs(current_stock + ?1) < 9e999)");
    const int moved = db.execute(party ? moveBalance : moveStock, {delta, id, businessId});
    if (moved > 0) return moved;
    // Not moved: no such row in the business, or the move was held back (the rare case, read out
    // as before).
    const std::optional<QVariantMap> row = db.queryFirst(
        party ? QStringLiteral("SELECT outstanding_balance AS total FROM parties WHERE id = ? AND business_id = ?")
              : QStringLiteral("SELECT current_stock AS total FROM items WHERE id = ? AND business_id = ?"),
        {id, businessId});
    if (!row) return 0;
    const QVariant before = row->value(QStringLiteral("total"));
    if (!before.isNull() && std::isfinite(before.toDouble()) && !std::isfinite(before.toDouble() + delta))
        throw AppException(QStringLiteral("%1 of %2 %3 would not be a finite number")
                               .arg(party ? QStringLiteral("outstanding_balance") : QStringLiteral("current_stock"),
                                    party ? QStringLiteral("party") : QStringLiteral("item"), LogText::quoted(id.toString())));
    // Held back by the statement's own reading of a value this check lets through (a move that
    // is itself not finite onto a total that is not either, a text in the column).
    return db.execute(party ? QStringLiteral("UPDATE parties SET outstanding_balance = outstanding_balance + ? WHERE id = ? AND business_id = ?")
                            : QStringLiteral("UPDATE items SET current_stock = current_stock + ? WHERE id = ? AND business_id = ?"),
                      {delta, id, businessId});
}

void DatabaseHelper::_checkBill(const QVariantMap& header, const QList<QVariantMap>& lines, const std::optional<QVariantMap>& payment)
{
    // Only the four kinds are made here; a bill of another kind can only arrive with the cloud
    // data, and is kept as it came (every read counts it as a purchase is counted).
    const QVariant kind = header.value(QStringLiteral("transaction_type"));
    if (kind.typeId() != QMetaType::QString || !isBillKind(kind.toString()))
        throw AppException(QStringLiteral("A bill is a sale, a purchase, a sale return or a purchase return, not ") +
                           LogText::quoted(kind.toString()));
    RowCheck::check(QStringLiteral("transactions"), header);
    for (const QVariantMap& line : lines) RowCheck::check(QStringLiteral("transaction_items"), line);
    if (payment) RowCheck::check(QStringLiteral("payments"), *payment);
    // A purchase's rate becomes its item's last purchase rate, which is never below 0.
    if (kind.toString() != kPurchase) return;
    static const RowCheck::Table* const items = RowCheck::table(QStringLiteral("items"));
    const RowCheck::Column& lastRate = items->column(items->indexOf(QStringLiteral("last_purchase_rate")));
    for (const QVariantMap& line : lines) {
        if (!RowCheck::Table::signProblem(lastRate, line.value(QStringLiteral("rate_applied"))).isEmpty())
            throw AppException(QStringLiteral("rate_applied of a purchase is below 0"));
    }
}

void DatabaseHelper::_applyDueDate(SqliteConnection& db, const QString& businessId, QVariantMap& bill)
{
    const QString type = bill.value(QStringLiteral("transaction_type")).toString();
    if (type != kSale && type != kPurchase) return;
    if (bill.value(QStringLiteral("payment_status")).toString() == QLatin1String("paid")) {
        bill.insert(QStringLiteral("due_date"), QVariant()); // nothing left to fall due
        return;
    }
    const QVariant given = bill.value(QStringLiteral("due_date"));
    if (given.isValid() && !given.isNull() && !given.toString().isEmpty()) return; // chosen by the user, or kept by an edit
    const std::optional<QDateTime> date = DateCodec::decode(bill.value(QStringLiteral("date")));
    const QVariant creditDays = db.scalar(QStringLiteral("SELECT credit_days FROM parties WHERE id = ? AND business_id = ?"),
                                          {bill.value(QStringLiteral("party_id")), businessId});
    const std::optional<QDateTime> due = date ? DueDate::of(*date, creditDays.toLongLong()) : std::nullopt;
    // A due date past the year 9999 has no stored form that reads back: the bill is refused.
    if (due && !DateCodec::inRange(*due))
        throw AppException(QStringLiteral("due_date falls outside the years 1 to 9999"),
                           [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).dueDateBeyondYear9999(); });
    bill.insert(QStringLiteral("due_date"), due ? QVariant(DateCodec::encode(*due)) : QVariant());
}

QList<QVariantMap> DatabaseHelper::_withBilledFigures(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                                     const QList<QVariantMap>& lines)
{
    // Each line keeps what it charges: the rate it is billed at (a return's, the rate of the bill
    // it returns; else the rate the caller billed it at; else its item's rate now, as it is
    // written) and its share of the bill's taxable value and tax (BilledLines::share).
    std::optional<BilledTax> returned;
    const QVariant returnedId = bill.value(QStringLiteral("returned_bill_id"));
    if (returnedId.isValid() && !returnedId.isNull() && !returnedId.toString().isEmpty()) {
        const std::optional<QVariantMap> row =
            db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {returnedId, businessId});
        if (row)
            returned = _billedTaxOf(db, businessId, *row,
                                    db.query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ? "
                                                            "AND business_id = ? ORDER BY rowid"),
                                             {returnedId, businessId}),
                                    RowValues::text(bill, QStringLiteral("id")));
    }
    QList<double> rates;
    rates.reserve(lines.size());
    for (const QVariantMap& line : lines) {
        const QString itemId = line.value(QStringLiteral("item_id")).toString();
        const QVariant given = line.value(QStringLiteral("tax_rate_percent"));
        if (returned && returned->ratePercent.contains(itemId))
            rates << returned->ratePercent.value(itemId);
        else if (RowValues::isNumber(given))
            rates << given.toDouble();
        else
            rates << db.scalar(QStringLiteral("SELECT tax_rate_percent FROM items WHERE id = ? AND business_id = ?"),
                               {itemId, businessId})
                         .toDouble();
    }
    const QList<BilledLine> figures = BilledLines::share(bill, lines, rates);
    QList<QVariantMap> out = lines;
    for (qsizetype i = 0; i < out.size(); ++i) BilledLines::keep(out[i], figures.at(i));
    // A bill whose own figures no lines can carry (a tax above its total) keeps its lines' rates
    // but no shares: its returns work them out from the bill as stored, as for lines written
    // before they were kept, and a restore takes it as it is. What the store keeps, a restore takes.
    if (!BilledFigures::storedAll(bill, out))
        for (QVariantMap& line : out) {
            line.remove(QStringLiteral("taxable_paise"));
            line.remove(QStringLiteral("tax_paise"));
        }
    return out;
}

void DatabaseHelper::_writeBill(SqliteConnection& db, const QString& businessId, const QVariantMap& header,
                                const QList<QVariantMap>& lines, double balanceMove)
{
    const QString billId = RowValues::text(header, QStringLiteral("id"));
    const QString type = header.value(QStringLiteral("transaction_type")).toString();
    const bool up = raisesBalance(type);

    QVariantMap bill = header;
    bill.insert(QStringLiteral("business_id"), businessId);
    _applyDueDate(db, businessId, bill);
    // (7) A bill written again (an edit, a save over the same id): a return first gives back what
    // it settled, and keeps the bill it returns unless the caller names one; a returned bill must
    // go on selling what its returns took back.
    const std::optional<QVariantMap> earlier = db.queryFirst(
        QStringLiteral("SELECT returned_bill_id, returned_bill_settled FROM transactions WHERE id = ? AND business_id = ?"),
        {billId, businessId});
    if (earlier) {
        _giveBackSettled(db, businessId, *earlier);
        if (!bill.contains(QStringLiteral("returned_bill_id")))
            bill.insert(QStringLiteral("returned_bill_id"), earlier->value(QStringLiteral("returned_bill_id")));
        _checkStillCoversReturns(db, businessId, bill, lines);
    }
    const QVariant returnedId = bill.value(QStringLiteral("returned_bill_id"));
    if (returnedId.isValid() && !returnedId.isNull() && !returnedId.toString().isEmpty()) {
        bill.insert(QStringLiteral("returned_bill_settled"), _settleReturnedBill(db, businessId, billId, bill, lines));
        // (7) Its lines are the bill's, and its discount makes them add up to what it credits.
        const QList<QVariantMap> billed = db.query(
            QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ? AND business_id = ? ORDER BY rowid"),
            {returnedId, businessId});
        const std::optional<QVariantMap> returned =
            db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {returnedId, businessId});
        if (!returned) throw AppException(QStringLiteral("Transaction not found"));
        bill.insert(QStringLiteral("discount_amount"),
                    returnNoteDiscount(db, businessId, bill, lines, billed, _billedTaxOf(db, businessId, *returned, billed, billId)));
    } else
        bill.insert(QStringLiteral("returned_bill_settled"), 0.0);
    _upsert(db, QStringLiteral("transactions"), bill);

    const QString partyId = RowValues::text(header, QStringLiteral("party_id"));
    const int partyRows = _moveTotal(db, RunningTotal::PartyBalance, partyId, businessId, up ? balanceMove : -balanceMove);
    if (partyRows == 0)
        throw AppException(QStringLiteral("The bill's party was not found in the active business."));

    db.execute(QStringLiteral("DELETE FROM transaction_items WHERE transaction_id = ?"), {billId});
    const QVariant business(businessId);
    for (const QVariantMap& line : _withBilledFigures(db, businessId, bill, lines)) {
        const QString itemId = RowValues::text(line, QStringLiteral("item_id"));
        const double quantity = RowValues::number(line, QStringLiteral("quantity"));
        _insert(db, QStringLiteral("transaction_items"), line, /*replace=*/false, {{QStringLiteral("business_id"), business}});
        const int itemRows = _moveTotal(db, RunningTotal::ItemStock, itemId, businessId, up ? -quantity : quantity);
        if (itemRows == 0)
            throw AppException(QStringLiteral("An item of the bill was not found in the active business."));
        if (type == kPurchase)
            db.execute(QStringLiteral("UPDATE items SET last_purchase_rate = ? WHERE id = ? AND business_id = ?"),
                       {RowValues::number(line, QStringLiteral("rate_applied")), itemId, businessId});
    }
}

void DatabaseHelper::_reverseBill(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                  const QList<QVariantMap>& lines, bool withLinkedPayments)
{
    const bool up = raisesBalance(bill.value(QStringLiteral("transaction_type")).toString());
    for (const QVariantMap& line : lines) {
        const double quantity = line.value(QStringLiteral("quantity")).toDouble();
        _moveTotal(db, RunningTotal::ItemStock, line.value(QStringLiteral("item_id")), businessId, up ? quantity : -quantity);
    }

    const QVariant partyId = bill.value(QStringLiteral("party_id"));
    const double total = bill.value(QStringLiteral("total_amount")).toDouble();
    _moveTotal(db, RunningTotal::PartyBalance, partyId, businessId, up ? -total : total);

    if (!withLinkedPayments) return;
    // Each payment comes off the balance of the party that made it, which is the bill's party
    // unless an edit has moved the bill to another party since.
    const QList<QVariantMap> payments = db.query(
        QStringLiteral("SELECT party_id, amount, payment_type FROM payments WHERE transaction_id = ?"), {bill.value(QStringLiteral("id"))});
    for (const QVariantMap& payment : payments) {
        const double amount = payment.value(QStringLiteral("amount")).toDouble();
        const bool in = payment.value(QStringLiteral("payment_type")).toString() == QLatin1String("in");
        _moveTotal(db, RunningTotal::PartyBalance, payment.value(QStringLiteral("party_id")), businessId, in ? amount : -amount);
    }
}

void DatabaseHelper::saveTransaction(const QVariantMap& header, const QList<QVariantMap>& lines,
                                     const std::optional<QVariantMap>& payment)
{
    const QString businessId = _ensureActiveBusinessId();
    _checkBill(header, lines, payment);
    const double unpaid = RowValues::number(header, QStringLiteral("total_amount")) -
                          (payment ? RowValues::number(*payment, QStringLiteral("amount")) : 0.0);
    if (!std::isfinite(unpaid)) throw AppException(QStringLiteral("total_amount less the payment's amount is not a finite number"));
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    _writeBill(db, businessId, header, lines, unpaid);
    if (payment)
        _insert(db, QStringLiteral("payments"), *payment, /*replace=*/true,
                {{QStringLiteral("business_id"), businessId}, {QStringLiteral("transaction_id"), header.value(QStringLiteral("id"))}});
    tx.commit();
    _billChanged(header.value(QStringLiteral("id")).toString());
}

void DatabaseHelper::editTransaction(const QVariantMap& header, const QList<QVariantMap>& lines)
{
    _checkAdmin();
    const QString businessId = _ensureActiveBusinessId();
    _checkBill(header, lines, std::nullopt);
    const QString billId = RowValues::text(header, QStringLiteral("id"));
    const double total = RowValues::number(header, QStringLiteral("total_amount"));
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> old =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {billId, businessId});
    if (!old) throw AppException(QStringLiteral("Transaction not found"));
    const QList<QVariantMap> oldLines =
        db.query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ?"), {billId});
    // The linked payments keep their rows and their effect on the balance, so only the bill's
    // own total and stock are taken back and applied again.
    _reverseBill(db, businessId, *old, oldLines, /*withLinkedPayments=*/false);
    _writeBill(db, businessId, header, lines, total);
    const QString partyId = RowValues::text(header, QStringLiteral("party_id"));
    if (partyId != old->value(QStringLiteral("party_id")).toString()) _movePayments(db, businessId, *old, partyId);
    tx.commit();
    _billChanged(billId);
}

void DatabaseHelper::_movePayments(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                   const QString& partyId)
{
    // (9) What was paid on the bill goes where the bill goes: its own payments, with their effect on
    // the balances. What else settled it (a payment of its party recorded apart, which may have
    // settled other bills of that party too) cannot follow, so such a bill keeps its party.
    const QVariant billId = bill.value(QStringLiteral("id"));
    const QList<QVariantMap> payments = db.query(
        QStringLiteral("SELECT id, party_id, amount, payment_type FROM payments WHERE transaction_id = ? AND business_id = ?"),
        {billId, businessId});
    double own = 0;
    for (const QVariantMap& payment : payments) own += std::abs(payment.value(QStringLiteral("amount")).toDouble());
    const double byReturns = db.scalar(QStringLiteral("SELECT TOTAL(returned_bill_settled) FROM transactions "
                                                      "WHERE returned_bill_id = ? AND business_id = ?"),
                                       {billId, businessId})
                                 .toDouble();
    const double settled = bill.value(QStringLiteral("total_amount")).toDouble() - bill.value(QStringLiteral("pending_amount")).toDouble();
    if (!MoneyFormatter::isZero(std::max(0.0, settled - own - byReturns))) {
        const QString billNumber = bill.value(QStringLiteral("bill_number")).toString();
        throw AppException(AppLocalizationsOwn::english().billSettledApart(billNumber), [billNumber](const AppLocalizations& l10n) {
            return AppLocalizationsOwn(l10n).billSettledApart(billNumber);
        });
    }
    for (const QVariantMap& payment : payments) {
        const double amount = payment.value(QStringLiteral("amount")).toDouble();
        const double off = payment.value(QStringLiteral("payment_type")).toString() == QLatin1String("in") ? amount : -amount;
        _moveTotal(db, RunningTotal::PartyBalance, payment.value(QStringLiteral("party_id")), businessId, off);
        _moveTotal(db, RunningTotal::PartyBalance, partyId, businessId, -off);
        db.execute(QStringLiteral("UPDATE payments SET party_id = ? WHERE id = ? AND business_id = ?"),
                   {partyId, payment.value(QStringLiteral("id")), businessId});
    }
}

void DatabaseHelper::revertTransactionImpact(const QString& id)
{
    const QString businessId = _ensureActiveBusinessId();
    const QList<QVariantMap> lines = getTransactionItems(id);
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> bill =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    if (!bill) return;
    _reverseBill(db, businessId, *bill, lines, /*withLinkedPayments=*/true);
    tx.commit();
    _localWrite();
}

void DatabaseHelper::deleteTransaction(const QString& id, const std::optional<QString>& auditDescription)
{
    _checkAdmin();
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> bill =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    if (!bill) throw AppException(QStringLiteral("Transaction not found"));
    // A return standing against the bill goes first; never a return pointing at a deleted bill.
    if (const std::optional<QString> returnNumber = _returnOf(db, businessId, id))
        throw _billHasReturn(*returnNumber, bill->value(QStringLiteral("bill_number")).toString());
    const QList<QVariantMap> lines =
        db.query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ?"), {id});
    _reverseBill(db, businessId, *bill, lines, /*withLinkedPayments=*/true);
    _giveBackSettled(db, businessId, *bill);
    _rememberDeletedBill(db, businessId, id);
    db.execute(QStringLiteral("DELETE FROM payments WHERE transaction_id = ? AND business_id = ?"), {id, businessId});
    db.execute(QStringLiteral("DELETE FROM transaction_items WHERE transaction_id = ? AND business_id = ?"), {id, businessId});
    db.execute(QStringLiteral("DELETE FROM transactions WHERE id = ? AND business_id = ?"), {id, businessId});
    if (auditDescription) _writeAuditEntry(db, QStringLiteral("delete"), id, *auditDescription);
    tx.commit();
    _billChanged(id);
    const QVariant returnedId = bill->value(QStringLiteral("returned_bill_id"));
    if (returnedId.isValid() && !returnedId.isNull()) _billChanged(returnedId.toString());
}

std::optional<QString> DatabaseHelper::getLatestBillNumber(const QString& transactionType)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return std::nullopt;
    const QVariant number = database().scalar(
        QStringLiteral("SELECT bill_number FROM transactions WHERE transaction_type = ? AND business_id = ? "
                       "ORDER BY date DESC, id DESC LIMIT 1"),
        {transactionType, *businessId});
    if (!number.isValid() || number.isNull()) return std::nullopt;
    return number.toString();
}

namespace {

// The digit run's number as text without leading zeros ("" for zero), so that two runs compare
// as numbers by length first, then digit by digit, whatever their widths.
QString significantDigits(const QString& digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == QLatin1Char('0')) ++first;
    return digits.mid(first);
}

// Sequences longer than this are not looked for above the proposal: no shop numbers that far.
constexpr int kLongestSequence = 24;

bool numberBelow(const QString& a, const QString& b)
{
    const QString x = significantDigits(a), y = significantDigits(b);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

} // namespace

QString DatabaseHelper::getNextBillNumber(
    const QString& transactionType, const QString& prefix, const QString& yearCode)
{
    const QString proposed =
        BillNumberUtil::generateNextBillNumber(getLatestBillNumber(transactionType), prefix, yearCode);
    const std::optional<QString> businessId = getActiveBusinessId();
    qsizetype runStart = proposed.size();
    while (runStart > 0 && DecimalDigits::isAsciiDigit(proposed[runStart - 1])) --runStart;
    if (!businessId || runStart == proposed.size()) return proposed;
    const QString stem = proposed.left(runStart);
    const QString digits = proposed.mid(runStart);

    // The numbers of the series lie between stem + "0" and stem + ":" (the character after "9").
    // Within one length their text order is their numeric order, so the series index (kind, then
    // length, then number) gives the largest of each length in one step; the largest of those few
    // is the largest of the series, leading zeros and all, without reading the series through.
    const int stemLength = int(stem.toUcs4().size()); // SQLite counts characters
    const QString inSeries = QStringLiteral(
        "SELECT substr(bill_number, ?) FROM transactions "
        "WHERE business_id = ? AND transaction_type = ? AND length(bill_number) = ? "
        "AND bill_number >= ? AND bill_number < ? AND substr(bill_number, ?) NOT GLOB '*[^0-9]*' "
        "ORDER BY bill_number DESC LIMIT 1");
    QString top;
    for (int width = 1; width <= kLongestSequence; ++width) {
        const QVariant largest = database().scalar(inSeries, {stemLength + 1, *businessId, transactionType,
            stemLength + width, stem + QLatin1Char('0'), stem + QLatin1Char(':'), stemLength + 1});
        if (largest.isValid() && !largest.isNull() && (top.isEmpty() || numberBelow(top, largest.toString())))
            top = largest.toString();
    }
    if (top.isEmpty() || numberBelow(top, digits)) return proposed;
    return stem + DecimalDigits::increment(top).rightJustified(digits.size(), QLatin1Char('0'));
}

bool DatabaseHelper::checkBillNumberExists(const QString& billNumber, const QString& transactionType)
{
    return database()
        .scalar(QStringLiteral("SELECT id FROM transactions WHERE bill_number = ? AND transaction_type = ? AND business_id = ? LIMIT 1"),
                {billNumber, transactionType, _activeIdOrNull()})
        .isValid();
}

bool DatabaseHelper::isLastTransaction(const QString& id, const QString& transactionType)
{
    const QVariant latest = database().scalar(
        QStringLiteral("SELECT id FROM transactions WHERE transaction_type = ? AND business_id = ? "
                       "ORDER BY date DESC, id DESC LIMIT 1"),
        {transactionType, _activeIdOrNull()});
    return latest.isValid() && latest.toString() == id;
}

QList<QVariantMap> DatabaseHelper::getUnsyncedTransactions()
{
    // The literal 0 lets the planner use the index of unsynced bills.
    return database().query(QStringLiteral("SELECT * FROM transactions WHERE is_synced = 0 AND business_id = ?"),
                            {_activeIdOrNull()});
}

bool DatabaseHelper::markAsSynced(const QString& id, const std::optional<QString>& attachmentUrl, qint64 readMark)
{
    if (_billChangedAt.value(id, 0) > readMark) return false; // changed while the push ran
    const StoreChanges::Quiet bookkeeping(_changes.get()); // no screen shows it
    const QVariant businessId = _activeIdOrNull();
    const int rows = attachmentUrl
        ? database().execute(QStringLiteral("UPDATE transactions SET is_synced = 1, attachment_url = ? WHERE id = ? AND business_id = ?"),
                             {*attachmentUrl, id, businessId})
        : database().execute(QStringLiteral("UPDATE transactions SET is_synced = 1 WHERE id = ? AND business_id = ?"),
                             {id, businessId});
    _billChangedAt.remove(id);
    return rows > 0;
}
