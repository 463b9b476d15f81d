// DatabaseHelper: returns against a bill, whichever path makes them (the checkout's return
// against a bill, the one-step return from history), and the one-step return itself.
//
// A return is a bill of its own (a sale return or a purchase return); writing it moves stock and
// the party balance as any bill of its kind does. A return that names the bill it returns
// (returned_bill_id) also settles that bill: once its goods are back, what was still pending on
// it is no longer owed. _writeBill keeps these for every write of such a return, in the writing
// transaction, so no caller can leave one out:
//   (1) the returns against a bill never take back more of an item than the bill sold, summed
//       over all of them (_returnable); a bill is edited only so that it still sells what its
//       returns took back, and is deleted only once no return stands against it;
//   (2) a return against a sale is a sale return, against a purchase a purchase return, and goes
//       to the party of the bill it returns;
//   (3) the returned bill's pending_amount falls by the return's total, never below 0 (less than
//       half a paisa left counts as 0); its payment_status is "paid" when nothing is left
//       pending, else "partial"; the party's balance moves only by the return bill itself;
//   (4) the return keeps what it took off that bill's pending amount (returned_bill_settled), so
//       deleting or rewriting the return gives exactly that back first (_giveBackSettled);
//   (5) the one-step return takes back what remains of the bill, and its audit entry is written
//       last, in the same transaction: no return is stored without its entry, nor an entry
//       without its return;
//   (6) the returns against a bill never credit more than the value of what came back, summed
//       over all of them, to the paisa: each return credits at most the value of everything
//       returned against the bill so far (each item's billed taxable value and tax, from the
//       figures its lines keep, for the share of its billed quantity that came back, rounded once)
//       less what the earlier returns credited (billed_tax.h). So a return priced at today's rate,
//       without the bill's discount or with tax the bill did not charge is refused whatever
//       screen made it, and no count of returns adds a paisa of tolerance. billedTax gives the
//       checkout the same basis, so the return it works out is the most this bound lets through.
//       A discount given on one return stays with it: the next credits the billed value of its
//       own goods, and everything back credits the bill's total less those discounts;
//   (7) a return's lines are the bill's own lines, each at the rate and discount it was billed at
//       (and taxed at its billed rate, _withBilledFigures), and its discount is what makes them
//       add up to its taxable value, tax and total (the bill's discount on those goods and any
//       given on the return itself): what a note stores, prints and sends adds up line by line.
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utils/app_exception.h"
#include "generated/app_localizations_own.h"
#include "core/utils/date_codec.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "billed_figures.h"
#include "database_helper.h"
#include "row_values.h"
#include "sqlite_transaction.h"

namespace {

// Less than this of an item is nothing left: the residue of summing fractional quantities.
constexpr double kQuantityResidue = 1e-6;

bool isNone(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QHash<QString, double> quantitiesOf(const QList<QVariantMap>& lines)
{
    QHash<QString, double> sums;
    for (const QVariantMap& line : lines)
        sums[line.value(QStringLiteral("item_id")).toString()] += line.value(QStringLiteral("quantity")).toDouble();
    return sums;
}

QString quantityText(double quantity)
{
    return MoneyFormatter::quantity(std::max(0.0, quantity));
}

QHash<QString, qint64> thousandthsOf(const QList<QVariantMap>& lines)
{
    QHash<QString, qint64> sums;
    for (const QVariantMap& line : lines)
        sums[line.value(QStringLiteral("item_id")).toString()] +=
            Quantity::of(line.value(QStringLiteral("quantity")).toDouble()).thousandths();
    return sums;
}

qint64 thousandthsOf(const QVariantMap& line)
{
    return Quantity::of(line.value(QStringLiteral("quantity")).toDouble()).thousandths();
}

// a + b, saturated to the 64-bit range (figures past the limit stay past it, never wrap round).
qint64 heldSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

const QString kBillLines = QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ? AND business_id = ? ORDER BY rowid");

} // namespace

QList<BilledLine> DatabaseHelper::_billedLines(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                               const QList<QVariantMap>& lines, bool* inclusive)
{
    // The figures the lines kept, when they can be what the store wrote for this bill.
    if (const std::optional<QList<BilledLine>> kept = BilledFigures::storedAll(bill, lines); kept && !lines.isEmpty()) {
        if (inclusive) {
            // Whether the tax was contained in the prices, as the bill's figures tell it.
            QList<double> rates;
            for (const BilledLine& line : *kept) rates << line.ratePercent;
            BilledLines::share(bill, lines, rates, inclusive);
        }
        return *kept;
    }
    // Written before lines kept what they charged (or kept figures that cannot be this bill's):
    // each line's rate, or its item's rate today.
    QList<double> rates;
    rates.reserve(lines.size());
    for (const QVariantMap& line : lines) {
        const QVariant rate = line.value(QStringLiteral("tax_rate_percent"));
        if (const std::optional<double> kept = BilledFigures::keptRate(rate)) {
            rates << *kept;
            continue;
        }
        rates << db.scalar(QStringLiteral("SELECT tax_rate_percent FROM items WHERE id = ? AND business_id = ?"),
                           {line.value(QStringLiteral("item_id")), businessId})
                     .toDouble();
    }
    return BilledLines::share(bill, lines, rates, inclusive);
}

BilledTax DatabaseHelper::_billedTaxOf(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                       const QList<QVariantMap>& lines, const QString& exceptReturnId)
{
    BilledTax billed;
    const QList<BilledLine> figures = _billedLines(db, businessId, bill, lines, &billed.inclusive);
    // Sums of figures that add up to the bill (or are worked out from it): within the limit, each
    // added without overflow all the same.
    qint64 tax = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString itemId = lines.at(i).value(QStringLiteral("item_id")).toString();
        BilledTax::Item& item = billed.items[itemId];
        item.quantity = heldSum(item.quantity, std::max<qint64>(0, thousandthsOf(lines.at(i))));
        item.taxablePaise = heldSum(item.taxablePaise, figures.at(i).taxablePaise);
        item.taxPaise = heldSum(item.taxPaise, figures.at(i).taxPaise);
        tax = heldSum(tax, figures.at(i).taxPaise);
        if (!billed.ratePercent.contains(itemId)) billed.ratePercent.insert(itemId, figures.at(i).ratePercent);
    }
    billed.charged = tax > 0 || Money::of(bill.value(QStringLiteral("tax_amount")).toDouble()).paise() > 0;
    billed.interState = Money::of(bill.value(QStringLiteral("igst")).toDouble()).paise() > 0;
    billed.whole = {Money::of(bill.value(QStringLiteral("total_amount")).toDouble()).paise(),
                    Money::of(bill.value(QStringLiteral("tax_amount")).toDouble()).paise(),
                    Money::of(bill.value(QStringLiteral("cgst")).toDouble()).paise(),
                    Money::of(bill.value(QStringLiteral("sgst")).toDouble()).paise(),
                    Money::of(bill.value(QStringLiteral("igst")).toDouble()).paise()};

    const QVariant billId = bill.value(QStringLiteral("id"));
    for (const QVariantMap& earlier : db.query(
             QStringLiteral("SELECT id, total_amount, tax_amount, cgst, sgst, igst FROM transactions "
                            "WHERE returned_bill_id = ? AND business_id = ? AND id <> ?"),
             {billId, businessId, exceptReturnId})) {
        const auto add = [&](qint64& sum, const char* column) {
            sum = heldSum(sum, Money::of(earlier.value(QLatin1String(column)).toDouble()).paise());
        };
        add(billed.credited.total, "total_amount");
        add(billed.credited.tax, "tax_amount");
        add(billed.credited.cgst, "cgst");
        add(billed.credited.sgst, "sgst");
        add(billed.credited.igst, "igst");
        for (const QVariantMap& line : db.query(kBillLines, {earlier.value(QStringLiteral("id")), businessId})) {
            const QString itemId = line.value(QStringLiteral("item_id")).toString();
            if (billed.items.contains(itemId))
                billed.items[itemId].returned = heldSum(billed.items[itemId].returned, thousandthsOf(line));
        }
    }
    return billed;
}

void DatabaseHelper::_checkReturnValue(SqliteConnection& db, const QString& businessId, const QString& returnId,
                                       const QVariantMap& bill, const QList<QVariantMap>& lines)
{
    const QVariant returnedId = bill.value(QStringLiteral("returned_bill_id"));
    const std::optional<QVariantMap> returned =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {returnedId, businessId});
    if (!returned) throw AppException(QStringLiteral("Transaction not found"));
    const BilledTax billed =
        _billedTaxOf(db, businessId, *returned, db.query(kBillLines, {returnedId, businessId}), returnId);
    const QHash<QString, qint64> quantities = thousandthsOf(lines);
    const ReturnCredit most = billed.credit(quantities);
    if (Money::of(RowValues::number(bill, QStringLiteral("total_amount"))).paise() <= most.total) return;
    // Named by its item when the return is of one item, else by the bill.
    QString what = returned->value(QStringLiteral("bill_number")).toString();
    if (quantities.size() == 1) {
        const QVariant name = db.scalar(QStringLiteral("SELECT name FROM items WHERE id = ? AND business_id = ?"),
                                        {quantities.cbegin().key(), businessId});
        what = isNone(name) ? quantities.cbegin().key() : name.toString();
    }
    const QString billNumber = returned->value(QStringLiteral("bill_number")).toString();
    const QString amount = MoneyFormatter::format(Money::fromPaise(most.total).rupees(), 2);
    throw AppException(AppLocalizationsOwn::english().returnAboveCharged(what, billNumber, amount),
                       [what, billNumber, amount](const AppLocalizations& l10n) {
                           return AppLocalizationsOwn(l10n).returnAboveCharged(what, billNumber, amount);
                       });
}

QHash<QString, double> DatabaseHelper::_returnable(SqliteConnection& db, const QString& businessId, const QString& billId,
                                                   const QString& exceptReturnId)
{
    QHash<QString, double> left;
    for (const QVariantMap& row : db.query(
             QStringLiteral("SELECT item_id, SUM(quantity) AS quantity FROM transaction_items "
                            "WHERE transaction_id = ? AND business_id = ? GROUP BY item_id"),
             {billId, businessId}))
        left.insert(row.value(QStringLiteral("item_id")).toString(), row.value(QStringLiteral("quantity")).toDouble());
    for (const QVariantMap& row : db.query(
             QStringLiteral("SELECT ti.item_id, SUM(ti.quantity) AS quantity FROM transaction_items ti "
                            "JOIN transactions t ON t.id = ti.transaction_id "
                            "WHERE t.returned_bill_id = ? AND t.business_id = ? AND t.id <> ? GROUP BY ti.item_id"),
             {billId, businessId, exceptReturnId}))
        left[row.value(QStringLiteral("item_id")).toString()] -= row.value(QStringLiteral("quantity")).toDouble();
    for (auto it = left.begin(); it != left.end(); ++it) it.value() = std::max(0.0, it.value());
    return left;
}

QHash<QString, double> DatabaseHelper::returnableQuantities(const QString& billId)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return {};
    return _returnable(database(), *businessId, billId, QString());
}

std::optional<BilledTax> DatabaseHelper::billedTax(const QString& billId)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return std::nullopt;
    SqliteConnection& db = database();
    const std::optional<QVariantMap> bill =
        db.queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {billId, *businessId});
    if (!bill) return std::nullopt;
    return _billedTaxOf(db, *businessId, *bill, db.query(kBillLines, {billId, *businessId}), QString());
}

double DatabaseHelper::_settleReturnedBill(SqliteConnection& db, const QString& businessId, const QString& returnId,
                                           const QVariantMap& bill, const QList<QVariantMap>& lines)
{
    const QVariant returnedId = bill.value(QStringLiteral("returned_bill_id"));
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT transaction_type, party_id, bill_number, pending_amount FROM transactions "
                       "WHERE id = ? AND business_id = ?"),
        {returnedId, businessId});
    if (!returned) throw AppException(QStringLiteral("Transaction not found"));
    const QString billNumber = returned->value(QStringLiteral("bill_number")).toString();

    // (2)
    const QString returnedKind = returned->value(QStringLiteral("transaction_type")).toString();
    const QString kind = bill.value(QStringLiteral("transaction_type")).toString();
    const bool returnedIsReturn = returnedKind == QLatin1String("saleReturn") || returnedKind == QLatin1String("purchaseReturn");
    const QString expected = returnedKind == QLatin1String("sale") ? QStringLiteral("saleReturn") : QStringLiteral("purchaseReturn");
    if (returnedIsReturn || kind != expected)
        throw AppException(QStringLiteral("A return against a sale is a sale return, against a purchase a purchase return; "
                                          "a return is not returned"));
    if (bill.value(QStringLiteral("party_id")).toString() != returned->value(QStringLiteral("party_id")).toString())
        throw AppException(AppLocalizationsOwn::english().returnToOtherParty(billNumber), [billNumber](const AppLocalizations& l10n) {
            return AppLocalizationsOwn(l10n).returnToOtherParty(billNumber);
        });

    // (1)
    const QHash<QString, double> left = _returnable(db, businessId, returnedId.toString(), returnId);
    const QHash<QString, double> wanted = quantitiesOf(lines);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        const double remaining = left.value(it.key(), 0.0);
        if (it.value() <= remaining + kQuantityResidue) continue;
        const QVariant name =
            db.scalar(QStringLiteral("SELECT name FROM items WHERE id = ? AND business_id = ?"), {it.key(), businessId});
        const QString item = isNone(name) ? it.key() : name.toString();
        const QString quantity = quantityText(remaining);
        throw AppException(AppLocalizationsOwn::english().returnAboveRemaining(item, quantity, billNumber),
                           [item, quantity, billNumber](const AppLocalizations& l10n) {
                               return AppLocalizationsOwn(l10n).returnAboveRemaining(item, quantity, billNumber);
                           });
    }

    // (6)
    _checkReturnValue(db, businessId, returnId, bill, lines);

    // (3)
    const double before = returned->value(QStringLiteral("pending_amount")).toDouble();
    double pending = std::max(0.0, before - RowValues::number(bill, QStringLiteral("total_amount")));
    if (MoneyFormatter::isZero(pending)) pending = 0.0; // the residue of subtracting doubles is no debt
    db.execute(QStringLiteral("UPDATE transactions SET pending_amount = ?, payment_status = ?, is_synced = 0 "
                              "WHERE id = ? AND business_id = ?"),
               {pending, pending > 0 ? QStringLiteral("partial") : QStringLiteral("paid"), returnedId, businessId});
    _billChangedAt.insert(returnedId.toString(), _writeSerial + 1); // counted with the return's own write
    return std::max(0.0, before - pending);
}

void DatabaseHelper::_checkStillCoversReturns(SqliteConnection& db, const QString& businessId, const QVariantMap& bill,
                                              const QList<QVariantMap>& lines)
{
    const QString billId = bill.value(QStringLiteral("id")).toString();
    // "+date": the newest is sorted from the few returns naming the bill (see _returnOf).
    const std::optional<QVariantMap> standing = db.queryFirst(
        QStringLiteral("SELECT bill_number, party_id FROM transactions WHERE returned_bill_id = ? AND business_id = ? "
                       "ORDER BY +date DESC, id DESC LIMIT 1"),
        {billId, businessId});
    if (!standing) return;
    bool covered = standing->value(QStringLiteral("party_id")).toString() == bill.value(QStringLiteral("party_id")).toString();
    if (covered) {
        // What the returns took back, item by item, is still sold by the bill as it is written now.
        QHash<QString, double> left = quantitiesOf(lines);
        for (const QVariantMap& row : db.query(
                 QStringLiteral("SELECT ti.item_id, SUM(ti.quantity) AS quantity FROM transaction_items ti "
                                "JOIN transactions t ON t.id = ti.transaction_id "
                                "WHERE t.returned_bill_id = ? AND t.business_id = ? GROUP BY ti.item_id"),
                 {billId, businessId}))
            if (left.value(row.value(QStringLiteral("item_id")).toString()) + kQuantityResidue
                < row.value(QStringLiteral("quantity")).toDouble())
                covered = false;
        // (6) and what they credited is still no more than the bill charges for those units.
        if (covered) {
            const BilledTax billed = _billedTaxOf(db, businessId, bill, lines, QString());
            if (billed.credited.total > billed.valueReturned({}).total) covered = false;
        }
    }
    if (!covered) throw _billHasReturn(standing->value(QStringLiteral("bill_number")).toString(),
                                       bill.value(QStringLiteral("bill_number")).toString());
}

AppException DatabaseHelper::_billHasReturn(const QString& returnNumber, const QString& billNumber)
{
    return AppException(AppLocalizationsOwn::english().billHasReturn(returnNumber, billNumber),
                        [returnNumber, billNumber](const AppLocalizations& l10n) {
                            return AppLocalizationsOwn(l10n).billHasReturn(returnNumber, billNumber);
                        });
}

QString DatabaseHelper::saveReturn(const QString& returnedBillId, const QVariantMap& header, const QList<QVariantMap>& lines,
                                   const std::optional<QString>& auditDescription)
{
    const QString businessId = _ensureActiveBusinessId();
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT bill_number FROM transactions WHERE id = ? AND business_id = ?"), {returnedBillId, businessId});
    if (!returned) throw AppException(QStringLiteral("Transaction not found"));

    // (5) What remains: each line as far as its item is still to be returned, and the bill's
    // amounts less those of the returns made against it already.
    QHash<QString, double> left = _returnable(db, businessId, returnedBillId, QString());
    QList<QVariantMap> remaining;
    for (QVariantMap line : lines) {
        const QString itemId = line.value(QStringLiteral("item_id")).toString();
        const double quantity = std::min(line.value(QStringLiteral("quantity")).toDouble(), left.value(itemId, 0.0));
        if (quantity <= kQuantityResidue) continue;
        left[itemId] -= quantity;
        line.insert(QStringLiteral("quantity"), quantity);
        remaining << line;
    }
    const std::optional<QVariantMap> earlier = db.queryFirst(
        QStringLiteral("SELECT COUNT(*) AS count, TOTAL(total_amount) AS total_amount, TOTAL(tax_amount) AS tax_amount, "
                       "TOTAL(cgst) AS cgst, TOTAL(sgst) AS sgst, TOTAL(igst) AS igst "
                       "FROM transactions WHERE returned_bill_id = ? AND business_id = ?"),
        {returnedBillId, businessId});
    const bool returnedBefore = earlier && earlier->value(QStringLiteral("count")).toInt() > 0;
    if (remaining.isEmpty() && (returnedBefore || !lines.isEmpty())) {
        const QString billNumber = returned->value(QStringLiteral("bill_number")).toString();
        throw AppException(alreadyReturnedMessage(billNumber), [billNumber](const AppLocalizations& l10n) {
            return AppLocalizationsOwn(l10n).billAlreadyReturned(billNumber);
        });
    }

    // Ids are unique across every business of the file, so the search is too.
    qint64 stamp = now().toMSecsSinceEpoch();
    while (db.scalar(QStringLiteral("SELECT 1 FROM transactions WHERE id = ?"), {QStringLiteral("RTN-%1").arg(stamp)}).isValid())
        ++stamp;
    const QString returnId = QStringLiteral("RTN-%1").arg(stamp);
    QVariantMap bill = header;
    bill.insert(QStringLiteral("id"), returnId);
    bill.insert(QStringLiteral("returned_bill_id"), returnedBillId);
    // It credits what the bill charged for what remains: everything returned, less what the earlier
    // returns credited (billed_tax.h), whatever the caller's figures say.
    {
        const std::optional<QVariantMap> returnedRow = db.queryFirst(
            QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"), {returnedBillId, businessId});
        const BilledTax billed =
            _billedTaxOf(db, businessId, *returnedRow, db.query(kBillLines, {returnedBillId, businessId}), QString());
        const ReturnCredit credit = billed.credit(thousandthsOf(remaining));
        bill.insert(QStringLiteral("total_amount"), Money::fromPaise(credit.total).rupees());
        bill.insert(QStringLiteral("tax_amount"), Money::fromPaise(credit.tax).rupees());
        bill.insert(QStringLiteral("cgst"), Money::fromPaise(credit.cgst).rupees());
        bill.insert(QStringLiteral("sgst"), Money::fromPaise(credit.sgst).rupees());
        bill.insert(QStringLiteral("igst"), Money::fromPaise(credit.igst).rupees());
    }
    // The bill's discount goes with the lines it was given on: the write gives the note the
    // discount that makes its lines add up to what it credits (7).
    QList<QVariantMap> billLines;
    billLines.reserve(remaining.size());
    for (qsizetype i = 0; i < remaining.size(); ++i) {
        QVariantMap line = remaining.at(i);
        line.insert(QStringLiteral("id"), QStringLiteral("ITEM-%1-%2").arg(returnId).arg(i));
        line.insert(QStringLiteral("transaction_id"), returnId);
        billLines << line;
    }
    _checkBill(bill, billLines, std::nullopt);
    _writeBill(db, businessId, bill, billLines, RowValues::number(bill, QStringLiteral("total_amount")));
    if (auditDescription) _writeAuditEntry(db, QStringLiteral("returnTx"), returnId, *auditDescription);
    tx.commit();
    _billChanged(returnId);
    _billChanged(returnedBillId);
    return returnId;
}

void DatabaseHelper::_writeAuditEntry(SqliteConnection& db, const QString& actionType, const QString& targetId,
                                      const QString& description)
{
    const QDateTime at = now();
    qint64 stamp = at.toMSecsSinceEpoch();
    while (auditLogExists(QStringLiteral("AUDIT-%1").arg(stamp))) ++stamp;
    _insert(db, QStringLiteral("audit_logs"),
            {
                {QStringLiteral("id"), QStringLiteral("AUDIT-%1").arg(stamp)},
                {QStringLiteral("action_type"), actionType},
                {QStringLiteral("target_type"), QStringLiteral("transaction")},
                {QStringLiteral("target_id"), targetId},
                {QStringLiteral("description"), description},
                {QStringLiteral("timestamp"), DateCodec::encode(at)},
                {QStringLiteral("user_id"), currentUserId().value_or(QStringLiteral("unknown"))},
            },
            /*replace=*/true);
}

QString DatabaseHelper::alreadyReturnedMessage(const QString& billNumber)
{
    return AppLocalizationsOwn::english().billAlreadyReturned(billNumber);
}

std::optional<QString> DatabaseHelper::_returnOf(SqliteConnection& db, const QString& businessId, const QString& billId)
{
    // Ordered by "+date", not by the column itself: otherwise SQLite would walk the business's bills
    // newest first through their date index, looking for one that names this bill, instead of
    // going straight to the returns of the bill through theirs.
    const QVariant number = db.scalar(
        QStringLiteral("SELECT bill_number FROM transactions WHERE returned_bill_id = ? AND business_id = ? ORDER BY +date DESC, id DESC LIMIT 1"),
        {billId, businessId});
    if (!number.isValid() || number.isNull()) return std::nullopt;
    return number.toString();
}

std::optional<QString> DatabaseHelper::returnAgainst(const QString& billId)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return std::nullopt;
    return _returnOf(database(), *businessId, billId);
}

bool DatabaseHelper::isReturnedInFull(const QString& billId)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return false;
    SqliteConnection& db = database();
    const QHash<QString, double> left = _returnable(db, *businessId, billId, QString());
    // A bill without lines is returned once, by value alone.
    if (left.isEmpty()) return _returnOf(db, *businessId, billId).has_value();
    return std::all_of(left.cbegin(), left.cend(), [](double quantity) { return quantity <= kQuantityResidue; });
}

void DatabaseHelper::_giveBackSettled(SqliteConnection& db, const QString& businessId, const QVariantMap& returnBill)
{
    const QVariant returnedId = returnBill.value(QStringLiteral("returned_bill_id"));
    if (!returnedId.isValid() || returnedId.isNull()) return;
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT total_amount, pending_amount FROM transactions WHERE id = ? AND business_id = ?"),
        {returnedId, businessId});
    if (!returned) return; // the returned bill has been deleted since
    const double total = returned->value(QStringLiteral("total_amount")).toDouble();
    const double pending = returned->value(QStringLiteral("pending_amount")).toDouble()
        + returnBill.value(QStringLiteral("returned_bill_settled")).toDouble();
    QString status = QStringLiteral("partial");
    if (MoneyFormatter::isZero(pending))
        status = QStringLiteral("paid");
    else if (pending >= total || MoneyFormatter::isZero(total - pending))
        status = QStringLiteral("pending");
    db.execute(QStringLiteral("UPDATE transactions SET pending_amount = ?, payment_status = ?, is_synced = 0 "
                              "WHERE id = ? AND business_id = ?"),
               {pending, status, returnedId, businessId});
    _billChangedAt.insert(returnedId.toString(), _writeSerial + 1); // counted with the write it is part of
}

bool DatabaseHelper::auditLogExists(const QString& id)
{
    return database().scalar(QStringLiteral("SELECT 1 FROM audit_logs WHERE id = ?"), {id}).isValid();
}
