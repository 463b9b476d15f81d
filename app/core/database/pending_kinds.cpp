// PendingKinds: the work waiting for the cloud said in the user's terms (see pending_kinds.h).
//
// It counts what DatabaseHelper::countPendingWork counts, grouped as the user made it:
//   (1) bills: every bill never pushed or changed since (is_synced = 0) and every bill deleted here
//       whose deletion the cloud has not had yet, each once;
//   (2) payments: payments marked changed that go up on their own, not with a pending bill;
//   (3) other changes: every other change mark (items, parties, categories, expenses, business
//       profiles) that goes up on its own.
// A record a pending bill or payment moved (the bill's payments, its items' stock, its party's
// balance, the party of a payment) goes up in the same commit as that bill or payment and is
// counted with it, not again: two sales are two bills, a receipt is one payment. So all three are
// 0 exactly when countPendingWork finds nothing.
//
// The tables of the push's bookkeeping are made on first use; one not made yet holds nothing.
#include <QDebug>
#include <QSet>

#include "core/async/app_error.h"
#include "database_helper.h"
#include "pending_kinds.h"
#include "sqlite_transaction.h"

namespace {

// A bill of the note `e` (of sync_bill_effects) that is still pending.
const QString kPendingBillOfNote = QStringLiteral(
    "(EXISTS (SELECT 1 FROM main.transactions t WHERE t.id = e.bill_id AND t.business_id = e.business_id AND t.is_synced = 0)%1)");
const QString kDeletedBillOfNote = QStringLiteral(
    " OR EXISTS (SELECT 1 FROM main.sync_deletions d WHERE d.bill_id = e.bill_id AND d.business_id = e.business_id)");

} // namespace

WaitingWork PendingKinds::count(DatabaseHelper& store)
{
    SqliteConnection& db = store.database();
    const SqliteReadSnapshot snapshot(db);
    QSet<QString> tables;
    for (const QVariantMap& row : db.query(QStringLiteral(
             "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name IN "
             "('sync_changes', 'sync_deletions', 'sync_bill_effects')")))
        tables.insert(row.value(QStringLiteral("name")).toString());
    const bool deletions = tables.contains(QStringLiteral("sync_deletions"));
    const auto count = [&](const QString& sql) {
        const QList<QVariantMap> rows = db.query(sql);
        return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("n")).toInt();
    };

    WaitingWork kinds;
    kinds.bills = count(QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT business_id, id FROM main.transactions WHERE is_synced = 0") +
                        (deletions ? QStringLiteral(" UNION SELECT business_id, bill_id FROM main.sync_deletions") : QString()) +
                        QStringLiteral(")"));
    if (!tables.contains(QStringLiteral("sync_changes"))) return kinds;

    // What a pending bill moved now, and what it moved before a change since its last push.
    const QString noted = tables.contains(QStringLiteral("sync_bill_effects"))
        ? QStringLiteral(" OR EXISTS (SELECT 1 FROM main.sync_bill_effects e WHERE e.table_name = c.table_name "
                         "AND e.record_id = c.record_id AND ") +
              kPendingBillOfNote.arg(deletions ? kDeletedBillOfNote : QString()) + QStringLiteral(")")
        : QString();
    const QString unsynced = QStringLiteral("FROM main.transactions t %1 WHERE t.is_synced = 0");
    const QString withBill = QStringLiteral("((c.table_name = 'payments' AND c.record_id IN (SELECT p.id ") +
        unsynced.arg(QStringLiteral("CROSS JOIN main.payments p ON p.transaction_id = t.id")) +
        QStringLiteral(")) OR (c.table_name = 'items' AND c.record_id IN (SELECT l.item_id ") +
        unsynced.arg(QStringLiteral("CROSS JOIN main.transaction_items l ON l.transaction_id = t.id")) +
        QStringLiteral(")) OR (c.table_name = 'parties' AND (c.record_id IN (SELECT t.party_id ") + unsynced.arg(QString()) +
        QStringLiteral(") OR c.record_id IN (SELECT p.party_id FROM main.sync_changes pc "
                       "CROSS JOIN main.payments p ON p.id = pc.record_id WHERE pc.table_name = 'payments')))") +
        noted + QStringLiteral(")");
    kinds.payments = count(QStringLiteral("SELECT COUNT(*) AS n FROM main.sync_changes c WHERE c.table_name = 'payments' AND NOT ") + withBill);
    kinds.other = count(QStringLiteral("SELECT COUNT(*) AS n FROM main.sync_changes c WHERE c.table_name <> 'payments' AND NOT ") + withBill);
    return kinds;
}

WaitingWork PendingKinds::countOr(DatabaseHelper& db, int counted)
{
    try {
        const WaitingWork work = count(db);
        if (work.total() > 0 || counted <= 0) return work;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Reading what waits for the cloud failed: ") + AppError::current().logText();
    }
    return WaitingWork{0, 0, counted};
}
