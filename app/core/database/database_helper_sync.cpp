// DatabaseHelper: what the cloud push needs of the local store beside the record queries: the
// unsynced bills with their lines a slice at a time, the records changed since they were last
// pushed (change marks), the bills deleted on this device since the last push, and the one count of
// all three per business (countPendingWork), which the guard reads before the store is wiped or
// replaced.
//
// Change marks live in "sync_changes", one row per changed record: its table, id and business,
// and `change`, a number taken from an ever-growing sequence (AUTOINCREMENT, never reused) each
// time the record changes. Triggers of the writing connection keep it, so the mark is written in
// the transaction of the change itself, whichever statement made it. The push reads a record with
// its number and, once the cloud confirmed the document, deletes the mark only where the number is
// still the one read: a record changed in between keeps its (new) mark and goes up again.
//
// A business profile is marked like a record, under the table "business_profile" with its own id
// as the business, so the one count of pending work (countPendingWork) holds a profile saved while
// the cloud could not be reached.
//
// Each business belongs to the account whose cloud tree holds it (business_owner.h), which the
// count of pending work reports.
//
// The push writes records and, on its own, never deletes, so a bill deleted here would come back
// with the next restore. deleteTransaction therefore notes the bill and the payments recorded with
// it in the table "sync_deletions" (inside its own transaction, so a rolled-back delete notes
// nothing); the push deletes those cloud documents and then forgets the bill, and a restore
// leaves such bills and payments out until then. The table is not one of the business tables of
// the schema: it is made on first use, and neither the wipe nor the cloud replace empties it; only
// a wipe whose loss the user accepted forgets it (forgetAllDeletedBills).
//
// A bill goes up in one commit with the records it moved (BillUnit). What it moves now is read
// from its rows; what it moved before a change (the item of a line taken out, the party a bill or
// its payment was moved from, the bill a deleted return settled) is gone from them, so triggers
// note it in "sync_bill_effects" (bill, table, record, in an ever-growing `seq`) in the change's
// own transaction. A bill marked synced, and a deleted bill forgotten, drops its notes; a restore
// and a wipe drop every note.
//
// Each commit holds its records as the device holds them less what the bills still pending after it
// moved of them (bill_units.h). So triggers also sum, per bill and record, how much the bill's
// writes since its last push moved the record's figure (a party's balance as partyBalanceSql
// computes it, an item's stock as the bill's save moves it) in "sync_bill_moves", with a row
// (table "transactions", the bill itself, 0) for every bill written. The sum is the bill's effect
// now less its effect as the cloud holds it. A pending bill with no row at all (one marked for
// another account's tree, or for a cloud copy partly deleted, or left by the previous version)
// gets its whole effect noted (BillUnits::noteWholeMoves): the cloud is taken not to hold it. The
// sums are dropped with the bill's notes; a bill the cloud took while it changed keeps only what
// it moved since it was read.
#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>

#include "bill_units.h"
#include "core/utils/app_exception.h"
#include "business_owner.h"
#include "database_helper.h"
#include "platform/preferences.h"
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

const QString kParties = QStringLiteral("parties");
const QString kProfiles = QStringLiteral("business_profile");

// The statements of a trigger body that mark the record `id` (an expression of NEW or OLD) of the
// table changed: its earlier mark goes, a new one with the next number comes. (A trigger body
// names its tables unqualified; no temporary table shares their names.)
QString markRecord(const QString& table, const QString& id, const QString& businessId)
{
    return QStringLiteral("DELETE FROM sync_changes WHERE table_name = '%1' AND record_id = %2; "
                          "INSERT INTO sync_changes (table_name, record_id, business_id) VALUES ('%1', %2, %3); ")
        .arg(table, id, businessId);
}

// The same for the party of a bill or payment, when it is a party of the store.
QString markParty(const QString& partyId)
{
    return QStringLiteral("DELETE FROM sync_changes WHERE table_name = 'parties' AND record_id = %1; "
                          "INSERT INTO sync_changes (table_name, record_id, business_id) "
                          "SELECT 'parties', id, business_id FROM parties WHERE id = %1; ")
        .arg(partyId);
}

// The statements of a trigger body that note the record (an expression of NEW or OLD, may be
// NULL) as moved by the bill: its earlier note goes, a new one with the next number comes.
QString noteMoved(const QString& bill, const QString& table, const QString& record, const QString& businessId)
{
    return QStringLiteral("DELETE FROM sync_bill_effects WHERE bill_id = %1 AND table_name = '%2' AND record_id = %3; "
                          "INSERT INTO sync_bill_effects (business_id, bill_id, table_name, record_id) "
                          "SELECT %4, %1, '%2', %3 WHERE %1 IS NOT NULL AND %3 IS NOT NULL; ")
        .arg(bill, table, record, businessId);
}

// The statement of a trigger body that adds amount to what the bill moved of the record (the rows
// of source, "FROM ... WHERE ...", when given, each add their own).
QString addMove(const QString& bill, const QString& table, const QString& record, const QString& amount,
                const QString& businessId, const QString& source = QString())
{
    return QStringLiteral("INSERT INTO sync_bill_moves (business_id, bill_id, table_name, record_id, moved) "
                          "SELECT %5, %1, '%2', %3, %4 %6 %1 IS NOT NULL AND %3 IS NOT NULL "
                          "ON CONFLICT (bill_id, table_name, record_id) DO UPDATE SET moved = moved + excluded.moved; ")
        .arg(bill, table, record, amount, businessId, source.isEmpty() ? QStringLiteral("WHERE") : source + QStringLiteral(" AND"));
}

// What a bill row (NEW or OLD, or a table alias) adds to its party's balance, and what each unit
// of its lines moves its items' stock by, as partyBalanceSql and the bill's save count them.
QString balanceOf(const QString& bill)
{
    return QStringLiteral("(CASE WHEN %1.transaction_type IN ('sale', 'purchaseReturn') THEN COALESCE(%1.total_amount, 0) "
                          "WHEN %1.transaction_type IS NOT NULL THEN -COALESCE(%1.total_amount, 0) ELSE 0 END)")
        .arg(bill);
}
QString stockSign(const QString& bill)
{
    return QStringLiteral("(CASE WHEN %1.transaction_type IN ('sale', 'purchaseReturn') THEN -1 ELSE 1 END)").arg(bill);
}
QString paymentBalance(const QString& payment)
{
    return QStringLiteral("(CASE %1.payment_type WHEN 'in' THEN -COALESCE(%1.amount, 0) WHEN 'out' THEN COALESCE(%1.amount, 0) "
                          "ELSE 0 END)")
        .arg(payment);
}

QString forgetRecord(const QString& table, const QString& id)
{
    return QStringLiteral("DELETE FROM sync_changes WHERE table_name = '%1' AND record_id = %2; ").arg(table, id);
}

// Name and statement of every trigger that keeps the marks. They are TEMP triggers of the writing
// connection: the file holds none (the reader never writes), and a restore or a wipe can set them
// aside inside its own transaction.
const QList<QPair<QString, QString>>& changeTriggers()
{
    static const QList<QPair<QString, QString>> triggers = [] {
        QList<QPair<QString, QString>> out;
        const auto add = [&](const QString& name, const QString& event, const QString& table, const QString& body) {
            out.append({name, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER %2 ON main.%3 BEGIN %4END")
                                  .arg(name, event, table, body)});
        };
        for (const QString& table : DatabaseHelper::changeMarkedTables()) {
            const bool payment = table == QLatin1String("payments");
            add(QStringLiteral("sync_change_%1_insert").arg(table), QStringLiteral("INSERT"), table,
                markRecord(table, QStringLiteral("NEW.id"), QStringLiteral("NEW.business_id")) +
                    (payment ? markParty(QStringLiteral("NEW.party_id")) : QString()));
            add(QStringLiteral("sync_change_%1_update").arg(table), QStringLiteral("UPDATE"), table,
                forgetRecord(table, QStringLiteral("OLD.id")) +
                    markRecord(table, QStringLiteral("NEW.id"), QStringLiteral("NEW.business_id")) +
                    (payment ? markParty(QStringLiteral("OLD.party_id")) + markParty(QStringLiteral("NEW.party_id")) : QString()));
            add(QStringLiteral("sync_change_%1_delete").arg(table), QStringLiteral("DELETE"), table,
                forgetRecord(table, QStringLiteral("OLD.id")) +
                    (payment ? markParty(QStringLiteral("OLD.party_id")) : QString()));
        }
        // A business profile is its own business.
        add(QStringLiteral("sync_change_profile_insert"), QStringLiteral("INSERT"), kProfiles,
            markRecord(kProfiles, QStringLiteral("NEW.id"), QStringLiteral("NEW.id")));
        add(QStringLiteral("sync_change_profile_update"), QStringLiteral("UPDATE"), kProfiles,
            forgetRecord(kProfiles, QStringLiteral("OLD.id")) + markRecord(kProfiles, QStringLiteral("NEW.id"), QStringLiteral("NEW.id")));
        add(QStringLiteral("sync_change_profile_delete"), QStringLiteral("DELETE"), kProfiles,
            forgetRecord(kProfiles, QStringLiteral("OLD.id")));
        // A bill moves its party's balance as the party list computes it.
        const QString bills = QStringLiteral("transactions");
        add(QStringLiteral("sync_change_bill_insert"), QStringLiteral("INSERT"), bills, markParty(QStringLiteral("NEW.party_id")));
        add(QStringLiteral("sync_change_bill_update"),
            QStringLiteral("UPDATE OF party_id, business_id, transaction_type, total_amount"), bills,
            markParty(QStringLiteral("OLD.party_id")) + markParty(QStringLiteral("NEW.party_id")));
        add(QStringLiteral("sync_change_bill_delete"), QStringLiteral("DELETE"), bills, markParty(QStringLiteral("OLD.party_id")));

        // What each bill moves, noted for its next push (see the top of this file).
        const auto billNotes = [](const QString& row) {
            return noteMoved(row + QStringLiteral(".id"), kParties, row + QStringLiteral(".party_id"), row + QStringLiteral(".business_id")) +
                   noteMoved(row + QStringLiteral(".id"), kBills, row + QStringLiteral(".returned_bill_id"),
                             row + QStringLiteral(".business_id"));
        };
        add(QStringLiteral("sync_moved_bill_insert"), QStringLiteral("INSERT"), bills, billNotes(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_bill_update"), QStringLiteral("UPDATE OF party_id, returned_bill_id, business_id"), bills,
            billNotes(QStringLiteral("OLD")).replace(QStringLiteral("OLD.id"), QStringLiteral("NEW.id")) + billNotes(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_bill_delete"), QStringLiteral("DELETE"), bills, billNotes(QStringLiteral("OLD")));
        const QString lines = QStringLiteral("transaction_items");
        const auto lineNote = [](const QString& row) {
            return noteMoved(row + QStringLiteral(".transaction_id"), QStringLiteral("items"), row + QStringLiteral(".item_id"),
                             row + QStringLiteral(".business_id"));
        };
        add(QStringLiteral("sync_moved_line_insert"), QStringLiteral("INSERT"), lines, lineNote(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_line_update"), QStringLiteral("UPDATE"), lines,
            lineNote(QStringLiteral("OLD")) + lineNote(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_line_delete"), QStringLiteral("DELETE"), lines, lineNote(QStringLiteral("OLD")));
        const auto paymentNotes = [](const QString& row) {
            const QString bill = row + QStringLiteral(".transaction_id");
            const QString business = row + QStringLiteral(".business_id");
            return noteMoved(bill, kPayments, row + QStringLiteral(".id"), business) +
                   noteMoved(bill, kParties, row + QStringLiteral(".party_id"), business);
        };
        add(QStringLiteral("sync_moved_payment_insert"), QStringLiteral("INSERT"), kPayments, paymentNotes(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_payment_update"), QStringLiteral("UPDATE"), kPayments,
            paymentNotes(QStringLiteral("OLD")) + paymentNotes(QStringLiteral("NEW")));
        add(QStringLiteral("sync_moved_payment_delete"), QStringLiteral("DELETE"), kPayments, paymentNotes(QStringLiteral("OLD")));

        // How much each bill moved each record since its last push (see the top of this file).
        const auto written = [](const QString& row) {
            return addMove(row + QStringLiteral(".id"), kBills, row + QStringLiteral(".id"), QStringLiteral("0"),
                           row + QStringLiteral(".business_id"));
        };
        const auto partyMove = [](const QString& bill, const QString& row, const QString& sign) {
            return addMove(bill, kParties, row + QStringLiteral(".party_id"), sign + balanceOf(row), row + QStringLiteral(".business_id"));
        };
        add(QStringLiteral("sync_moves_bill_insert"), QStringLiteral("INSERT"), bills,
            written(QStringLiteral("NEW")) + partyMove(QStringLiteral("NEW.id"), QStringLiteral("NEW"), QString()));
        // (Only a bill that goes up again, or whose figures changed: marking one synced notes nothing.)
        out.append({QStringLiteral("sync_moves_bill_update"),
                    QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS sync_moves_bill_update AFTER UPDATE ON main.transactions "
                                   "WHEN NEW.is_synced IS NOT 1 OR OLD.party_id IS NOT NEW.party_id "
                                   "OR OLD.total_amount IS NOT NEW.total_amount OR OLD.transaction_type IS NOT NEW.transaction_type "
                                   "BEGIN %1END")
                        .arg(written(QStringLiteral("NEW")) + partyMove(QStringLiteral("NEW.id"), QStringLiteral("OLD"), QStringLiteral("-")) +
                             partyMove(QStringLiteral("NEW.id"), QStringLiteral("NEW"), QString()) +
                             addMove(QStringLiteral("NEW.id"), QStringLiteral("items"), QStringLiteral("l.item_id"),
                                     QStringLiteral("(%1 - %2) * COALESCE(l.quantity, 0)").arg(stockSign(QStringLiteral("NEW")), stockSign(QStringLiteral("OLD"))),
                                     QStringLiteral("NEW.business_id"),
                                     QStringLiteral("FROM transaction_items l WHERE l.transaction_id = NEW.id AND "
                                                    "OLD.transaction_type IS NOT NEW.transaction_type")))});
        // The lines still there when a bill goes (a delete that cascades to them) count before it.
        out.append({QStringLiteral("sync_moves_bill_delete_lines"),
                    QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS sync_moves_bill_delete_lines BEFORE DELETE ON main.transactions "
                                   "BEGIN %1END")
                        .arg(addMove(QStringLiteral("OLD.id"), QStringLiteral("items"), QStringLiteral("l.item_id"),
                                     QStringLiteral("-%1 * COALESCE(l.quantity, 0)").arg(stockSign(QStringLiteral("OLD"))),
                                     QStringLiteral("OLD.business_id"), QStringLiteral("FROM transaction_items l WHERE l.transaction_id = OLD.id")))});
        add(QStringLiteral("sync_moves_bill_delete"), QStringLiteral("DELETE"), bills,
            written(QStringLiteral("OLD")) + partyMove(QStringLiteral("OLD.id"), QStringLiteral("OLD"), QStringLiteral("-")));
        // A line moves stock by its bill's kind; one whose bill is gone was counted with the bill.
        const auto lineMove = [](const QString& row, const QString& sign) {
            return addMove(row + QStringLiteral(".transaction_id"), QStringLiteral("items"), row + QStringLiteral(".item_id"),
                           QStringLiteral("%1%2 * COALESCE(%3.quantity, 0)").arg(sign, stockSign(QStringLiteral("t")), row),
                           row + QStringLiteral(".business_id"),
                           QStringLiteral("FROM transactions t WHERE t.id = %1.transaction_id").arg(row));
        };
        add(QStringLiteral("sync_moves_line_insert"), QStringLiteral("INSERT"), lines, lineMove(QStringLiteral("NEW"), QString()));
        add(QStringLiteral("sync_moves_line_update"), QStringLiteral("UPDATE"), lines,
            lineMove(QStringLiteral("OLD"), QStringLiteral("-")) + lineMove(QStringLiteral("NEW"), QString()));
        add(QStringLiteral("sync_moves_line_delete"), QStringLiteral("DELETE"), lines, lineMove(QStringLiteral("OLD"), QStringLiteral("-")));
        const auto paymentMove = [](const QString& row, const QString& sign) {
            return addMove(row + QStringLiteral(".transaction_id"), kParties, row + QStringLiteral(".party_id"), sign + paymentBalance(row),
                           row + QStringLiteral(".business_id"));
        };
        add(QStringLiteral("sync_moves_payment_insert"), QStringLiteral("INSERT"), kPayments, paymentMove(QStringLiteral("NEW"), QString()));
        add(QStringLiteral("sync_moves_payment_update"), QStringLiteral("UPDATE"), kPayments,
            paymentMove(QStringLiteral("OLD"), QStringLiteral("-")) + paymentMove(QStringLiteral("NEW"), QString()));
        add(QStringLiteral("sync_moves_payment_delete"), QStringLiteral("DELETE"), kPayments, paymentMove(QStringLiteral("OLD"), QStringLiteral("-")));
        return out;
    }();
    return triggers;
}

void ensureChangeTable(SqliteConnection& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.sync_changes ("
                              "change INTEGER PRIMARY KEY AUTOINCREMENT, table_name TEXT NOT NULL, record_id TEXT NOT NULL, "
                              "business_id TEXT, UNIQUE (table_name, record_id))"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.sync_state (key TEXT PRIMARY KEY, value TEXT)"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.sync_bill_effects ("
                              "seq INTEGER PRIMARY KEY AUTOINCREMENT, business_id TEXT, bill_id TEXT NOT NULL, "
                              "table_name TEXT NOT NULL, record_id TEXT NOT NULL, UNIQUE (bill_id, table_name, record_id))"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.sync_bill_moves ("
                              "business_id TEXT, bill_id TEXT NOT NULL, table_name TEXT NOT NULL, record_id TEXT NOT NULL, "
                              "moved REAL DEFAULT 0, PRIMARY KEY (bill_id, table_name, record_id))"));
}

const QString& checkedTable(const QString& table)
{
    for (const QString& known : DatabaseHelper::changeMarkedTables())
        if (known == table) return known;
    throw AppException(QStringLiteral("Not a table the push reads: ") + table);
}

// A table whose records carry marks: a change-marked one, or the business profiles.
const QString& markedTable(const QString& table)
{
    return table == kProfiles ? kProfiles : checkedTable(table);
}

void ensureOwnersTable(SqliteConnection& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS main.business_owners ("
                              "business_id TEXT PRIMARY KEY, account_id TEXT NOT NULL)"));
}

// The push's own bookkeeping (bills marked synced, change marks cleared) is committed without
// waiting for the disk, in write-ahead logging only: the log keeps every commit in order, so a
// save committed after it makes it lasting with its own, and one lost to a power cut only sends
// its records again. Waiting for the disk held the window for up to tens of milliseconds a slice
// on a busy machine. Every other write keeps the connection's own setting, restored on the way out.
class BookkeepingCommits {
public:
    explicit BookkeepingCommits(SqliteConnection& db) : _db(db)
    {
        if (db.inTransaction()) return; // the setting cannot change inside one
        if (db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return;
        _was = db.scalar(QStringLiteral("PRAGMA synchronous"));
        db.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    ~BookkeepingCommits()
    {
        if (!_was.isValid()) return;
        try {
            // PRAGMA takes no bound values; the level is the number the connection answered.
            _db.execute(QStringLiteral("PRAGMA synchronous = %1").arg(_was.toInt()));
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not restore the store's sync level: ") + e.message();
        }
    }
    BookkeepingCommits(const BookkeepingCommits&) = delete;
    BookkeepingCommits& operator=(const BookkeepingCommits&) = delete;

private:
    SqliteConnection& _db;
    QVariant _was;
};

// A bill still to go up: never pushed or changed since, or deleted here and not yet in the cloud.
const QString kPendingBill = QStringLiteral(
    "(EXISTS (SELECT 1 FROM main.transactions t WHERE t.id = e.bill_id AND t.business_id = e.business_id AND t.is_synced = 0) "
    "OR EXISTS (SELECT 1 FROM main.sync_deletions d WHERE d.bill_id = e.bill_id AND d.business_id = e.business_id))");

// The records of the table (items, parties, payments) of the business that a pending bill moved,
// now or before a change (see BillUnit); every statement walks only the pending bills.
QSet<QString> heldRecords(SqliteConnection& db, const QString& table, const QString& businessId)
{
    QSet<QString> held;
    const auto add = [&](const QString& sql) {
        for (const QVariantMap& row : db.query(sql, {businessId})) held.insert(row.value(QStringLiteral("id")).toString());
    };
    const QString unsynced = QStringLiteral("FROM main.transactions t ");
    const QString where = QStringLiteral(" WHERE t.business_id = ?1 AND t.is_synced = 0");
    if (table == QLatin1String("items"))
        add(QStringLiteral("SELECT l.item_id AS id ") + unsynced +
            QStringLiteral("CROSS JOIN main.transaction_items l ON l.transaction_id = t.id") + where);
    if (table == kParties) {
        add(QStringLiteral("SELECT t.party_id AS id ") + unsynced + where);
        add(QStringLiteral("SELECT p.party_id AS id ") + unsynced + QStringLiteral("CROSS JOIN main.payments p ON p.transaction_id = t.id") +
            where);
    }
    if (table == kPayments)
        add(QStringLiteral("SELECT p.id AS id ") + unsynced + QStringLiteral("CROSS JOIN main.payments p ON p.transaction_id = t.id") + where);
    // A payment on account not yet in the cloud goes with its party's balance, in the bills' step.
    const QString onAccount = QStringLiteral("FROM main.sync_changes m CROSS JOIN main.payments p ON p.id = m.record_id "
                                             "WHERE m.table_name = 'payments' AND m.business_id = ?1 AND p.business_id = ?1 "
                                             "AND p.transaction_id IS NULL");
    if (table == kPayments) add(QStringLiteral("SELECT p.id AS id ") + onAccount);
    if (table == kParties) add(QStringLiteral("SELECT p.party_id AS id ") + onAccount);
    for (const QVariantMap& row : db.query(QStringLiteral("SELECT e.record_id AS id FROM main.sync_bill_effects e "
                                                          "WHERE e.business_id = ? AND e.table_name = ? AND ") +
                                               kPendingBill,
                                           {businessId, table}))
        held.insert(row.value(QStringLiteral("id")).toString());
    held.remove(QString());
    return held;
}

// The pending movers a commit takes, with the writes each needs.
struct Taken {
    BillUnits::Mover mover;
    std::optional<DatabaseHelper::UnsyncedBill> bill;
    std::optional<DatabaseHelper::DeletedBill> deletion;
    QStringList records; // "table\nid" of what it moved (items, parties, payments)
    QStringList partners; // bills that go in its commit: a return and the bill it settles
};

class MoverReader {
public:
    MoverReader(SqliteConnection& db, const QString& businessId) : _db(db), _business(businessId) { }

    bool pendingBill(const QString& id)
    {
        return _db.queryFirst(QStringLiteral("SELECT 1 FROM main.transactions WHERE id = ? AND business_id = ? AND is_synced = 0"),
                              {id, _business})
                   .has_value() ||
               _db.queryFirst(QStringLiteral("SELECT 1 FROM main.sync_deletions WHERE bill_id = ? AND business_id = ?"),
                              {id, _business})
                   .has_value();
    }

    // The bill as a mover, or none when it is no longer pending.
    std::optional<Taken> bill(const QString& id)
    {
        Taken t;
        t.mover.id = id;
        std::optional<QVariantMap> row = _db.queryFirst(
            QStringLiteral("SELECT * FROM main.transactions WHERE id = ? AND business_id = ? AND is_synced = 0"), {id, _business});
        if (row) {
            t.mover.unsynced = true;
            const QString returned = row->value(QStringLiteral("returned_bill_id")).toString();
            if (!returned.isEmpty()) t.partners << returned;
            t.bill = DatabaseHelper::UnsyncedBill{std::move(*row),
                                                  _db.query(QStringLiteral("SELECT * FROM main.transaction_items WHERE transaction_id = ? "
                                                                           "ORDER BY rowid"),
                                                            {id})};
        }
        const QList<QVariantMap> deletions = _db.query(
            QStringLiteral("SELECT collection, record_id FROM main.sync_deletions WHERE business_id = ? AND bill_id = ? ORDER BY rowid"),
            {_business, id});
        if (!deletions.isEmpty()) {
            t.mover.deleted = true;
            DatabaseHelper::DeletedBill d{_business, id, {}};
            for (const QVariantMap& r : deletions)
                if (r.value(QStringLiteral("collection")).toString() == kPayments)
                    d.paymentIds << r.value(QStringLiteral("record_id")).toString();
            t.deletion = std::move(d);
        }
        if (!t.mover.unsynced && !t.mover.deleted) return std::nullopt;
        QSet<QString> records;
        for (const QVariantMap& r : _db.query(QStringLiteral("SELECT table_name, record_id, moved FROM main.sync_bill_moves WHERE bill_id = ?"),
                                              {id})) {
            const QString table = r.value(QStringLiteral("table_name")).toString();
            if (table == kBills) continue;
            const QString record = r.value(QStringLiteral("record_id")).toString();
            t.mover.moves.append({table, record, r.value(QStringLiteral("moved")).toDouble()});
            records.insert(table + QLatin1Char('\n') + record);
        }
        for (const QVariantMap& r : _db.query(QStringLiteral("SELECT table_name, record_id FROM main.sync_bill_effects WHERE bill_id = ?"), {id})) {
            const QString table = r.value(QStringLiteral("table_name")).toString();
            const QString record = r.value(QStringLiteral("record_id")).toString();
            if (table == kBills) {
                if (record != id) t.partners << record;
                continue;
            }
            records.insert(table + QLatin1Char('\n') + record);
        }
        if (t.mover.unsynced) {
            for (const QVariantMap& r : _db.query(QStringLiteral("SELECT id, party_id FROM main.payments WHERE transaction_id = ? AND business_id = ?"),
                                                  {id, _business})) {
                records.insert(kPayments + QLatin1Char('\n') + r.value(QStringLiteral("id")).toString());
                const QString party = r.value(QStringLiteral("party_id")).toString();
                if (!party.isEmpty()) records.insert(kParties + QLatin1Char('\n') + party);
            }
            const QString party = t.bill->row.value(QStringLiteral("party_id")).toString();
            if (!party.isEmpty()) records.insert(kParties + QLatin1Char('\n') + party);
            for (const QVariantMap& line : t.bill->lines) {
                const QString item = line.value(QStringLiteral("item_id")).toString();
                if (!item.isEmpty()) records.insert(QStringLiteral("items\n") + item);
            }
        }
        // A deleted bill's payments are deleted with it: no record to write, unless a bill saved
        // since holds one again under its id (it is written after the deletion).
        if (t.deletion)
            for (const QString& payment : t.deletion->paymentIds)
                if (!_db.queryFirst(QStringLiteral("SELECT 1 FROM main.payments WHERE id = ? AND business_id = ?"), {payment, _business}))
                    records.remove(kPayments + QLatin1Char('\n') + payment);
        for (const QVariantMap& r : _db.query(QStringLiteral("SELECT id FROM main.transactions WHERE returned_bill_id = ? AND business_id = ? "
                                                             "AND is_synced = 0"),
                                              {id, _business}))
            t.partners << r.value(QStringLiteral("id")).toString();
        t.records = QStringList(records.begin(), records.end());
        t.records.sort();
        return t;
    }

    // The payment on account as a mover, or none when it is no longer pending.
    std::optional<Taken> payment(const QString& id)
    {
        std::optional<QVariantMap> row = _db.queryFirst(
            QStringLiteral("SELECT p.party_id, %1 AS moved FROM main.payments p CROSS JOIN main.sync_changes m "
                           "ON m.table_name = 'payments' AND m.record_id = p.id WHERE p.id = ? AND p.business_id = ? "
                           "AND p.transaction_id IS NULL")
                .arg(paymentBalance(QStringLiteral("p"))),
            {id, _business});
        if (!row) return std::nullopt;
        Taken t;
        t.mover.id = id;
        t.mover.payment = true;
        t.records << kPayments + QLatin1Char('\n') + id;
        const QString party = row->value(QStringLiteral("party_id")).toString();
        if (!party.isEmpty()) {
            t.mover.moves.append({kParties, party, row->value(QStringLiteral("moved")).toDouble()});
            t.records << kParties + QLatin1Char('\n') + party;
        }
        return t;
    }

    // The record as it stands, with its change mark; none when it is gone.
    std::optional<DatabaseHelper::RowToPush> record(const QString& table, const QString& id)
    {
        const QString columns = table == kParties ? QStringLiteral("p.*, %1 AS outstanding_balance").arg(DatabaseHelper::partyBalanceSql())
                                                  : QStringLiteral("p.*");
        std::optional<QVariantMap> row = _db.queryFirst(
            QStringLiteral("SELECT %1, m.change AS sync_change FROM main.%2 p LEFT JOIN main.sync_changes m "
                           "ON m.table_name = ? AND m.record_id = p.id WHERE p.id = ? AND p.business_id = ?")
                .arg(columns, checkedTable(table)),
            {table, id, _business});
        if (!row) return std::nullopt;
        DatabaseHelper::RowToPush out;
        out.change = row->take(QStringLiteral("sync_change")).toLongLong();
        out.row = std::move(*row);
        return out;
    }

    // What every pending mover moves of each record.
    QHash<QString, double> totals()
    {
        QHash<QString, double> out;
        for (const QVariantMap& r : _db.query(QStringLiteral("SELECT e.table_name, e.record_id, SUM(e.moved) AS moved FROM main.sync_bill_moves e "
                                                             "WHERE e.business_id = ? AND e.table_name <> 'transactions' AND ") +
                                                  kPendingBill + QStringLiteral(" GROUP BY e.table_name, e.record_id"),
                                              {_business}))
            out[r.value(QStringLiteral("table_name")).toString() + QLatin1Char('\n') + r.value(QStringLiteral("record_id")).toString()] +=
                r.value(QStringLiteral("moved")).toDouble();
        for (const QVariantMap& r : _db.query(QStringLiteral("SELECT p.party_id, SUM(%1) AS moved FROM main.sync_changes m CROSS JOIN main.payments p "
                                                             "ON p.id = m.record_id WHERE m.table_name = 'payments' AND m.business_id = ?1 "
                                                             "AND p.business_id = ?1 AND p.transaction_id IS NULL AND p.party_id IS NOT NULL "
                                                             "GROUP BY p.party_id")
                                                  .arg(paymentBalance(QStringLiteral("p"))),
                                              {_business}))
            out[kParties + QLatin1Char('\n') + r.value(QStringLiteral("party_id")).toString()] += r.value(QStringLiteral("moved")).toDouble();
        return out;
    }

    qint64 changeSequence()
    {
        return _db.scalar(QStringLiteral("SELECT COALESCE((SELECT seq FROM main.sqlite_sequence WHERE name = 'sync_changes'), 0)"))
            .toLongLong();
    }

private:
    SqliteConnection& _db;
    QString _business;
};

// The writes a mover needs beside the records it moved.
int ownWrites(const Taken& t)
{
    int n = t.bill ? 1 : 0;
    if (t.deletion) n += 1 + int(t.deletion->paymentIds.size());
    return n;
}

} // namespace

BillUnits::Commit BillUnits::next(DatabaseHelper& helper, Cursor& cursor, Totals& totals, int maxWrites)
{
    Commit commit;
    const std::optional<QString> businessId = helper.getActiveBusinessId();
    if (!businessId) {
        commit.end = true;
        return commit;
    }
    SqliteConnection& db = helper.database();
    const SqliteReadSnapshot snapshot(db);
    MoverReader reader(db, *businessId);
    if (!cursor.begun) {
        cursor.begun = true;
        const QVariant sending = db.scalar(QStringLiteral("SELECT value FROM main.sync_state WHERE key = ?"),
                                           {QStringLiteral("sending\n") + *businessId});
        if (sending.isValid() && !sending.isNull())
            cursor.first = sending.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    const qint64 sequence = reader.changeSequence();
    if (sequence != totals.seen) {
        totals.pending = reader.totals();
        totals.seen = sequence;
    }

    // Group by group (a mover with the bills that must share its commit), until the next would not fit.
    QList<Taken> taken;
    QSet<QString> takenBills; // movers taken, as in Cursor::alone
    QSet<QString> records;
    int writes = 0;
    bool full = false;
    const auto tryGroup = [&](const QString& leader) -> bool {
        QList<Taken> group;
        QSet<QString> groupBills;
        QStringList queue{leader};
        while (!queue.isEmpty()) {
            const QString key = queue.takeFirst();
            const bool payment = key.startsWith(QLatin1String("p:"));
            const QString id = key.mid(2);
            if (takenBills.contains(key) || groupBills.contains(key)) continue;
            std::optional<Taken> t = payment ? reader.payment(id) : reader.bill(id);
            if (!t) continue;
            groupBills.insert(key);
            for (const QString& partner : t->partners) {
                const QString partnerKey = QStringLiteral("b:") + partner;
                if (!takenBills.contains(partnerKey) && !groupBills.contains(partnerKey) && reader.pendingBill(partner))
                    queue << partnerKey;
            }
            group.append(std::move(*t));
        }
        if (group.isEmpty()) return true;
        int own = 0;
        QSet<QString> fresh;
        for (const Taken& t : group) {
            own += ownWrites(t);
            for (const QString& r : t.records)
                if (!records.contains(r)) fresh.insert(r);
        }
        if (!taken.isEmpty() && writes + own + fresh.size() > maxWrites) {
            full = true;
            return false;
        }
        // (A single group that moves more records than one commit holds goes with those that fit;
        // the others go up with the records' own step once it is in the cloud.)
        QStringList sorted(fresh.begin(), fresh.end());
        sorted.sort();
        writes += own;
        for (const QString& r : sorted) {
            if (writes >= maxWrites) break;
            records.insert(r);
            ++writes;
        }
        commit.groups << leader;
        takenBills += groupBills;
        for (Taken& t : group) taken.append(std::move(t));
        return true;
    };

    if (!cursor.first.isEmpty()) {
        // All in one commit again: the cloud may hold every one of them.
        for (const QString& leader : std::exchange(cursor.first, {}))
            if (!tryGroup(leader)) break;
    } else if (!cursor.alone.isEmpty()) {
        tryGroup(cursor.alone.takeFirst());
    } else {
        while (!full && writes < maxWrites) {
            std::optional<QVariantMap> next;
            if (cursor.phase == 0) {
                next = cursor.after.isEmpty()
                    ? db.queryFirst(QStringLiteral("SELECT id FROM main.transactions WHERE business_id = ? AND is_synced = 0 "
                                                   "ORDER BY id LIMIT 1"),
                                    {*businessId})
                    : db.queryFirst(QStringLiteral("SELECT id FROM main.transactions WHERE business_id = ? AND is_synced = 0 AND id > ? "
                                                   "ORDER BY id LIMIT 1"),
                                    {*businessId, cursor.after});
                if (!next) {
                    cursor.phase = 1;
                    continue;
                }
                const QString id = next->value(QStringLiteral("id")).toString();
                if (!tryGroup(QStringLiteral("b:") + id)) break;
                cursor.after = id;
            } else if (cursor.phase == 1) {
                next = db.queryFirst(QStringLiteral("SELECT d.rowid AS at, d.bill_id FROM main.sync_deletions d WHERE d.business_id = ?1 "
                                                    "AND d.collection = 'transactions' AND d.rowid > ?2 AND NOT EXISTS (SELECT 1 FROM "
                                                    "main.transactions t WHERE t.id = d.bill_id AND t.business_id = ?1 AND t.is_synced = 0) "
                                                    "ORDER BY d.rowid LIMIT 1"),
                                     {*businessId, cursor.afterRow});
                if (!next) {
                    cursor.phase = 2;
                    cursor.after.clear();
                    continue;
                }
                if (!tryGroup(QStringLiteral("b:") + next->value(QStringLiteral("bill_id")).toString())) break;
                cursor.afterRow = next->value(QStringLiteral("at")).toLongLong();
            } else if (cursor.phase == 2) {
                next = db.queryFirst(QStringLiteral("SELECT p.id FROM main.sync_changes m CROSS JOIN main.payments p ON p.id = m.record_id "
                                                    "WHERE m.table_name = 'payments' AND m.business_id = ?1 AND p.business_id = ?1 "
                                                    "AND p.transaction_id IS NULL AND (?2 IS NULL OR m.record_id > ?2) "
                                                    "ORDER BY m.record_id LIMIT 1"),
                                     {*businessId, cursor.after.isEmpty() ? QVariant() : QVariant(cursor.after)});
                if (!next) {
                    cursor.phase = 3;
                    continue;
                }
                const QString id = next->value(QStringLiteral("id")).toString();
                if (!tryGroup(QStringLiteral("p:") + id)) break;
                cursor.after = id;
            } else {
                break;
            }
        }
    }
    if (taken.isEmpty()) {
        commit.end = cursor.first.isEmpty() && cursor.alone.isEmpty() && cursor.phase >= 3;
        return commit;
    }

    // What the movers of this commit moved of each record: the rest of the pending total is what
    // the cloud still lacks after it.
    QHash<QString, double> inCommit;
    for (Taken& t : taken) {
        for (const Move& m : t.mover.moves) inCommit[m.table + QLatin1Char('\n') + m.record] += m.moved;
        if (t.deletion) commit.deleted << std::move(*t.deletion);
        if (t.bill) commit.bills << std::move(*t.bill);
        commit.movers << std::move(t.mover);
    }
    QStringList sorted(records.begin(), records.end());
    sorted.sort();
    for (const QString& key : sorted) {
        const QString table = key.section(QLatin1Char('\n'), 0, 0);
        const QString id = key.section(QLatin1Char('\n'), 1);
        std::optional<DatabaseHelper::RowToPush> row = reader.record(table, id);
        if (!row) continue;
        const QString figure = table == kParties ? QStringLiteral("outstanding_balance")
                               : table == QLatin1String("items") ? QStringLiteral("current_stock")
                                                                 : QString();
        const double lacking = totals.pending.value(key) - inCommit.value(key);
        if (!figure.isEmpty() && lacking != 0) row->row.insert(figure, row->row.value(figure).toDouble() - lacking);
        commit.records.append({table, std::move(*row)});
    }
    return commit;
}

bool BillUnits::settleUnlessHeldOff(DatabaseHelper& helper, const QList<Settled>& settled)
{
    if (settled.isEmpty()) return true;
    SqliteConnection& db = helper.database();
    const BookkeepingCommits bookkeeping(db);
    SqliteTransaction tx(db, SqliteTransaction::IfFree{});
    if (!tx.begun()) return false;
    ensureTable(db);
    const auto dropNotes = [&](const QString& id) {
        db.execute(QStringLiteral("DELETE FROM main.sync_bill_effects WHERE bill_id = ?"), {id});
        db.execute(QStringLiteral("DELETE FROM main.sync_bill_moves WHERE bill_id = ?"), {id});
    };
    for (const Settled& s : settled) {
        const Mover& m = s.mover;
        if (m.payment) continue; // its change mark is cleared with the records'
        if (m.deleted)
            db.execute(QStringLiteral("DELETE FROM main.sync_deletions WHERE business_id = ? AND bill_id = ?"), {s.businessId, m.id});
        bool whole = false;
        if (m.unsynced && s.markSynced) {
            // A bill changes only while its business is open: one of another business (the retry's
            // push of a business named) has not changed since it was read.
            if (helper.getActiveBusinessId() == s.businessId)
                whole = helper.markAsSynced(m.id, s.attachmentUrl, s.readMark);
            else
                whole = db.execute(s.attachmentUrl ? QStringLiteral("UPDATE main.transactions SET is_synced = 1, attachment_url = ?3 "
                                                                    "WHERE id = ?1 AND business_id = ?2")
                                                   : QStringLiteral("UPDATE main.transactions SET is_synced = 1 WHERE id = ?1 AND business_id = ?2"),
                                   s.attachmentUrl ? QVariantList{m.id, s.businessId, *s.attachmentUrl} : QVariantList{m.id, s.businessId}) > 0;
        }
        else
            whole = !db.queryFirst(QStringLiteral("SELECT 1 FROM main.transactions WHERE id = ? AND business_id = ?"), {m.id, s.businessId});
        if (whole) {
            dropNotes(m.id);
            continue;
        }
        // Changed since it was read (or its attachment still to go up): the cloud holds what was
        // read of it, the rest stays noted.
        for (const Move& move : m.moves)
            db.execute(QStringLiteral("UPDATE main.sync_bill_moves SET moved = moved - ? WHERE bill_id = ? AND table_name = ? AND record_id = ?"),
                       {move.moved, m.id, move.table, move.record});
    }
    tx.commit();
    return true;
}

void BillUnits::noteSending(DatabaseHelper& helper, const QString& businessId, const QStringList& groups)
{
    SqliteConnection& db = helper.database();
    const BookkeepingCommits bookkeeping(db);
    const QString key = QStringLiteral("sending\n") + businessId;
    if (groups.isEmpty())
        db.execute(QStringLiteral("DELETE FROM main.sync_state WHERE key = ?"), {key});
    else
        db.execute(QStringLiteral("INSERT OR REPLACE INTO main.sync_state (key, value) VALUES (?, ?)"),
                   {key, groups.join(QLatin1Char('\n'))});
}

void BillUnits::noteWholeMoves(SqliteConnection& db)
{
    // The marker row (the bill itself, 0) goes last: a bill with it has all of its effect noted.
    const QString none = QStringLiteral("t.is_synced = 0 AND NOT EXISTS (SELECT 1 FROM main.sync_bill_moves n WHERE n.bill_id = t.id)");
    const QString upsert = QStringLiteral(" ON CONFLICT (bill_id, table_name, record_id) DO UPDATE SET moved = moved + excluded.moved");
    if (!db.queryFirst(QStringLiteral("SELECT 1 FROM main.transactions t WHERE ") + none + QStringLiteral(" LIMIT 1"))) return;
    // (Inside the caller's transaction when there is one.)
    std::optional<SqliteTransaction> tx;
    if (!db.inTransaction()) tx.emplace(db);
    db.execute(QStringLiteral("INSERT INTO main.sync_bill_moves (business_id, bill_id, table_name, record_id, moved) "
                              "SELECT t.business_id, t.id, 'parties', t.party_id, %1 FROM main.transactions t WHERE t.party_id IS NOT NULL AND ")
                       .arg(balanceOf(QStringLiteral("t"))) +
                   none + upsert);
    db.execute(QStringLiteral("INSERT INTO main.sync_bill_moves (business_id, bill_id, table_name, record_id, moved) "
                              "SELECT t.business_id, t.id, 'items', l.item_id, %1 * COALESCE(l.quantity, 0) FROM main.transactions t "
                              "CROSS JOIN main.transaction_items l ON l.transaction_id = t.id WHERE l.item_id IS NOT NULL AND ")
                       .arg(stockSign(QStringLiteral("t"))) +
                   none + upsert);
    db.execute(QStringLiteral("INSERT INTO main.sync_bill_moves (business_id, bill_id, table_name, record_id, moved) "
                              "SELECT t.business_id, t.id, 'parties', p.party_id, %1 FROM main.transactions t "
                              "CROSS JOIN main.payments p ON p.transaction_id = t.id WHERE p.party_id IS NOT NULL AND ")
                       .arg(paymentBalance(QStringLiteral("p"))) +
                   none + upsert);
    db.execute(QStringLiteral("INSERT INTO main.sync_bill_moves (business_id, bill_id, table_name, record_id, moved) "
                              "SELECT t.business_id, t.id, 'transactions', t.id, 0 FROM main.transactions t WHERE ") +
               none + upsert);
    if (tx) tx->commit();
}
const QStringList& DatabaseHelper::changeMarkedTables()
{
    static const QStringList tables = {QStringLiteral("categories"), QStringLiteral("items"), kParties,
                                       QStringLiteral("payments"), QStringLiteral("expenses")};
    return tables;
}

void DatabaseHelper::_keepChangeMarks(SqliteConnection& db)
{
    ensureChangeTable(db);
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS main.idx_sync_bill_effects_business "
                              "ON sync_bill_effects (business_id, table_name, record_id)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS main.idx_sync_bill_moves_record "
                              "ON sync_bill_moves (business_id, table_name, record_id)"));
    // The push finds the payments of each pending bill (what the bill moved) through this; without
    // it every pending bill read the whole payments table.
    try {
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS main.idx_payments_transaction ON payments (transaction_id)"));
    } catch (const AppException& e) {
        qWarning().noquote() << QStringLiteral("Could not create index idx_payments_transaction: ") + e.message();
    }
    ensureTable(db);
    // (A file of the previous version may hold pending bills with nothing noted. A file without
    // the bill tables, one a newer program left, holds no bill to note.)
    const QStringList billTables = {QStringLiteral("transactions"), QStringLiteral("transaction_items"), QStringLiteral("payments")};
    if (std::none_of(billTables.cbegin(), billTables.cend(), [&](const QString& t) { return db.tableColumns(t).isEmpty(); }))
        BillUnits::noteWholeMoves(db);
    // A file that lacks a table (one a newer program left) opens all the same, without that
    // table's trigger; the failure is logged.
    for (const auto& [name, statement] : changeTriggers()) {
        try {
            db.execute(statement);
        } catch (const AppException& e) {
            qWarning().noquote() << QStringLiteral("Could not create trigger %1: %2").arg(name, e.message());
        }
    }
}

void DatabaseHelper::_stopChangeMarks(SqliteConnection& db)
{
    for (const auto& [name, statement] : changeTriggers()) db.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(name));
}

void DatabaseHelper::_forgetChangeMarks(SqliteConnection& db)
{
    ensureChangeTable(db);
    db.execute(QStringLiteral("DELETE FROM main.sync_changes"));
    db.execute(QStringLiteral("DELETE FROM main.sync_bill_effects"));
    db.execute(QStringLiteral("DELETE FROM main.sync_bill_moves"));
    db.execute(QStringLiteral("DELETE FROM main.sync_state WHERE key = 'account'"));
}

void DatabaseHelper::_markEverythingChanged(SqliteConnection& db)
{
    ensureChangeTable(db);
    for (const QString& table : changeMarkedTables() + QStringList{kProfiles}) {
        if (db.tableColumns(table).isEmpty()) continue; // a file without the table (an upgrade that could not make it)
        db.execute(QStringLiteral("DELETE FROM main.sync_changes WHERE table_name = ?"), {table});
        db.execute(QStringLiteral("INSERT INTO main.sync_changes (table_name, record_id, business_id) "
                                  "SELECT ?, id, %2 FROM main.%1 ORDER BY rowid")
                       .arg(table, table == kProfiles ? QStringLiteral("id") : QStringLiteral("business_id")),
                   {table});
    }
}

QList<DatabaseHelper::RowToPush> DatabaseHelper::getRowsToPush(const QString& table, bool everyRow, const QVariant& after,
                                                               int limit, QVariant* next)
{
    QList<RowToPush> rows;
    *next = after;
    const QString& name = checkedTable(table);
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return rows;
    // A party carries its balance as the party list computes it, after its stored columns.
    const QString columns = name == kParties ? QStringLiteral("p.*, %1 AS outstanding_balance").arg(partyBalanceSql())
                                             : QStringLiteral("p.*");
    const bool first = !after.isValid();
    QVariantList args{name, *businessId};
    if (!first) args << after;
    args << limit;
    // Marked records are found through the marks' own key (table, id); every record through the
    // table's key, with its mark when it has one.
    const QString sql = everyRow
        ? QStringLiteral("SELECT %1, m.change AS sync_change FROM main.%2 p LEFT JOIN main.sync_changes m "
                         "ON m.table_name = ?1 AND m.record_id = p.id WHERE p.business_id = ?2 %3ORDER BY p.id LIMIT ?%4")
              .arg(columns, name, first ? QString() : QStringLiteral("AND p.id > ?3 "), first ? QStringLiteral("3") : QStringLiteral("4"))
        : QStringLiteral("SELECT %1, m.change AS sync_change FROM main.sync_changes m CROSS JOIN main.%2 p "
                         "ON p.id = m.record_id WHERE m.table_name = ?1 AND m.business_id = ?2 AND p.business_id = ?2 "
                         "%3ORDER BY m.record_id LIMIT ?%4")
              .arg(columns, name, first ? QString() : QStringLiteral("AND m.record_id > ?3 "),
                   first ? QStringLiteral("3") : QStringLiteral("4"));
    const QString changeKey = QStringLiteral("sync_change");
    SqliteConnection& db = database();
    const SqliteReadSnapshot snapshot(db);
    const QList<QVariantMap> page = db.query(sql, args);
    if (page.isEmpty()) return rows;
    const QSet<QString> held = name == QLatin1String("categories") || name == QLatin1String("expenses")
        ? QSet<QString>()
        : heldRecords(db, name, *businessId);
    for (QVariantMap row : page) {
        *next = row.value(QStringLiteral("id"));
        if (held.contains(next->toString())) continue;
        RowToPush out;
        out.change = row.take(changeKey).toLongLong();
        out.row = std::move(row);
        rows.append(std::move(out));
    }
    return rows;
}

int DatabaseHelper::clearChangeMarks(const QString& table, const QList<PushedRow>& rows)
{
    return *_clearChangeMarks(table, rows, true);
}

std::optional<int> DatabaseHelper::clearChangeMarksUnlessHeldOff(const QString& table, const QList<PushedRow>& rows)
{
    return _clearChangeMarks(table, rows, false);
}

std::optional<int> DatabaseHelper::_clearChangeMarks(const QString& table, const QList<PushedRow>& rows, bool waitForTurn)
{
    const QString& name = markedTable(table);
    int cleared = 0;
    if (rows.isEmpty()) return cleared;
    SqliteConnection& db = database();
    const BookkeepingCommits bookkeeping(db);
    SqliteTransaction tx = waitForTurn ? SqliteTransaction(db) : SqliteTransaction(db, SqliteTransaction::IfFree{});
    if (!tx.begun()) return std::nullopt;
    for (const PushedRow& row : rows) {
        if (row.change <= 0) continue;
        cleared += db.execute(QStringLiteral("DELETE FROM main.sync_changes WHERE table_name = ? AND record_id = ? AND change = ?"),
                              {name, row.id, row.change});
    }
    tx.commit();
    return cleared;
}

int DatabaseHelper::countChangeMarks(const QString& table)
{
    return database()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM main.sync_changes WHERE table_name = ? AND business_id = ?"),
                {markedTable(table), _activeIdOrNull()})
        .toInt();
}

namespace {

// Every bill goes up again, into a tree (another account's, or a cloud copy partly deleted) taken
// to hold none of them: nothing of what they moved is noted, so all of it counts. The flags are
// set with the trigger that notes a bill's writes set aside (in the transaction, so a failure
// restores it): a flag alone moves nothing.
void markBillsForAnotherTree(SqliteConnection& db)
{
    ensureChangeTable(db);
    const QString trigger = QStringLiteral("sync_moves_bill_update");
    const auto statement = std::find_if(changeTriggers().begin(), changeTriggers().end(),
                                        [&](const QPair<QString, QString>& t) { return t.first == trigger; });
    const bool present = db.scalar(QStringLiteral("SELECT COUNT(*) FROM temp.sqlite_master WHERE type = 'trigger' AND name = ?"),
                                   {trigger})
                             .toInt() > 0;
    db.execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(trigger));
    db.execute(QStringLiteral("UPDATE transactions SET is_synced = 0 WHERE is_synced <> ?"), {0});
    if (present) db.execute(statement->second);
    db.execute(QStringLiteral("DELETE FROM main.sync_bill_moves"));
    BillUnits::noteWholeMoves(db);
}

} // namespace

bool DatabaseHelper::takeSyncAccount(const QString& account)
{
    SqliteConnection& db = database();
    const QString key = QStringLiteral("account");
    const QVariant noted = db.scalar(QStringLiteral("SELECT value FROM main.sync_state WHERE key = ?"), {key});
    if (noted.isValid() && noted.toString() == account) return false;
    const bool another = noted.isValid() && !noted.isNull();
    SqliteTransaction tx(db);
    if (another) {
        markBillsForAnotherTree(db);
        _markEverythingChanged(db);
    }
    db.execute(QStringLiteral("INSERT OR REPLACE INTO main.sync_state (key, value) VALUES (?, ?)"), {key, account});
    tx.commit();
    if (another) _localWrite();
    return another;
}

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
    return groupByBill(db.query(QStringLiteral("SELECT business_id, bill_id, collection, record_id FROM sync_deletions "
                                               "WHERE business_id = ? ORDER BY rowid"),
                                {*businessId}));
}

QList<DatabaseHelper::DeletedBill> DatabaseHelper::getAllDeletedBills()
{
    SqliteConnection& db = database();
    return groupByBill(
        db.query(QStringLiteral("SELECT business_id, bill_id, collection, record_id FROM sync_deletions ORDER BY rowid")));
}

void DatabaseHelper::forgetDeletedBill(const QString& id)
{
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return;
    SqliteConnection& db = database();
    ensureTable(db);
    ensureChangeTable(db);
    // Its notes first: a bill still noted as deleted only goes again, harmlessly.
    db.execute(QStringLiteral("DELETE FROM main.sync_bill_effects WHERE bill_id = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM main.sync_bill_moves WHERE bill_id = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM sync_deletions WHERE business_id = ? AND bill_id = ?"), {*businessId, id});
}

QList<DatabaseHelper::UnsyncedBill> DatabaseHelper::getUnsyncedBills(const QVariant& after, int limit, QVariant* next)
{
    QList<UnsyncedBill> bills;
    *next = after;
    const std::optional<QString> businessId = getActiveBusinessId();
    if (!businessId) return bills;
    SqliteConnection& db = database();
    // Both statements walk the unsynced bills in id order through their own partial index
    // (idx_transactions_unsynced: business, id, only the rows with is_synced = 0, which the
    // literal 0 lets the planner use), from where the last slice ended, so a push with nothing to
    // send reads nothing. In id order, the documents of one slice lie side by side in the cloud's
    // index of paths.
    const bool first = !after.isValid();
    const QString from = first ? QString() : QStringLiteral("AND id > ? ");
    QVariantList args{*businessId};
    if (!first) args << after;
    args << limit;
    QHash<QString, qsizetype> position; // bill id -> index in bills
    for (QVariantMap& row : db.query(QStringLiteral("SELECT * FROM transactions "
                                                    "WHERE business_id = ? AND is_synced = 0 %1ORDER BY id LIMIT ?").arg(from),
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
             QStringLiteral("SELECT transaction_items.* FROM transactions "
                            "CROSS JOIN transaction_items ON transaction_items.transaction_id = transactions.id "
                            "WHERE transactions.business_id = ? AND transactions.is_synced = 0 %1"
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
    return *_markAllAsSynced(bills, true);
}

std::optional<QStringList> DatabaseHelper::markAllAsSyncedUnlessHeldOff(const QList<SyncedBill>& bills)
{
    return _markAllAsSynced(bills, false);
}

std::optional<QStringList> DatabaseHelper::_markAllAsSynced(const QList<SyncedBill>& bills, bool waitForTurn)
{
    QStringList marked;
    if (bills.isEmpty()) return marked;
    const BookkeepingCommits bookkeeping(database());
    SqliteTransaction tx = waitForTurn ? SqliteTransaction(database()) : SqliteTransaction(database(), SqliteTransaction::IfFree{});
    if (!tx.begun()) return std::nullopt;
    SqliteConnection& db = database();
    for (const SyncedBill& bill : bills) {
        if (!markAsSynced(bill.id, bill.attachmentUrl, bill.readMark)) continue;
        marked << bill.id;
        // What the bill moved is in the cloud now. (Whatever notes it since changed the bill too,
        // and a bill changed after the push read it is not marked.)
        db.execute(QStringLiteral("DELETE FROM main.sync_bill_effects WHERE bill_id = ?"), {bill.id});
        db.execute(QStringLiteral("DELETE FROM main.sync_bill_moves WHERE bill_id = ?"), {bill.id});
    }
    tx.commit();
    return marked;
}

int DatabaseHelper::markEveryBillUnsynced()
{
    SqliteConnection& db = database();
    SqliteTransaction tx(db);
    const QList<QVariantMap> rows = db.query(QStringLiteral("SELECT id FROM transactions WHERE is_synced <> ?"), {0});
    markBillsForAnotherTree(db);
    _markEverythingChanged(db);
    tx.commit();
    _localWrite();
    // A push running now must not mark them synced again from what it read before.
    for (const QVariantMap& row : rows) _billChanged(row.value(QStringLiteral("id")).toString());
    return int(rows.size());
}

QList<DatabaseHelper::PendingWork> DatabaseHelper::countPendingWork()
{
    SqliteConnection& db = database();
    ensureChangeTable(db);
    ensureTable(db);
    // A deleted bill counts once, with or without the payments noted beside it; a record without a
    // business (a category of none) counts under the empty id.
    const QList<QVariantMap> rows = db.query(QStringLiteral(
        "SELECT w.business_id AS business_id, o.account_id AS owner_id, SUM(w.n) AS pending FROM ("
        "SELECT COALESCE(business_id, '') AS business_id, COUNT(*) AS n FROM main.sync_changes GROUP BY 1 "
        "UNION ALL SELECT business_id, COUNT(DISTINCT bill_id) FROM main.sync_deletions GROUP BY 1 "
        "UNION ALL SELECT business_id, COUNT(*) FROM main.transactions WHERE is_synced = 0 GROUP BY 1"
        ") w LEFT JOIN main.business_owners o ON o.business_id = w.business_id "
        "GROUP BY w.business_id, o.account_id ORDER BY w.business_id"));
    QList<PendingWork> out;
    for (const QVariantMap& row : rows) {
        const int count = row.value(QStringLiteral("pending")).toInt();
        if (count > 0)
            out << PendingWork{row.value(QStringLiteral("business_id")).toString(),
                               row.value(QStringLiteral("owner_id")).toString(), count};
    }
    return out;
}

int DatabaseHelper::pendingWorkTotal()
{
    int total = 0;
    for (const PendingWork& work : countPendingWork()) total += work.count;
    return total;
}

void DatabaseHelper::forgetAllDeletedBills()
{
    SqliteConnection& db = database();
    ensureTable(db);
    db.execute(QStringLiteral("DELETE FROM main.sync_deletions"));
}

// --- The account of each business (business_owner.h) ---------------------------------------------

std::optional<QString> BusinessOwner::accountOfSignIn(const std::optional<QString>& currentUser, Preferences* preferences)
{
    if (!currentUser || currentUser->isEmpty()) return std::nullopt;
    const QVariant admin = preferences ? preferences->value(QStringLiteral("admin_id")) : QVariant();
    if (admin.isValid() && !admin.isNull() && !admin.toString().isEmpty()) return admin.toString();
    return currentUser;
}

void BusinessOwner::remember(SqliteConnection& db, const QVariant& businessId, const std::optional<QString>& account)
{
    if (businessId.isNull() || !account || account->isEmpty()) return;
    db.execute(QStringLiteral("INSERT OR IGNORE INTO main.business_owners (business_id, account_id) VALUES (?, ?)"),
               {businessId, *account});
}

void BusinessOwner::keep(SqliteConnection& db, Preferences* preferences)
{
    const QString table = QStringLiteral("business_owners");
    if (!db.tableColumns(table).isEmpty()) return;
    // A new file, or one of the previous version (see business_owner.h). Looked at again inside
    // the transaction: another connection may have opened the file meanwhile.
    SqliteTransaction tx(db);
    if (!db.tableColumns(table).isEmpty()) return;
    const QVariant noted = db.scalar(QStringLiteral("SELECT value FROM main.sync_state WHERE key = 'account'"));
    const QVariant admin = preferences ? preferences->value(QStringLiteral("admin_id")) : QVariant();
    const auto known = [](const QVariant& v) {
        return v.isValid() && !v.isNull() && !v.toString().isEmpty() ? QVariant(v.toString()) : QVariant();
    };
    ensureOwnersTable(db);
    if (!db.tableColumns(kProfiles).isEmpty()) { // a file without profiles: an upgrade that could not make them
        db.execute(QStringLiteral("INSERT INTO main.business_owners (business_id, account_id) "
                                  "SELECT id, COALESCE(?1, ?2, NULLIF(user_id, '')) FROM main.business_profile "
                                  "WHERE id IS NOT NULL AND COALESCE(?1, ?2, NULLIF(user_id, '')) IS NOT NULL"),
                   {known(noted), known(admin)});
        db.execute(QStringLiteral("DELETE FROM main.sync_changes WHERE table_name = ?"), {kProfiles});
        db.execute(QStringLiteral("INSERT INTO main.sync_changes (table_name, record_id, business_id) "
                                  "SELECT ?1, id, id FROM main.business_profile WHERE id IS NOT NULL ORDER BY rowid"),
                   {kProfiles});
    }
    tx.commit();
}

std::optional<QString> BusinessOwner::of(DatabaseHelper& store, const QString& businessId)
{
    const QVariant owner = store.database().scalar(
        QStringLiteral("SELECT account_id FROM main.business_owners WHERE business_id = ?"), {businessId});
    if (!owner.isValid() || owner.isNull()) return std::nullopt;
    return owner.toString();
}

std::optional<DatabaseHelper::RowToPush> BusinessOwner::profileToPush(DatabaseHelper& store, const QString& businessId)
{
    std::optional<QVariantMap> row = store.database().queryFirst(
        QStringLiteral("SELECT p.*, m.change AS sync_change FROM main.business_profile p LEFT JOIN main.sync_changes m "
                       "ON m.table_name = ? AND m.record_id = p.id WHERE p.id = ?"),
        {kProfiles, businessId});
    if (!row) return std::nullopt;
    DatabaseHelper::RowToPush out;
    out.change = row->take(QStringLiteral("sync_change")).toLongLong();
    out.row = std::move(*row);
    return out;
}
