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
//   (6) the returns against a bill never credit more than the bill charged for what came back,
//       summed over all of them: per item, no more than the bill charged for that many of its
//       units (its dearest units when the item is on several lines), and in all no more than the
//       bill's total, each within a paisa or two of rounding per return. What a line charged or
//       credits is valued by lineValues, from the stored lines and totals alone, so a return
//       priced at today's rate, without the bill's discount or with tax the bill did not charge
//       is refused whatever screen made it. billedTax gives the checkout each item's tax by the
//       same shares, so a return worked at those rates stays within this bound.
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "core/utils/app_exception.h"
#include "generated/app_localizations_own.h"
#include "core/utils/date_codec.h"
#include "core/utils/money_formatter.h"
#include "database_helper.h"
#include "row_values.h"
#include "sqlite_transaction.h"

namespace {

// Less than this of an item is nothing left: the residue of summing fractional quantities.
constexpr double kQuantityResidue = 1e-6;
// Less than half a paisa of money is none.
constexpr double kHalfPaisa = 0.005;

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

// What one line of a bill charged (or of a return credits), with the bill's discount and tax.
struct LineValue {
    QString itemId;
    double quantity = 0;
    double value = 0;
};

// How a bill's lines share what its total adds to them. Each line's amount is what it comes to after
// its own discount and its share of the bill's discount; what the total adds to those (the GST of
// tax-exclusive prices; nothing when prices include it) falls on the lines by the tax each bears
// (by amount when none is taxed). taxRates gives each item's rate.
struct BillShares {
    QList<double> amounts; // one per line
    double added = 0;
    double taxed = 0; // the sum of rate x amount
    double plain = 0; // the sum of the amounts

    // The fraction of an amount shared over the lines that falls on `amount` of an item at `rate`.
    double share(double rate, double amount, qsizetype lines) const
    {
        return taxed > 0 ? std::max(0.0, rate) * amount / taxed : plain > 0 ? amount / plain : 1.0 / double(lines);
    }
};

BillShares sharesOf(const QVariantMap& header, const QList<QVariantMap>& lines, const QHash<QString, double>& taxRates)
{
    BillShares s;
    s.amounts.reserve(lines.size());
    double items = 0;
    for (const QVariantMap& line : lines) {
        const double amount = (line.value(QStringLiteral("rate_applied")).toDouble() -
                               line.value(QStringLiteral("discount_amount")).toDouble()) *
                              line.value(QStringLiteral("quantity")).toDouble();
        s.amounts << amount;
        items += amount;
    }
    const double discount =
        std::clamp(header.value(QStringLiteral("discount_amount")).toDouble(), 0.0, std::max(0.0, items));
    const double net = items - discount;
    const double factor = items > 0 ? net / items : 1.0;
    s.added = header.value(QStringLiteral("total_amount")).toDouble() - net;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        double& amount = s.amounts[i];
        amount *= factor;
        s.taxed += std::max(0.0, taxRates.value(lines.at(i).value(QStringLiteral("item_id")).toString())) * amount;
        s.plain += amount;
    }
    return s;
}

// Each line's amount plus its share of what the total adds to the lines: the values add up to the
// bill's total, however its tax was worked out or rounded.
QList<LineValue> lineValues(const QVariantMap& header, const QList<QVariantMap>& lines,
                            const QHash<QString, double>& taxRates)
{
    QList<LineValue> out;
    if (lines.isEmpty()) return out;
    const BillShares s = sharesOf(header, lines, taxRates);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QVariantMap& line = lines.at(i);
        const QString itemId = line.value(QStringLiteral("item_id")).toString();
        const double amount = s.amounts.at(i);
        out.append({itemId, line.value(QStringLiteral("quantity")).toDouble(),
                    amount + s.added * s.share(taxRates.value(itemId), amount, lines.size())});
    }
    return out;
}

// The most `quantity` units of an item can have cost on the bill: its dearest units first.
double dearestUnits(QList<LineValue> billed, double quantity)
{
    std::sort(billed.begin(), billed.end(), [](const LineValue& a, const LineValue& b) {
        return a.value * b.quantity > b.value * a.quantity; // by value per unit, dearest first
    });
    double value = 0;
    for (const LineValue& line : billed) {
        if (quantity <= 0) break;
        if (line.quantity <= 0) continue;
        const double taken = std::min(quantity, line.quantity);
        value += line.value * taken / line.quantity;
        quantity -= taken;
    }
    return value;
}

// Rounding to paise may leave a return a paisa or two above its share of the bill, per return.
constexpr double kRoundingPerReturn = 0.02;

} // namespace

std::optional<DatabaseHelper::CreditAbove> DatabaseHelper::_creditAbove(SqliteConnection& db, const QString& businessId,
                                                                        const QVariantMap& bill, const QList<QVariantMap>& billLines,
                                                                        const QString& exceptReturnId,
                                                                        const QVariantMap& newReturn,
                                                                        const QList<QVariantMap>& newLines)
{
    const QString lineColumns = QStringLiteral("SELECT item_id, quantity, rate_applied, discount_amount FROM transaction_items "
                                               "WHERE transaction_id = ? AND business_id = ? ORDER BY rowid");
    QHash<QString, double> taxRates;
    const auto rateOf = [&](const QList<QVariantMap>& rows) {
        for (const QVariantMap& row : rows) {
            const QString itemId = row.value(QStringLiteral("item_id")).toString();
            if (taxRates.contains(itemId)) continue;
            taxRates.insert(itemId, db.scalar(QStringLiteral("SELECT tax_rate_percent FROM items WHERE id = ? AND business_id = ?"),
                                              {itemId, businessId})
                                        .toDouble());
        }
    };
    rateOf(billLines);
    rateOf(newLines);

    // What every return against the bill credits, item by item, and for how many units.
    QHash<QString, double> credited, quantity;
    double totalCredited = 0;
    int returns = 0;
    const auto count = [&](const QVariantMap& header, const QList<QVariantMap>& lines) {
        ++returns;
        totalCredited += header.value(QStringLiteral("total_amount")).toDouble();
        rateOf(lines);
        for (const LineValue& line : lineValues(header, lines, taxRates)) {
            credited[line.itemId] += line.value;
            quantity[line.itemId] += line.quantity;
        }
    };
    for (const QVariantMap& earlier : db.query(
             QStringLiteral("SELECT id, total_amount, discount_amount FROM transactions "
                            "WHERE returned_bill_id = ? AND business_id = ? AND id <> ?"),
             {bill.value(QStringLiteral("id")), businessId, exceptReturnId}))
        count(earlier, db.query(lineColumns, {earlier.value(QStringLiteral("id")), businessId}));
    QHash<QString, double> creditedBefore = credited;
    const double totalBefore = totalCredited;
    if (!newReturn.isEmpty()) count(newReturn, newLines);
    if (returns == 0) return std::nullopt;
    const double tolerance = kRoundingPerReturn * returns;

    QHash<QString, QList<LineValue>> charged;
    for (const LineValue& line : lineValues(bill, billLines, taxRates)) charged[line.itemId].append(line);
    // The items of the new return when there is one (the earlier ones passed this check already).
    const QHash<QString, double>& checked = newReturn.isEmpty() ? credited : quantitiesOf(newLines);
    for (auto it = checked.cbegin(); it != checked.cend(); ++it) {
        const double most = dearestUnits(charged.value(it.key()), quantity.value(it.key()));
        if (credited.value(it.key()) <= most + tolerance) continue;
        const QVariant name =
            db.scalar(QStringLiteral("SELECT name FROM items WHERE id = ? AND business_id = ?"), {it.key(), businessId});
        return CreditAbove{isNone(name) ? it.key() : name.toString(), std::max(0.0, most - creditedBefore.value(it.key()))};
    }
    // A return without lines, or one whose total is not its lines', is bounded by the bill's total.
    const double billTotal = bill.value(QStringLiteral("total_amount")).toDouble();
    if (totalCredited > billTotal + tolerance)
        return CreditAbove{bill.value(QStringLiteral("bill_number")).toString(), std::max(0.0, billTotal - totalBefore)};
    return std::nullopt;
}

void DatabaseHelper::_checkReturnValue(SqliteConnection& db, const QString& businessId, const QString& returnId,
                                       const QVariantMap& bill, const QList<QVariantMap>& lines)
{
    const QVariant returnedId = bill.value(QStringLiteral("returned_bill_id"));
    const std::optional<QVariantMap> returned = db.queryFirst(
        QStringLiteral("SELECT id, bill_number, total_amount, discount_amount FROM transactions WHERE id = ? AND business_id = ?"),
        {returnedId, businessId});
    if (!returned) throw AppException(QStringLiteral("Transaction not found"));
    const QList<QVariantMap> billLines = db.query(
        QStringLiteral("SELECT item_id, quantity, rate_applied, discount_amount FROM transaction_items "
                       "WHERE transaction_id = ? AND business_id = ? ORDER BY rowid"),
        {returnedId, businessId});
    const std::optional<CreditAbove> above = _creditAbove(db, businessId, *returned, billLines, returnId, bill, lines);
    if (!above) return;
    const QString what = above->what;
    const QString billNumber = returned->value(QStringLiteral("bill_number")).toString();
    const QString amount = MoneyFormatter::format(above->mostLeft, 2);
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
    const std::optional<QVariantMap> bill = db.queryFirst(
        QStringLiteral("SELECT total_amount, discount_amount, tax_amount, igst FROM transactions WHERE id = ? AND business_id = ?"),
        {billId, *businessId});
    if (!bill) return std::nullopt;
    const QList<QVariantMap> lines = db.query(
        QStringLiteral("SELECT item_id, quantity, rate_applied, discount_amount FROM transaction_items "
                       "WHERE transaction_id = ? AND business_id = ? ORDER BY rowid"),
        {billId, *businessId});
    // The items' rates weigh their shares as they do in the bound on returns (_creditAbove).
    QHash<QString, double> taxRates;
    for (const QVariantMap& line : lines) {
        const QString itemId = line.value(QStringLiteral("item_id")).toString();
        if (!taxRates.contains(itemId))
            taxRates.insert(itemId, db.scalar(QStringLiteral("SELECT tax_rate_percent FROM items WHERE id = ? AND business_id = ?"),
                                              {itemId, *businessId})
                                        .toDouble());
    }
    const BillShares s = sharesOf(*bill, lines, taxRates);
    BilledTax billed;
    // Tax put on top of the prices is what the total adds to the lines; tax the prices contained
    // adds nothing, and the bill's tax amount says how much of them it was.
    billed.inclusive = s.added <= kHalfPaisa;
    const double shared = billed.inclusive ? std::max(0.0, bill->value(QStringLiteral("tax_amount")).toDouble()) : s.added;
    billed.charged = shared > kHalfPaisa;
    billed.interState = bill->value(QStringLiteral("igst")).toDouble() > kHalfPaisa;
    if (!billed.charged) return billed;
    // Rates today that give the bill's tax, to the rounding of its parts, are the rates it was made
    // at: taken as they are, the return's tax rounds as the bill's did.
    double atToday = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double amount = s.amounts.at(i);
        const double rate = std::max(0.0, taxRates.value(lines.at(i).value(QStringLiteral("item_id")).toString()));
        atToday += billed.inclusive ? amount - amount / (1 + rate / 100) : amount * rate / 100;
    }
    if (std::abs(atToday - shared) <= kRoundingPerReturn) {
        for (auto it = taxRates.cbegin(); it != taxRates.cend(); ++it) billed.ratePercent.insert(it.key(), std::max(0.0, it.value()));
        return billed;
    }
    for (auto it = taxRates.cbegin(); it != taxRates.cend(); ++it) {
        // The item's share of the tax per rupee of its lines' amounts.
        const double part = s.taxed > 0 ? shared * std::max(0.0, it.value()) / s.taxed : s.plain > 0 ? shared / s.plain : 0.0;
        // On top of the amount at part x 100 %; contained in it at the rate that leaves part of it tax.
        const double rate = billed.inclusive ? (part < 1 ? 100 * part / (1 - part) : 0.0) : 100 * part;
        billed.ratePercent.insert(it.key(), rate);
    }
    return billed;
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
        if (covered && _creditAbove(db, businessId, bill, lines, QString(), {}, {})) covered = false;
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
    if (returnedBefore)
        for (const QString key : {QStringLiteral("total_amount"), QStringLiteral("tax_amount"), QStringLiteral("cgst"),
                                  QStringLiteral("sgst"), QStringLiteral("igst")})
            if (RowValues::isNumber(bill.value(key)))
                bill.insert(key, std::max(0.0, bill.value(key).toDouble() - earlier->value(key).toDouble()));
    // The bill's discount goes with the lines it was given on: what remains takes its share of it.
    const auto itemsTotal = [](const QList<QVariantMap>& rows) {
        double total = 0;
        for (const QVariantMap& line : rows)
            total += (line.value(QStringLiteral("rate_applied")).toDouble() - line.value(QStringLiteral("discount_amount")).toDouble()) *
                     line.value(QStringLiteral("quantity")).toDouble();
        return total;
    };
    const double sold = itemsTotal(lines);
    if (RowValues::isNumber(bill.value(QStringLiteral("discount_amount"))) && sold > 0)
        bill.insert(QStringLiteral("discount_amount"),
                    bill.value(QStringLiteral("discount_amount")).toDouble() * itemsTotal(remaining) / sold);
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
