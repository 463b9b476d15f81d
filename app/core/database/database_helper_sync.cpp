// DatabaseHelper: the bookkeeping of the cloud push that lives in the local store, namely the
// bills deleted on this device since the last push.
//
// The push writes records and, on its own, never deletes, so a bill deleted here would come back
// with the next restore. deleteTransaction therefore notes the bill and the payments recorded with
// it in the table "sync_deletions" (inside its own transaction, so a rolled-back delete notes
// nothing); the push deletes those cloud documents and then forgets the bill. The table is not
// one of the business tables of the schema: it is made on first use and no export, report or
// restore reads it.
#include "database_helper.h"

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

QList<DatabaseHelper::DeletedBill> DatabaseHelper::getDeletedBills()
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return {};
    SqliteConnection& db = database();
    ensureTable(db);
    const QList<QVariantMap> rows = db.query(
        QStringLiteral("SELECT bill_id, collection, record_id FROM sync_deletions WHERE business_id = ? ORDER BY rowid"),
        {*businessId});
    QList<DeletedBill> bills;
    QHash<QString, qsizetype> position;
    for (const QVariantMap& row : rows) {
        const QString billId = row.value(QStringLiteral("bill_id")).toString();
        auto found = position.constFind(billId);
        if (found == position.constEnd()) {
            found = position.insert(billId, bills.size());
            bills.append({billId, {}});
        }
        if (row.value(QStringLiteral("collection")).toString() == kPayments)
            bills[*found].paymentIds.append(row.value(QStringLiteral("record_id")).toString());
    }
    return bills;
}

void DatabaseHelper::forgetDeletedBill(const QString& id)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return;
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("DELETE FROM sync_deletions WHERE business_id = ? AND bill_id = ?"), {*businessId, id});
}

void DatabaseHelper::forgetAllDeletedBills()
{
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("DELETE FROM sync_deletions"));
}
