// Files as older versions of the program left them, built by the tests themselves: the columns
// each table had at each schema version (as the program's history added them, appended at the
// end), a few rows, and options for files that already carry some later columns or lack a table.
#pragma once

#include <QSet>
#include <QStringList>

#include "store_fixture.h"

namespace Legacy {

// One column in a table's history, kept by build() when its `since` is no later than the requested
// version: "credit_days INTEGER DEFAULT 0" with since 15 appears in a version 15 file but not in a
// version 14 one.
struct Column {
    const char* table;
    const char* definition;
    int since; // the first schema version whose files have it
};

// Tables are created in the order they first appear here, and each table's columns in list order,
// because build() appends definitions as it walks this list; a version 2 file thus gets parties,
// items, transactions and transaction_items only, since payments starts at 3.
inline const QList<Column>& history()
{
    // The list is built once, on the first call, and every later call returns the same object.
    static const QList<Column> columns = {
        {"parties", "id TEXT PRIMARY KEY", 1}, {"parties", "party_type TEXT NOT NULL", 1},
        {"parties", "name TEXT NOT NULL", 1}, {"parties", "whatsapp_number TEXT", 1},
        {"parties", "outstanding_balance REAL DEFAULT 0.0", 1}, {"parties", "mobile TEXT", 5},
        {"parties", "email TEXT", 5}, {"parties", "address TEXT", 5}, {"parties", "state TEXT", 5},
        {"parties", "business_id TEXT", 13}, {"parties", "credit_days INTEGER DEFAULT 0", 15},
        {"parties", "gstin TEXT", 24}, {"parties", "opening_balance REAL DEFAULT 0.0", 26},

        {"items", "id TEXT PRIMARY KEY", 1}, {"items", "name TEXT NOT NULL", 1},
        {"items", "default_rate REAL DEFAULT 0.0", 1}, {"items", "current_stock REAL DEFAULT 0.0", 1},
        {"items", "tax_rate_percent REAL DEFAULT 0.0", 1}, {"items", "unit TEXT DEFAULT 'pcs'", 2},
        {"items", "category TEXT DEFAULT 'Uncategorized'", 8}, {"items", "category_id TEXT", 11},
        {"items", "business_id TEXT", 13}, {"items", "min_stock REAL DEFAULT 5.0", 18},
        {"items", "barcode TEXT", 24}, {"items", "hsn_code TEXT", 27},
        {"items", "last_purchase_rate REAL DEFAULT 0.0", 33},

        {"transactions", "id TEXT PRIMARY KEY", 1}, {"transactions", "transaction_type TEXT NOT NULL", 1},
        {"transactions", "party_id TEXT NOT NULL", 1}, {"transactions", "bill_number TEXT NOT NULL", 1},
        {"transactions", "date TEXT NOT NULL", 1}, {"transactions", "total_amount REAL NOT NULL", 1},
        {"transactions", "payment_status TEXT NOT NULL", 1},
        {"transactions", "discount_amount REAL DEFAULT 0.0", 6}, {"transactions", "business_id TEXT", 13},
        {"transactions", "due_date TEXT", 14}, {"transactions", "discount_value REAL DEFAULT 0.0", 17},
        {"transactions", "is_synced INTEGER DEFAULT 0", 17}, {"transactions", "discount_type TEXT DEFAULT 'flat'", 17},
        {"transactions", "currency_code TEXT DEFAULT 'INR'", 19}, {"transactions", "exchange_rate REAL DEFAULT 1.0", 19},
        {"transactions", "pending_amount REAL DEFAULT 0.0", 21}, {"transactions", "tax_amount REAL DEFAULT 0.0", 32},
        {"transactions", "cgst REAL DEFAULT 0.0", 32}, {"transactions", "sgst REAL DEFAULT 0.0", 32},
        {"transactions", "igst REAL DEFAULT 0.0", 32}, {"transactions", "attachment_path TEXT", 35},
        {"transactions", "attachment_url TEXT", 36}, {"transactions", "eway_bill_no TEXT", 37},
        {"transactions", "eway_bill_date TEXT", 37}, {"transactions", "ack_no TEXT", 37},
        {"transactions", "ack_date TEXT", 37}, {"transactions", "irn TEXT", 37}, {"transactions", "carrier TEXT", 37},
        {"transactions", "lr_no TEXT", 37}, {"transactions", "vehicle_no TEXT", 37},
        {"transactions", "transport_name TEXT", 37}, {"transactions", "supply_type TEXT", 37},
        {"transactions", "cases INTEGER", 37}, {"transactions", "pkgs INTEGER", 37},
        {"transactions", "gross_weight REAL", 37}, {"transactions", "net_weight REAL", 37},
        {"transactions", "ship_to_name TEXT", 37}, {"transactions", "ship_to_address TEXT", 37},
        {"transactions", "ship_to_state TEXT", 37},
        {"transactions", "returned_bill_id TEXT", 40}, {"transactions", "returned_bill_settled REAL DEFAULT 0.0", 40},

        {"transaction_items", "id TEXT PRIMARY KEY", 1}, {"transaction_items", "transaction_id TEXT NOT NULL", 1},
        {"transaction_items", "item_id TEXT NOT NULL", 1}, {"transaction_items", "quantity REAL NOT NULL", 1},
        {"transaction_items", "rate_applied REAL NOT NULL", 1},
        {"transaction_items", "discount_amount REAL DEFAULT 0.0", 6}, {"transaction_items", "business_id TEXT", 13},
        {"transaction_items", "tax_rate_percent REAL", 42}, {"transaction_items", "taxable_paise INTEGER", 42},
        {"transaction_items", "tax_paise INTEGER", 42},

        {"payments", "id TEXT PRIMARY KEY", 3}, {"payments", "party_id TEXT NOT NULL", 3},
        {"payments", "amount REAL NOT NULL", 3}, {"payments", "payment_type TEXT NOT NULL", 3},
        {"payments", "date TEXT NOT NULL", 3}, {"payments", "payment_mode TEXT DEFAULT 'Cash'", 4},
        {"payments", "business_id TEXT", 13}, {"payments", "transaction_id TEXT", 30},

        {"expenses", "id TEXT PRIMARY KEY", 3}, {"expenses", "description TEXT NOT NULL", 3},
        {"expenses", "amount REAL NOT NULL", 3}, {"expenses", "date TEXT NOT NULL", 3},
        {"expenses", "business_id TEXT", 13}, {"expenses", "category TEXT", 23},

        {"business_profile", "id TEXT PRIMARY KEY", 7}, {"business_profile", "name TEXT NOT NULL", 7},
        {"business_profile", "address TEXT NOT NULL", 7}, {"business_profile", "phone TEXT NOT NULL", 7},
        {"business_profile", "email TEXT NOT NULL", 7}, {"business_profile", "gstin TEXT NOT NULL", 7},
        {"business_profile", "industry TEXT DEFAULT 'Other'", 7}, {"business_profile", "logo_path TEXT", 10},
        {"business_profile", "default_credit_days INTEGER DEFAULT 0", 14}, {"business_profile", "user_id TEXT", 20},
        {"business_profile", "signature_path TEXT", 27}, {"business_profile", "state TEXT", 28},
        {"business_profile", "is_gst_enabled INTEGER DEFAULT 1", 31}, {"business_profile", "account_name TEXT", 33},
        {"business_profile", "account_no TEXT", 33}, {"business_profile", "ifsc TEXT", 33},
        {"business_profile", "bank_name TEXT", 33}, {"business_profile", "upi_id TEXT", 33},
        {"business_profile", "is_tax_inclusive INTEGER DEFAULT 0", 34},
        {"business_profile", "terms_and_conditions TEXT", 39}, {"business_profile", "branch TEXT", 39},

        {"categories", "id TEXT PRIMARY KEY", 8}, {"categories", "name TEXT NOT NULL", 8},
        {"categories", "icon_code INTEGER", 8}, {"categories", "parent_id TEXT", 9},
        {"categories", "business_id TEXT", 13},

        {"audit_logs", "id TEXT PRIMARY KEY", 19}, {"audit_logs", "action_type TEXT NOT NULL", 19},
        {"audit_logs", "target_type TEXT NOT NULL", 19}, {"audit_logs", "target_id TEXT NOT NULL", 19},
        {"audit_logs", "description TEXT", 19}, {"audit_logs", "timestamp TEXT NOT NULL", 19},
        {"audit_logs", "user_id TEXT NOT NULL", 19},
    };
    // The reference points at the static list, which lives until the program ends, so callers may
    // keep it.
    return columns;
}

// Defaults describe a plain file: no extra columns, every table its version had, and one business
// profile.
struct Options {
    // The first word names the table and the rest is appended as a column definition after that
    // table's history columns, e.g. "transactions tax_amount REAL DEFAULT 0.0"; a table not
    // created at the chosen version never receives it.
    QStringList extraColumns; // "table column TYPE ...", columns a later step would add
    // Whole tables to leave out; build() neither creates them nor writes their rows.
    QStringList withoutTables;
    int profiles = 1;         // business profiles written (files from version 7 on)

    // The profile count set and every other option left at its default.
    static Options withProfiles(int n)
    {
        Options o;
        o.profiles = n;
        return o;
    }
    // One table dropped and every other option left at its default.
    static Options without(const QString& table)
    {
        Options o;
        o.withoutTables << table;
        return o;
    }
};

// Writes a file at the given version with one party, item, bill with a line, and (where the
// tables exist) a payment, an expense, a category and the business profiles.
inline void build(const QString& path, int version, const Options& options = {})
{
    RawDb raw(path);
    // Keeps the first-seen order of tables, which the QHash below does not, so that CREATE
    // statements run in history order.
    QStringList tables;
    QHash<QString, QStringList> defs;
    for (const Column& c : history()) {
        // Skips columns added after `version` and every column of an excluded table, so an
        // excluded table never enters `tables`.
        if (c.since > version || options.withoutTables.contains(c.table)) continue;
        if (!tables.contains(c.table)) tables << c.table;
        defs[c.table] << c.definition;
    }
    // section(' ', 0, 0) is the first word and section(' ', 1) everything after the first space:
    // "parties gstin TEXT" adds "gstin TEXT" to parties.
    for (const QString& extra : options.extraColumns) defs[extra.section(' ', 0, 0)] << extra.section(' ', 1);
    // Only tables in `tables` are created, each with its definitions joined by commas.
    for (const QString& table : tables) raw.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs[table].join(", ")));

    // Matches a column by the first word of each definition, so an extra column counts as present
    // just like a history column.
    const auto has = [&](const QString& table, const QString& column) {
        for (const QString& d : defs.value(table))
            if (d.section(' ', 0, 0) == column) return true;
        return false;
    };
    // Does nothing for a table the file lacks, so callers can write every row regardless of
    // version; `columns` and `values` are copies and may be extended here.
    const auto insert = [&](const QString& table, QStringList columns, QStringList values) {
        if (!tables.contains(table)) return;
        // From version 13 on, or when an extra column supplies it, every row is tagged with
        // business 'biz-old'.
        if (has(table, "business_id")) {
            columns << "business_id";
            values << "'biz-old'";
        }
        // Values are SQL literals, already quoted by the caller, and are pasted in as they are.
        raw.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), values.join(", ")));
    };
    insert("parties", {"id", "party_type", "name", "outstanding_balance"}, {"'old-party'", "'customer'", "'Asha'", "100"});
    insert("items", {"id", "name", "current_stock"}, {"'old-item'", "'Soap'", "10"});
    // Only columns present since version 1, so this bill fits a file of any version.
    QStringList billColumns = {"id", "transaction_type", "party_id", "bill_number", "date", "total_amount", "payment_status"};
    QStringList billValues = {"'old-bill'", "'sale'", "'old-party'", "'SA/2526/1'", "'2025-05-01T10:00:00.000'", "250", "'pending'"};
    // The discount exists from version 6 on; below that the bill carries no discount at all.
    if (has("transactions", "discount_amount")) {
        billColumns << "discount_amount";
        billValues << "20";
    }
    insert("transactions", billColumns, billValues);
    // The line is 2 × 135 = 270, which less the bill's discount of 20 gives its total of 250;
    // files before version 6 keep the total of 250 with no discount column.
    insert("transaction_items", {"id", "transaction_id", "item_id", "quantity", "rate_applied"},
           {"'old-line'", "'old-bill'", "'old-item'", "2", "135"});
    // Payments, expenses and categories are skipped by insert() in files older than the versions
    // that added their tables (3, 3 and 8).
    insert("payments", {"id", "party_id", "amount", "payment_type", "date"},
           {"'old-pay'", "'old-party'", "50", "'in'", "'2025-05-02T10:00:00.000'"});
    insert("expenses", {"id", "description", "amount", "date"}, {"'old-exp'", "'Rent'", "900", "'2025-05-03T10:00:00.000'"});
    insert("categories", {"id", "name"}, {"'old-cat'", "'Soaps'"});
    // Writes profiles shop-1 to shop-n only when the file has a business_profile table (version 7
    // on, not excluded); zero profiles writes none.
    for (int i = 1; i <= options.profiles && tables.contains("business_profile"); ++i)
        raw.exec(QStringLiteral("INSERT INTO business_profile (id, name, address, phone, email, gstin) "
                                "VALUES ('shop-%1', 'Shop %1', 'Main Road', '99', 'a@b.in', '')")
                     .arg(i));
    // The version is written last, after the tables and rows are in place.
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace Legacy
