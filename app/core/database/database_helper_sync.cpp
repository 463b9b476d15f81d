// DatabaseHelper: what the cloud push needs of the local store beside the record queries: the
// unsynced bills with their lines a slice at a time, the bills deleted on this device since the
// last push, and the count of bills never pushed per business, which sign-in reads before it lets
// anything replace the store.
//
// The push writes records and, on its own, never deletes, so a bill deleted here would come back
// with the next restore. deleteTransaction therefore notes the bill and the payments recorded with
// it in the table "sync_deletions" (inside its own transaction, so a rolled-back delete notes
// nothing); the push deletes those cloud documents and then forgets the bill, and a restore
// leaves such bills and payments out until then. The table is not one of the business tables of
// the schema: it is made on first use, and neither the wipe nor the cloud replace empties it.
#include "database_helper.h"
#include "sqlite_transaction.h"

namespace {

const QString kBills = QStringLiteral("transactions");
const QString kPayments = QStringLiteral("payments");

void ensureTable(SqliteConnection& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS sync_deletions ("
                              "business_id TEXT NOT NULL, bill_id TEXT NOT NULL, collection TEXT NOT NULL, "
                              "record_id TEXT NOT NULL, PRIMARY KEY (business_id, collection, record_id))"));
}

} // namespace

void DatabaseHelper::_rememberDeletedBill(SqliteConnection& db, const QString& businessId, const QString& billId)
{
    ensureTable(db);
    const QString insert = QStringLiteral(
        "INSERT OR IGNORE INTO sync_deletions (business_id, bill_id, collection, record_id) VALUES (?, ?, ?, ?)");
    db.execute(insert, {businessId, billId, kBills, billId});
    const QList<QVariantMap> payments = db.query(
        QStringLiteral("SELECT id FROM payments WHERE transaction_id = ? AND business_id = ?"), {billId, businessId});
    for (const QVariantMap& payment : payments)
        db.execute(insert, {businessId, billId, kPayments, payment.value(QStringLiteral("id"))});
}

namespace {

QList<DatabaseHelper::DeletedBill> groupByBill(const QList<QVariantMap>& rows)
{
    QList<DatabaseHelper::DeletedBill> bills;
    QHash<QString, qsizetype> position; // business and bill id -> index in bills
    for (const QVariantMap& row : rows) {
        const QString businessId = row.value(QStringLiteral("business_id")).toString();
        const QString billId = row.value(QStringLiteral("bill_id")).toString();
        const QString key = businessId + QLatin1Char('\n') + billId;
        auto found = position.constFind(key);
        if (found == position.constEnd()) {
            found = position.insert(key, bills.size());
            bills.append({businessId, billId, {}});
        }
        if (row.value(QStringLiteral("collection")).toString() == kPayments)
            bills[*found].paymentIds.append(row.value(QStringLiteral("record_id")).toString());
    }
    return bills;
}

} // namespace

QList<DatabaseHelper::DeletedBill> DatabaseHelper::getDeletedBills()
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return {};
    SqliteConnection& db = database();
    ensureTable(db);
    return groupByBill(db.query(QStringLiteral("SELECT business_id, bill_id, collection, record_id FROM sync_deletions "
                                               "WHERE business_id = ? ORDER BY rowid"),
                                {*businessId}));
}

QList<DatabaseHelper::DeletedBill> DatabaseHelper::getAllDeletedBills()
{
    SqliteConnection& db = database();
    ensureTable(db);
    return groupByBill(
        db.query(QStringLiteral("SELECT business_id, bill_id, collection, record_id FROM sync_deletions ORDER BY rowid")));
}

void DatabaseHelper::forgetDeletedBill(const QString& id)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return;
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("DELETE FROM sync_deletions WHERE business_id = ? AND bill_id = ?"), {*businessId, id});
}

QList<DatabaseHelper::UnsyncedBill> DatabaseHelper::getUnsyncedBills(const QVariant& after, int limit, QVariant* next)
{
    QList<UnsyncedBill> bills;
    *next = after;
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return bills;
    SqliteConnection& db = database();
    // Both statements walk the bills in id order through the key's index from where the last
    // slice ended ("+business_id" keeps the planner off the business's date index, through which
    // every slice would read and sort all the business's bills). In id order, the documents of
    // one slice lie side by side in the cloud's index of paths.
    const bool first = !after.isValid();
    const QString from = first ? QString() : QStringLiteral("AND id > ? ");
    QVariantList args{*businessId};
    if (!first) args << after;
    args << limit;
    QHash<QString, qsizetype> position; // bill id -> index in bills
    for (QVariantMap& row : db.query(QStringLiteral("SELECT * FROM transactions WHERE +business_id = ? AND is_synced = 0 %1"
                                                    "ORDER BY id LIMIT ?").arg(from),
                                     args)) {
        *next = row.value(QStringLiteral("id"));
        position.insert(next->toString(), bills.size());
        bills.append({std::move(row), {}});
    }
    if (bills.isEmpty()) return bills;
    // The slice's lines, found from its bills through the lines' index on their bill.
    args = {*businessId};
    if (!first) args << after;
    args << *next;
    for (QVariantMap& line : db.query(
             QStringLiteral("SELECT transaction_items.* FROM transactions CROSS JOIN transaction_items "
                            "ON transaction_items.transaction_id = transactions.id "
                            "WHERE +transactions.business_id = ? AND transactions.is_synced = 0 %1"
                            "AND transactions.id <= ? ORDER BY transaction_items.rowid")
                 .arg(first ? QString() : QStringLiteral("AND transactions.id > ? ")),
             args)) {
        const auto found = position.constFind(line.value(QStringLiteral("transaction_id")).toString());
        if (found != position.constEnd()) bills[*found].lines.append(std::move(line));
    }
    return bills;
}

QStringList DatabaseHelper::markAllAsSynced(const QList<SyncedBill>& bills)
{
    QStringList marked;
    if (bills.isEmpty()) return marked;
    SqliteTransaction tx(database());
    for (const SyncedBill& bill : bills)
        if (markAsSynced(bill.id, bill.attachmentUrl, bill.readMark)) marked << bill.id;
    tx.commit();
    return marked;
}

int DatabaseHelper::markEveryBillUnsynced()
{
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const QList<QVariantMap> rows = db.query(QStringLiteral("SELECT id FROM transactions WHERE is_synced <> ?"), {0});
    db.execute(QStringLiteral("UPDATE transactions SET is_synced = 0 WHERE is_synced <> ?"), {0});
    tx.commit();
    // A push running now must not mark them synced again from what it read before.
    for (const QVariantMap& row : rows) _billChanged(row.value(QStringLiteral("id")).toString());
    return int(rows.size());
}

QList<DatabaseHelper::UnsyncedBills> DatabaseHelper::countUnsyncedBills()
{
    const QList<QVariantMap> rows = database().query(QStringLiteral(
        "SELECT t.business_id AS business_id, b.user_id AS owner_id, COUNT(*) AS bills FROM transactions t "
        "LEFT JOIN business_profile b ON b.id = t.business_id WHERE t.is_synced = ? "
        "GROUP BY t.business_id, b.user_id ORDER BY t.business_id"),
        {0});
    QList<UnsyncedBills> out;
    for (const QVariantMap& row : rows)
        out << UnsyncedBills{row.value(QStringLiteral("business_id")).toString(), row.value(QStringLiteral("owner_id")).toString(),
                             row.value(QStringLiteral("bills")).toInt()};
    return out;
}
