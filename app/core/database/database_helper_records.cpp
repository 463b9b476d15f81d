// DatabaseHelper: payments, expenses, the master rows (parties, items, categories), party
// balances and the record queries of the active business.
//
// Writes go to the active business only and refuse to run without one. Payments settle the
// party's open bills oldest first inside the same transaction as the payment itself. A party's
// balance has two forms: the stored running total, which every write moves, and the formula
// (opening + sales + purchase returns - purchases - sale returns - payments in + payments out),
// which queryAllParties computes in SQL and the recalculation writes back.
#include <algorithm>
#include <cmath>

#include "core/utils/app_exception.h"
#include "core/utils/date_codec.h"
#include "core/utils/log_text.h"
#include "core/utils/money.h"
#include "database_helper.h"
#include "row_check.h"
#include "row_values.h"
#include "platform/preferences.h"
#include "sqlite_transaction.h"

namespace {

} // namespace

// --- Payments and expenses -------------------------------------------------------------------

void DatabaseHelper::insertPayment(const QVariantMap& row)
{
    const QString businessId = _ensureActiveBusinessId();
    QVariantMap copy = row;
    copy.insert(QStringLiteral("business_id"), businessId);
    RowCheck::check(QStringLiteral("payments"), copy);
    const double amount = RowValues::number(copy, QStringLiteral("amount"));
    // Only the exact text "in" counts as money received. Any other payment_type is handled as
    // money paid out, which raises the balance and settles purchases instead of sales.
    const bool in = RowValues::text(copy, QStringLiteral("payment_type")) == QLatin1String("in");
    const QString partyId = RowValues::text(copy, QStringLiteral("party_id"));

    SqliteConnection& db = database();
    // The payment row, the balance move and every bill settlement below share this transaction and
    // are committed together at the end.
    SqliteTransaction tx(db);
    _insert(db, QStringLiteral("payments"), copy);
    // A payment in lowers the party's running balance and a payment out raises it, as in the
    // balance formula: a party owing 1000 that pays 400 in is left at 600.
    _moveTotal(db, RunningTotal::PartyBalance, partyId, businessId, in ? -amount : amount);

    // Settle open bills of the matching kind, oldest first; returns are never settled. A settled
    // bill has changed, so it is marked unsynced and goes up with the next push.
    const QList<QVariantMap> open = db.query(
        QStringLiteral("SELECT id, pending_amount FROM transactions WHERE party_id = ? AND business_id = ? AND "
                       "transaction_type = ? AND payment_status IN ('pending', 'partial') ORDER BY date ASC"),
        {partyId, businessId, in ? QStringLiteral("sale") : QStringLiteral("purchase")});
    // Worked in paise, so what is left pending is a whole number of paise however many bills the
    // payment settles.
    Money remaining = Money::of(amount);
    // Ids of the bills touched, announced through _billChanged only after the commit.
    QStringList settled;
    for (const QVariantMap& bill : open) {
        // Stops once the payment is used up, so a zero or negative amount settles no bill at all.
        if (remaining.sign() <= 0) break;
        const Money pending = Money::of(bill.value(QStringLiteral("pending_amount")).toDouble());
        const QVariant billId = bill.value(QStringLiteral("id"));
        // Worked example: 500 paid against bills pending 300 then 400, oldest first. The first is
        // marked paid with 200 left, the second goes partial at 200, and the next pass stops.
        if (remaining >= pending) {
            db.execute(QStringLiteral("UPDATE transactions SET pending_amount = 0.0, payment_status = 'paid', is_synced = 0 "
                                      "WHERE id = ?"),
                       {billId});
            remaining -= pending;
        } else {
            db.execute(QStringLiteral("UPDATE transactions SET pending_amount = ?, payment_status = 'partial', is_synced = 0 "
                                      "WHERE id = ?"),
                       {(pending - remaining).rupees(), billId});
            // Nothing is left to spread, so the next pass of the loop breaks.
            remaining = Money();
        }
        settled << billId.toString();
    }
    // Commit comes before _localWrite and the bill notices, so those run only once the commit has
    // returned.
    tx.commit();
    _localWrite();
    for (const QString& id : settled) _billChanged(id);
}

// Shared by the expense, item and category writes. It is a single insert or upsert without a
// transaction, stamped with the active business, and returns the id that _insert or _upsert gives.
qint64 DatabaseHelper::_writeToActiveBusiness(const QString& table, const QVariantMap& row, bool upsert)
{
    QVariantMap copy = row;
    copy.insert(QStringLiteral("business_id"), _ensureActiveBusinessId());
    const qint64 rowId = upsert ? _upsert(database(), table, copy) : _insert(database(), table, copy);
    _localWrite();
    return rowId;
}

// Always a new row: expenses go through _insert, never _upsert.
qint64 DatabaseHelper::insertExpense(const QVariantMap& row)
{
    return _writeToActiveBusiness(QStringLiteral("expenses"), row, /*upsert=*/false);
}

// --- Parties, items, categories ----------------------------------------------------------------

qint64 DatabaseHelper::insertParty(const QVariantMap& row)
{
    QVariantMap copy = row;
    copy.insert(QStringLiteral("business_id"), _ensureActiveBusinessId());
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const qint64 rowId = _upsert(db, QStringLiteral("parties"), copy);
    // The upsert and the recalculation share one transaction, so the stored outstanding_balance is
    // rebuilt from the opening balance just written. A row without opening_balance keeps whatever
    // balance the upsert left.
    if (row.contains(QStringLiteral("opening_balance"))) recalculatePartyBalance(row.value(QStringLiteral("id")).toString());
    tx.commit();
    _localWrite();
    return rowId;
}

qint64 DatabaseHelper::insertItem(const QVariantMap& row)
{
    return _writeToActiveBusiness(QStringLiteral("items"), row, /*upsert=*/true);
}

qint64 DatabaseHelper::insertCategory(const QVariantMap& row)
{
    // Updated in place: replacing the row would delete its sub-categories through the cascade.
    return _writeToActiveBusiness(QStringLiteral("categories"), row, /*upsert=*/true);
}

// --- Balances ------------------------------------------------------------------------------------

double DatabaseHelper::getAccuratePartyBalance(const QString& partyId)
{
    // Rebuilds the balance from the rows rather than the stored total. It starts at the opening
    // balance, which is 0 when the party or the value is missing in the active business, then
    // walks the party ledger.
    double balance = database()
                         .scalar(QStringLiteral("SELECT opening_balance FROM parties WHERE id = ? AND business_id = ?"),
                                 {partyId, _activeIdOrNull()})
                         .toDouble();
    // getPartyLedger throws on a date it cannot decode, so one bad row fails the whole balance.
    for (const QVariantMap& entry : getPartyLedger(partyId)) {
        if (entry.value(QStringLiteral("ledger_type")) == QLatin1String("transaction")) {
            const QString type = entry.value(QStringLiteral("transaction_type")).toString();
            const double total = entry.value(QStringLiteral("total_amount")).toDouble();
            // Sales and purchase returns add and every other bill kind subtracts, the same split
            // as partyBalanceSql. For example, opening 100, a sale of 500 and a payment in of 200
            // give 400.
            balance += (type == QLatin1String("sale") || type == QLatin1String("purchaseReturn")) ? total : -total;
        } else {
            const double amount = entry.value(QStringLiteral("amount")).toDouble();
            // Only payment_type "in" subtracts; any other type adds.
            balance += entry.value(QStringLiteral("payment_type")) == QLatin1String("in") ? -amount : amount;
        }
    }
    return balance;
}

void DatabaseHelper::recalculatePartyBalance(const QString& partyId)
{
    // Writes the recomputed figure whether or not it differs from the stored one, and refuses to
    // store NaN or infinity.
    const double balance = getAccuratePartyBalance(partyId);
    if (!std::isfinite(balance))
        throw AppException(QStringLiteral("outstanding_balance of party %1 would not be a finite number").arg(LogText::quoted(partyId)));
    database().execute(QStringLiteral("UPDATE parties SET outstanding_balance = ? WHERE id = ? AND business_id = ?"),
                       {balance, partyId, _activeIdOrNull()});
    _localWrite();
}

void DatabaseHelper::recalculateAllPartyBalances()
{
    // One party at a time, each with its own update and _localWrite and no shared transaction. The
    // ids come from queryAllParties.
    for (const QVariantMap& party : queryAllParties()) recalculatePartyBalance(party.value(QStringLiteral("id")).toString());
}

// Lists, by party name, each party whose stored outstanding_balance is NULL or differs from the
// recomputed one. The comparison is exact, so any difference between the doubles counts, and a
// stored NULL is reported as 0. A party with a non-finite balance throws, and no list is returned.
QList<DatabaseHelper::PartyBalance> DatabaseHelper::getPartyBalanceCorrections()
{
    QList<PartyBalance> corrections;
    const QList<QVariantMap> parties = database().query(
        QStringLiteral("SELECT id, outstanding_balance FROM parties WHERE business_id = ? ORDER BY name ASC"), {_activeIdOrNull()});
    for (const QVariantMap& party : parties) {
        const QString id = party.value(QStringLiteral("id")).toString();
        const double accurate = getAccuratePartyBalance(id);
        if (!std::isfinite(accurate))
            throw AppException(QStringLiteral("outstanding_balance of party %1 would not be a finite number").arg(LogText::quoted(id)));
        const QVariant stored = party.value(QStringLiteral("outstanding_balance"));
        if (stored.isNull() || stored.toDouble() != accurate) corrections.append({id, stored.toDouble(), accurate});
    }
    return corrections;
}

// Applies the corrections in one transaction, each only if the stored balance still equals the
// value read for it (NULL counting as 0, as stored was reported). Returns the ids whose balance
// changed meanwhile; a party no longer in the active business is skipped silently. An empty list
// returns at once without writing or calling _localWrite.
QStringList DatabaseHelper::applyPartyBalanceCorrections(const QList<PartyBalance>& corrections)
{
    if (corrections.isEmpty()) return {};
    QStringList moved;
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    for (const PartyBalance& c : corrections) {
        const int written = db.execute(QStringLiteral("UPDATE parties SET outstanding_balance = ? WHERE id = ? AND business_id = ? "
                                                      "AND IFNULL(outstanding_balance, 0) = ?"),
                                       {c.accurate, c.id, _activeIdOrNull(), c.stored});
        // Zero rows written means either the balance moved since it was read or the party is gone;
        // the lookup tells the two apart.
        if (written == 0 && db.queryFirst(QStringLiteral("SELECT 1 FROM parties WHERE id = ? AND business_id = ?"),
                                               {c.id, _activeIdOrNull()}))
            moved.append(c.id);
    }
    tx.commit();
    _localWrite();
    return moved;
}

QList<QVariantMap> DatabaseHelper::queryPaymentsByParty(const QString& partyId)
{
    return database().query(QStringLiteral("SELECT * FROM payments WHERE party_id = ? AND business_id = ? ORDER BY date DESC"),
                            {partyId, _activeIdOrNull()});
}

// --- Record queries ------------------------------------------------------------------------------

const QString& DatabaseHelper::partyBalanceSql()
{
    // A bill of a kind other than the four counts as a purchase, as the save moved it.
    static const QString sql = QStringLiteral(
        "(COALESCE(p.opening_balance, 0)"
        " + COALESCE((SELECT SUM(t.total_amount) FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id"
        " AND t.transaction_type IN ('sale', 'purchaseReturn')), 0)"
        " - COALESCE((SELECT SUM(t.total_amount) FROM transactions t WHERE t.party_id = p.id AND t.business_id = p.business_id"
        " AND t.transaction_type NOT IN ('sale', 'purchaseReturn')), 0)"
        " - COALESCE((SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id"
        " AND y.payment_type = 'in'), 0)"
        " + COALESCE((SELECT SUM(y.amount) FROM payments y WHERE y.party_id = p.id AND y.business_id = p.business_id"
        " AND y.payment_type = 'out'), 0))");
    // Built once. The expression reads p.id, p.business_id and p.opening_balance, so every caller
    // must name the party table p. Example: opening 0, a sale of 1000, a sale return of 200 and a
    // payment in of 500 give 300.
    return sql;
}

const QString& DatabaseHelper::queryAllPartiesSql()
{
    // The computed column comes after p.*, so each row map carries it as outstanding_balance.
    static const QString sql = QStringLiteral("SELECT p.*, ") + partyBalanceSql() +
                               QStringLiteral(" AS outstanding_balance FROM parties p WHERE p.business_id = ? ORDER BY p.name ASC");
    // Concatenated once on first use and reused by every later call.
    return sql;
}

QList<QVariantMap> DatabaseHelper::queryAllParties()
{
    return database().query(queryAllPartiesSql(), {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryAllItems()
{
    return database().query(QStringLiteral("SELECT * FROM items WHERE business_id = ? ORDER BY name ASC"), {_activeIdOrNull()});
}

bool DatabaseHelper::hasItem(const QString& id)
{
    return database().scalar(QStringLiteral("SELECT COUNT(*) FROM items WHERE id = ? AND business_id = ?"), {id, _activeIdOrNull()}).toInt() > 0;
}

bool DatabaseHelper::hasParty(const QString& id)
{
    return database().scalar(QStringLiteral("SELECT COUNT(*) FROM parties WHERE id = ? AND business_id = ?"), {id, _activeIdOrNull()}).toInt() > 0;
}

std::optional<QString> DatabaseHelper::partyIdWithGstin(const QString& gstin)
{
    const QVariant id = database().scalar(
        QStringLiteral("SELECT id FROM parties WHERE gstin = ? AND business_id = ? ORDER BY name ASC LIMIT 1"), {gstin, _activeIdOrNull()});
    // When several parties of the business share the GSTIN, the first by name is returned; no
    // match gives nullopt.
    if (id.isNull() || !id.isValid()) return std::nullopt;
    return id.toString();
}

bool DatabaseHelper::partyIdTaken(const QString& id)
{
    // Unlike hasParty, this looks in every business, so an id used by any business counts as
    // taken.
    return database().scalar(QStringLiteral("SELECT COUNT(*) FROM parties WHERE id = ?"), {id}).toInt() > 0;
}

QList<QVariantMap> DatabaseHelper::queryItemsByCategory(const std::optional<QString>& categoryId)
{
    // A missing id selects the items with no category, since category_id = NULL would match no
    // row.
    if (!categoryId)
        return database().query(QStringLiteral("SELECT * FROM items WHERE category_id IS NULL AND business_id = ? ORDER BY name ASC"),
                                {_activeIdOrNull()});
    return database().query(QStringLiteral("SELECT * FROM items WHERE category_id = ? AND business_id = ? ORDER BY name ASC"),
                            {*categoryId, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryCategoriesByParent(const std::optional<QString>& parentId)
{
    // A missing parent selects the top-level categories, by the same IS NULL rule.
    if (!parentId)
        return database().query(QStringLiteral("SELECT * FROM categories WHERE parent_id IS NULL AND business_id = ? ORDER BY name ASC"),
                                {_activeIdOrNull()});
    return database().query(QStringLiteral("SELECT * FROM categories WHERE parent_id = ? AND business_id = ? ORDER BY name ASC"),
                            {*parentId, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryAllCategories()
{
    return database().query(QStringLiteral("SELECT * FROM categories WHERE business_id = ? ORDER BY name ASC"), {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryAllExpenses()
{
    return database().query(QStringLiteral("SELECT * FROM expenses WHERE business_id = ? ORDER BY date DESC"), {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryAllPayments()
{
    return database().query(QStringLiteral("SELECT * FROM payments WHERE business_id = ? ORDER BY date DESC"), {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::queryCashbookPage(const std::optional<CashbookCursor>& after, int limit)
{
    // Each side is read in date order through its (business_id, date) index and the two are
    // merged, so a page costs its own rows whatever the length of the book. After the cursor: on
    // its own side, the rows of an earlier date or of its date with a lower id; on the other side,
    // the expenses of an earlier date (a payment's date shows its expenses first) or the payments
    // of its date or earlier (an expense's date shows its payments after it).
    QString expensesAfter, paymentsAfter;
    QVariantList expenseArgs, paymentArgs;
    if (after) {
        const bool afterExpense = after->kind == QLatin1String("expense");
        // The extra date <= ? bound makes the date test a range the index can serve; the OR then
        // breaks ties on id within the cursor's date.
        const QString sameSide = QStringLiteral(" AND %1.date <= ? AND (%1.date < ? OR %1.id < ?)");
        // Example: after an expense of date D and id 7, the page holds expenses before D or of D
        // with id below 7, and payments of D or earlier.
        if (afterExpense) {
            expensesAfter = sameSide.arg(QLatin1Char('e'));
            expenseArgs << after->date << after->date << after->id;
            paymentsAfter = QStringLiteral(" AND y.date <= ?");
            paymentArgs << after->date;
        } else {
            expensesAfter = QStringLiteral(" AND e.date < ?");
            expenseArgs << after->date;
            paymentsAfter = sameSide.arg(QLatin1Char('y'));
            paymentArgs << after->date << after->date << after->id;
        }
    }
    const QVariant business = _activeIdOrNull();
    QVariantList args{business};
    // Arguments follow the placeholders in order: business, the expense bounds, business, the
    // payment bounds, then the limit. A limit of 0 or less still reads one row.
    args << expenseArgs << business << paymentArgs << std::max(1, limit);
    // Side 0 sorts expenses before payments of the same date. Payments whose party row is not in
    // the business drop out through the inner join.
    return database().query(
        QStringLiteral("SELECT 'expense' AS kind, 0 AS side, e.id, e.date, e.amount, e.description, e.category,"
                       " NULL AS party_id, NULL AS party_name, NULL AS payment_type, NULL AS payment_mode"
                       " FROM expenses e WHERE e.business_id = ?%1"
                       " UNION ALL"
                       " SELECT 'payment', 1, y.id, y.date, y.amount, NULL, NULL, y.party_id, p.name, y.payment_type,"
                       " y.payment_mode FROM payments y"
                       " JOIN parties p ON p.id = y.party_id AND p.business_id = y.business_id"
                       " WHERE y.business_id = ?%2"
                       " ORDER BY date DESC, side ASC, id DESC LIMIT ?")
            .arg(expensesAfter, paymentsAfter),
        args);
}

std::optional<QVariantMap> DatabaseHelper::getTransactionById(const QString& id)
{
    // nullopt when no bill of that id belongs to the active business.
    return database().queryFirst(QStringLiteral("SELECT * FROM transactions WHERE id = ? AND business_id = ?"),
                                 {id, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getTransactionItems(const QString& transactionId)
{
    // Unlike the queries around it, not limited to the active business; lines come in rowid order.
    return database().query(QStringLiteral("SELECT * FROM transaction_items WHERE transaction_id = ? ORDER BY rowid"), {transactionId});
}

double DatabaseHelper::getTransactionPaymentsSum(const QString& transactionId)
{
    return database()
        .scalar(QStringLiteral("SELECT SUM(amount) AS total FROM payments WHERE transaction_id = ? AND business_id = ?"),
                {transactionId, _activeIdOrNull()})
        .toDouble();
}

bool DatabaseHelper::hasOverdueBills(const QString& partyId)
{
    SqliteConnection& db = database();
    const QVariant businessId = _activeIdOrNull();
    const QList<QVariantMap> open = db.query(
        QStringLiteral("SELECT transaction_type, date, due_date, pending_amount FROM transactions WHERE party_id = ? AND "
                       "business_id = ? AND payment_status IN ('pending', 'partial')"),
        {partyId, businessId});
    // Encoded once, so every bill is compared with the same instant. Due dates are compared as
    // text, relying on the stored date text ordering as the time it holds.
    const QString now = DateCodec::encode(this->now());
    QList<AskedBill> bills;
    bool overdue = false;
    for (const QVariantMap& row : open) {
        const QVariant due = row.value(QStringLiteral("due_date"));
        // A bill without a due date is never overdue.
        overdue = overdue || (!due.isNull() && due.toString() < now);
        bills.append({partyId, row.value(QStringLiteral("transaction_type")).toString(), row.value(QStringLiteral("date")).toString(),
                      row.value(QStringLiteral("pending_amount")).toDouble()});
    }
    // The balance query and credit check run only when some bill is overdue by date.
    if (!overdue) return false;
    // What its standing credit settles is not overdue: the due reminders do not ask for it either.
    const double balance = db.scalar(QStringLiteral("SELECT ") + partyBalanceSql() +
                                         QStringLiteral(" FROM parties p WHERE p.id = ? AND p.business_id = ?"),
                                     {partyId, businessId})
                               .toDouble();
    // If the balance takes nothing off any bill, the overdue bill found above stands. Example: a
    // sale pending 500 and overdue, with the party's balance at 300, keeps 300 pending and stays
    // overdue; at a balance of 0 it drops to 0 and no longer counts.
    if (!_askNoMoreThanOwed(bills, {{partyId, balance}})) return true;
    // bills was built in the order of open and is changed in place, so index i names the same bill
    // in both.
    for (qsizetype i = 0; i < open.size(); ++i) {
        const QVariant due = open.at(i).value(QStringLiteral("due_date"));
        // A bill already stored at 0 pending is not treated as settled by credit, so it still
        // counts if overdue.
        const bool settledByCredit = open.at(i).value(QStringLiteral("pending_amount")).toDouble() > 0 && bills.at(i).pending <= 0;
        if (!due.isNull() && due.toString() < now && !settledByCredit) return true;
    }
    return false;
}

QList<QVariantMap> DatabaseHelper::getLowStockItems()
{
    // A NULL in current_stock or min_stock makes the comparison NULL, so such items are never
    // listed.
    return database().query(QStringLiteral("SELECT * FROM items WHERE business_id = ? AND current_stock <= min_stock"),
                            {_activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getItemLedger(const QString& itemId)
{
    // The LEFT JOIN keeps lines whose bill has no party row, with party_name NULL. Only the line's
    // business_id is checked, not the bill's.
    return database().query(
        QStringLiteral("SELECT ti.*, t.transaction_type, t.date, t.bill_number, p.name AS party_name "
                       "FROM transaction_items ti JOIN transactions t ON ti.transaction_id = t.id "
                       "LEFT JOIN parties p ON t.party_id = p.id "
                       "WHERE ti.item_id = ? AND ti.business_id = ? ORDER BY t.date ASC"),
        {itemId, _activeIdOrNull()});
}

QList<QVariantMap> DatabaseHelper::getPartyLedger(const QString& partyId)
{
    // Merges the party's bills and payments into one list ordered by decoded date. Each row is
    // tagged with ledger_type "transaction" or "payment", and getAccuratePartyBalance relies on
    // those tags.
    const QVariant businessId = _activeIdOrNull();
    struct Entry {
        QDateTime at;
        QVariantMap row;
    };
    QList<Entry> entries;
    const auto add = [&](const QList<QVariantMap>& rows, const QString& ledgerType) {
        for (QVariantMap row : rows) {
            // A date that does not decode throws, quoting an excerpt of the bad text, rather than
            // being placed anywhere in the list.
            const std::optional<QDateTime> at = DateCodec::decode(row.value(QStringLiteral("date")));
            if (!at)
                throw AppException(QStringLiteral("Invalid date in the ledger: %1").arg(LogText::excerpt(row.value(QStringLiteral("date")).toString(), 32)));
            row.insert(QStringLiteral("ledger_type"), ledgerType);
            entries.append({*at, std::move(row)});
        }
    };
    SqliteConnection& db = database();
    add(db.query(QStringLiteral("SELECT * FROM transactions WHERE party_id = ? AND business_id = ?"), {partyId, businessId}),
        QStringLiteral("transaction"));
    add(db.query(QStringLiteral("SELECT * FROM payments WHERE party_id = ? AND business_id = ?"), {partyId, businessId}),
        QStringLiteral("payment"));
    // Stable, so a bill and a payment at the same instant keep the bill first, since bills were
    // added first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
    QList<QVariantMap> out;
    out.reserve(entries.size());
    for (Entry& e : entries) out.append(std::move(e.row));
    return out;
}

QList<QVariantMap> DatabaseHelper::getAuditLogs()
{
    // Not filtered by business: the log of every business, newest first.
    return database().query(QStringLiteral("SELECT * FROM audit_logs ORDER BY timestamp DESC"));
}

void DatabaseHelper::saveAuditLog(const QVariantMap& row)
{
    // Adds no business_id and does not call _ensureActiveBusinessId, unlike the other writes here;
    // the replace flag is passed to _insert.
    _insert(database(), QStringLiteral("audit_logs"), row, /*replace=*/true);
    _localWrite();
}
