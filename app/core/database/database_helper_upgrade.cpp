// DatabaseHelper: the upgrade of files written by older versions (user_version 1 to 41) to the
// tables of version 42. It runs inside the exclusive opening transaction, before foreign keys are
// switched on, as a fixed sequence of steps, each run when the old version is below its number.
//
// Invariants:
//   (1) Every ADD COLUMN is guarded per column: it is skipped when the file already has the
//       column and made when it is missing, so a file that already holds some columns of a step
//       still ends with all of them, and no upgrade fails for ever on a duplicate column.
//   (2) Steps marked "caught" log their failure and let the next step run; every other failure
//       ends the upgrade with SQLite's error and the whole open rolls back.
//   (3) Columns added here are appended with only their type and default (no NOT NULL, no
//       foreign key), so an upgraded file differs from a new one in order and constraints.
#include <QDebug>

#include "core/utils/app_exception.h"
#include "database_helper.h"
#include "database_schema.h"

namespace {

class Upgrade {
public:
    explicit Upgrade(SqliteConnection& db) : _db(db) {}

    bool hasColumn(const QString& table, const QString& column) { return _db.tableColumns(table).contains(column); }

    // Adds the column when the table lacks it; true when it was added. Table and column names are
    // the fixed texts of the steps below.
    bool addColumn(const QString& table, const QString& column, const QString& definition)
    {
        if (hasColumn(table, column)) return false;
        _db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, definition));
        return true;
    }

    void execute(const QString& sql, const QVariantList& args = {}) { _db.execute(sql, args); }
    SqliteConnection& db() { return _db; }

    // A caught step: its first failure ends it, is logged after `failure`, and the upgrade goes on.
    template <class Step>
    void caught(const QString& success, const QString& failure, Step&& step)
    {
        try {
            if (step() && !success.isEmpty()) qDebug().noquote() << success;
        } catch (const AppException& e) {
            qDebug().noquote() << failure + e.message();
        }
    }

private:
    SqliteConnection& _db;
};

} // namespace

void DatabaseHelper::_onUpgrade(SqliteConnection& db, int oldVersion, int)
{
    Upgrade u(db);
    const auto below = [oldVersion](int step) { return oldVersion < step; };
    const QString items = QStringLiteral("items"), parties = QStringLiteral("parties"),
                  transactions = QStringLiteral("transactions"), lines = QStringLiteral("transaction_items"),
                  payments = QStringLiteral("payments"), expenses = QStringLiteral("expenses"),
                  profile = QStringLiteral("business_profile"), categories = QStringLiteral("categories");

    if (below(2)) u.addColumn(items, "unit", "TEXT DEFAULT 'pcs'");
    if (below(3)) {
        u.execute("CREATE TABLE payments (id TEXT PRIMARY KEY, party_id TEXT NOT NULL, amount REAL NOT NULL, "
                  "payment_type TEXT NOT NULL, date TEXT NOT NULL, FOREIGN KEY (party_id) REFERENCES parties (id))");
        u.execute("CREATE TABLE expenses (id TEXT PRIMARY KEY, description TEXT NOT NULL, amount REAL NOT NULL, "
                  "date TEXT NOT NULL)");
    }
    if (below(4)) u.addColumn(payments, "payment_mode", "TEXT DEFAULT 'Cash'");
    if (below(5))
        for (const char* column : {"mobile", "email", "address", "state"}) u.addColumn(parties, column, "TEXT");
    if (below(6)) {
        u.addColumn(transactions, "discount_amount", "REAL DEFAULT 0.0");
        u.addColumn(lines, "discount_amount", "REAL DEFAULT 0.0");
    }
    if (below(7))
        u.execute("CREATE TABLE business_profile (id TEXT PRIMARY KEY, name TEXT NOT NULL, address TEXT NOT NULL, "
                  "phone TEXT NOT NULL, email TEXT NOT NULL, gstin TEXT NOT NULL, industry TEXT DEFAULT 'Other')");
    if (below(8)) {
        u.addColumn(profile, "industry", "TEXT DEFAULT 'Other'");
        u.addColumn(items, "category", "TEXT DEFAULT 'Uncategorized'");
        u.execute("CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT NOT NULL, icon_code INTEGER)");
    }
    if (below(9)) u.addColumn(categories, "parent_id", "TEXT");
    if (below(10)) u.addColumn(profile, "logo_path", "TEXT");
    if (below(11)) u.addColumn(items, "category_id", "TEXT");
    if (below(13)) {
        // Stamp every existing row with the first profile's id (no ordering, as the file returns
        // it), or "default_business" when there is none.
        const QVariant first = u.db().scalar("SELECT id FROM business_profile");
        const QString businessId = first.isValid() && !first.isNull() ? first.toString() : QStringLiteral("default_business");
        for (const QString& table : {parties, items, transactions, lines, payments, expenses, categories}) {
            u.caught({}, QStringLiteral("Failed to upgrade table %1: ").arg(table), [&] {
                u.addColumn(table, "business_id", "TEXT");
                u.execute(QStringLiteral("UPDATE %1 SET business_id = ?").arg(table), {businessId});
                return false;
            });
        }
    }
    if (below(14)) {
        u.addColumn(profile, "default_credit_days", "INTEGER DEFAULT 0");
        u.addColumn(transactions, "due_date", "TEXT");
    }
    if (below(15)) u.addColumn(parties, "credit_days", "INTEGER DEFAULT 0");
    if (below(17)) {
        // Files this old may lack the two columns that step 17 writes and the sync reads; without
        // them the step below would fail the upgrade on every open.
        u.addColumn(transactions, "discount_value", "REAL DEFAULT 0.0");
        u.addColumn(transactions, "is_synced", "INTEGER DEFAULT 0");
        u.addColumn(transactions, "discount_type", "TEXT DEFAULT 'flat'");
        u.execute("UPDATE transactions SET discount_value = discount_amount WHERE discount_type = 'flat'");
    }
    if (below(26))
        u.caught("Migration V26: Added opening_balance to parties", "Migration V26 Failed: ",
                 [&] { return u.addColumn(parties, "opening_balance", "REAL DEFAULT 0.0"); });
    if (below(18)) u.addColumn(items, "min_stock", "REAL DEFAULT 5.0");
    if (below(19)) {
        u.addColumn(transactions, "currency_code", "TEXT DEFAULT 'INR'");
        u.addColumn(transactions, "exchange_rate", "REAL DEFAULT 1.0");
        u.execute(DatabaseSchema::createStatement("audit_logs").replace("CREATE TABLE", "CREATE TABLE IF NOT EXISTS"));
    }
    if (below(20))
        u.caught({}, "User ID column might already exist: ", [&] { return u.addColumn(profile, "user_id", "TEXT"); });
    if (below(21)) {
        u.caught("Added missing pending_amount column to transactions", "Failed to add pending_amount: ",
                 [&] { return u.addColumn(transactions, "pending_amount", "REAL DEFAULT 0.0"); });
        try {
            u.addColumn(profile, "user_id", "TEXT");
        } catch (const AppException&) {
            // This half of the step ignores every error without output.
        }
    }
    if (below(22)) {
        if (const std::optional<QString> user = currentUserId())
            u.execute("UPDATE business_profile SET user_id = ? WHERE user_id IS NULL", {*user});
    }
    if (below(23))
        u.caught("Added missing category column to expenses", "Failed to add category column: ",
                 [&] { return u.addColumn(expenses, "category", "TEXT"); });
    if (below(24))
        u.caught("Added gstin to parties and barcode to items for B2B sync", "Failed to add B2B columns: ", [&] {
            const bool a = u.addColumn(parties, "gstin", "TEXT");
            const bool b = u.addColumn(items, "barcode", "TEXT");
            return a || b;
        });
    if (below(25)) {
        u.caught("Migration V25: Added missing min_stock to items", "Failed Migration V25: ",
                 [&] { return u.addColumn(items, "min_stock", "REAL DEFAULT 5.0"); });
        u.caught("Migration V25: Added missing category to items", "Failed Migration V25: ",
                 [&] { return u.addColumn(items, "category", "TEXT DEFAULT 'Uncategorized'"); });
    }
    if (below(27))
        u.caught("Migration V27: Added hsn_code and signature_path", "Migration V27 Failed: ", [&] {
            const bool a = u.addColumn(items, "hsn_code", "TEXT");
            const bool b = u.addColumn(profile, "signature_path", "TEXT");
            return a || b;
        });
    if (below(28))
        u.caught("Migration V28: Added state to business_profile", "Migration V28 Failed: ",
                 [&] { return u.addColumn(profile, "state", "TEXT"); });
    if (below(30))
        u.caught("Migration V30: Added transaction_id to payments", "Migration V30 Failed: ",
                 [&] { return u.addColumn(payments, "transaction_id", "TEXT"); });
    if (below(31))
        u.caught("Migration V31: Added is_gst_enabled to business_profile", "Migration V31 Failed: ",
                 [&] { return u.addColumn(profile, "is_gst_enabled", "INTEGER DEFAULT 1"); });
    if (below(32))
        u.caught("Migration V32: Added GST columns to transactions", "Migration V32 Failed: ", [&] {
            bool added = false;
            for (const char* column : {"tax_amount", "cgst", "sgst", "igst"})
                added = u.addColumn(transactions, column, "REAL DEFAULT 0.0") || added;
            return added;
        });
    if (below(33))
        u.caught("Migration V33: Added bank profile and purchase tracking columns", "Migration V33 Failed: ", [&] {
            bool added = false;
            for (const char* column : {"account_name", "account_no", "ifsc", "bank_name", "upi_id"})
                added = u.addColumn(profile, column, "TEXT") || added;
            return u.addColumn(items, "last_purchase_rate", "REAL DEFAULT 0.0") || added;
        });
    if (below(34))
        u.caught("Migration V34: Added is_tax_inclusive to business_profile", "Migration V34 Failed: ",
                 [&] { return u.addColumn(profile, "is_tax_inclusive", "INTEGER DEFAULT 0"); });
    if (below(35))
        u.caught("Migration V35: Added attachment_path to transactions", "Migration V35 Failed: ",
                 [&] { return u.addColumn(transactions, "attachment_path", "TEXT"); });
    if (below(36))
        u.caught("Migration V36: Added attachment_url to transactions", "Migration V36 Failed: ",
                 [&] { return u.addColumn(transactions, "attachment_url", "TEXT"); });
    if (below(37))
        u.caught("Migration V37: Added compliance and despatch columns to transactions", "Migration V37 Failed: ", [&] {
            static const QList<QPair<const char*, const char*>> despatch = {
                {"eway_bill_no", "TEXT"}, {"eway_bill_date", "TEXT"}, {"ack_no", "TEXT"},
                {"ack_date", "TEXT"},     {"irn", "TEXT"},            {"carrier", "TEXT"},
                {"lr_no", "TEXT"},        {"vehicle_no", "TEXT"},     {"transport_name", "TEXT"},
                {"supply_type", "TEXT"},  {"cases", "INTEGER"},       {"pkgs", "INTEGER"},
                {"gross_weight", "REAL"}, {"net_weight", "REAL"},     {"ship_to_name", "TEXT"},
                {"ship_to_address", "TEXT"}, {"ship_to_state", "TEXT"}};
            bool added = false;
            for (const auto& [column, type] : despatch) added = u.addColumn(transactions, column, type) || added;
            return added;
        });
    // Files at version 38 were written without terms_and_conditions, yet step 38 alone would
    // skip them; the guarded addition runs for them too, and changes nothing where it exists.
    if (below(39))
        u.caught("Migration V38: Added terms_and_conditions to business_profile", "Migration V38 Failed: ",
                 [&] { return u.addColumn(profile, "terms_and_conditions", "TEXT"); });
    if (below(39))
        u.caught("Migration V39: Added branch to business_profile", "Migration V39 Failed: ",
                 [&] { return u.addColumn(profile, "branch", "TEXT"); });
    // A one-step return names the bill it returns and what it took off that bill's pending
    // amount, so deleting the return can give it back. Returns saved before have neither.
    if (below(40))
        u.caught("Migration V40: Added returned_bill_id and returned_bill_settled to transactions",
                 "Migration V40 Failed: ", [&] {
                     const bool a = u.addColumn(transactions, "returned_bill_id", "TEXT");
                     const bool b = u.addColumn(transactions, "returned_bill_settled", "REAL DEFAULT 0.0");
                     return a || b;
                 });
    // Records carry change marks, so a push sends only what changed. The records of an older file
    // were never marked: every one is marked, so the first push sends them all once.
    if (below(41)) _markEverythingChanged(db);
    // Each bill line keeps what it charged: the GST rate it was billed at, its taxable value after
    // its share of the bill's discount and its tax, in paise. Lines written before have none; for
    // them alone the item's rate of the day stands in (BilledLines).
    if (below(42))
        u.caught("Migration V42: Added the billed rate, taxable value and tax to bill lines", "Migration V42 Failed: ", [&] {
            const bool a = u.addColumn(lines, "tax_rate_percent", "REAL");
            const bool b = u.addColumn(lines, "taxable_paise", "INTEGER");
            const bool c = u.addColumn(lines, "tax_paise", "INTEGER");
            return a || b || c;
        });
}
