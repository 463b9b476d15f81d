/*
 * Holds every table of the store as one ordered list of column declarations and table constraints,
 * and derives from it the CREATE TABLE text, the ordered column names, a column membership test
 * and each column's declared type. The list is built once on first use and then only read, and the
 * caches in columns() and hasColumn() are filled once from it. A column's name is taken as the
 * text before its declaration's first space and its type as the word after it, so every
 * declaration must begin "name TYPE".
 */
#include "database_schema.h"

#include <QHash>
#include <QSet>

namespace {

// One table as its CREATE TABLE statement lists it: the column declarations first, then the table
// constraints, all joined into one parenthesised list.
struct TableDef {
    QString name;
    QStringList columnDefs; // "name TYPE ...", in order
    QStringList constraints; // table constraints after the columns
};

// A function-local static, so the list is built once on the first call and the reference stays
// valid for the program's life; find() hands out pointers into it. The order puts each table after
// the tables its foreign keys name: parties and items before transactions, and transactions before
// transaction_items and payments.
const QList<TableDef>& definitions()
{
    static const QList<TableDef> defs = {
        {"parties",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "party_type TEXT NOT NULL", "name TEXT NOT NULL",
          "whatsapp_number TEXT", "gstin TEXT", "outstanding_balance REAL DEFAULT 0.0",
          "opening_balance REAL DEFAULT 0.0", "mobile TEXT", "email TEXT", "address TEXT", "state TEXT",
          "credit_days INTEGER DEFAULT 0"},
         {}},
        {"items",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "name TEXT NOT NULL", "barcode TEXT",
          "default_rate REAL DEFAULT 0.0", "current_stock REAL DEFAULT 0.0", "tax_rate_percent REAL DEFAULT 0.0",
          "unit TEXT DEFAULT 'pcs'", "category TEXT DEFAULT 'Uncategorized'", "category_id TEXT",
          "min_stock REAL DEFAULT 5.0", "hsn_code TEXT", "last_purchase_rate REAL DEFAULT 0.0"},
         {}},
        {"transactions",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "transaction_type TEXT NOT NULL",
          "party_id TEXT NOT NULL", "bill_number TEXT NOT NULL", "date TEXT NOT NULL", "total_amount REAL NOT NULL",
          "tax_amount REAL DEFAULT 0.0", "cgst REAL DEFAULT 0.0", "sgst REAL DEFAULT 0.0", "igst REAL DEFAULT 0.0",
          "discount_amount REAL DEFAULT 0.0", "discount_value REAL DEFAULT 0.0", "discount_type TEXT DEFAULT 'flat'",
          "currency_code TEXT DEFAULT 'INR'", "exchange_rate REAL DEFAULT 1.0", "pending_amount REAL DEFAULT 0.0",
          "payment_status TEXT NOT NULL", "due_date TEXT", "attachment_path TEXT", "attachment_url TEXT",
          "is_synced INTEGER DEFAULT 0", "eway_bill_no TEXT", "eway_bill_date TEXT", "ack_no TEXT", "ack_date TEXT",
          "irn TEXT", "carrier TEXT", "lr_no TEXT", "vehicle_no TEXT", "transport_name TEXT", "supply_type TEXT",
          "cases INTEGER", "pkgs INTEGER", "gross_weight REAL", "net_weight REAL", "ship_to_name TEXT",
          "ship_to_address TEXT", "ship_to_state TEXT", "returned_bill_id TEXT", "returned_bill_settled REAL DEFAULT 0.0"},
         {"FOREIGN KEY (party_id) REFERENCES parties (id)"}},
        {"transaction_items",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "transaction_id TEXT NOT NULL", "item_id TEXT NOT NULL",
          "quantity REAL NOT NULL", "rate_applied REAL NOT NULL", "discount_amount REAL DEFAULT 0.0",
          "tax_rate_percent REAL", "taxable_paise INTEGER", "tax_paise INTEGER"},
         {"FOREIGN KEY (transaction_id) REFERENCES transactions (id) ON DELETE CASCADE",
          "FOREIGN KEY (item_id) REFERENCES items (id)"}},
        {"payments",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "party_id TEXT NOT NULL", "transaction_id TEXT",
          "amount REAL NOT NULL", "payment_type TEXT NOT NULL", "payment_mode TEXT DEFAULT 'Cash'",
          "date TEXT NOT NULL"},
         {"FOREIGN KEY (party_id) REFERENCES parties (id)",
          "FOREIGN KEY (transaction_id) REFERENCES transactions (id) ON DELETE CASCADE"}},
        {"expenses",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "description TEXT NOT NULL", "amount REAL NOT NULL",
          "date TEXT NOT NULL", "category TEXT"},
         {}},
        {"business_profile",
         {"id TEXT PRIMARY KEY", "name TEXT NOT NULL", "address TEXT NOT NULL", "phone TEXT NOT NULL",
          "email TEXT NOT NULL", "gstin TEXT NOT NULL", "industry TEXT DEFAULT 'Other'", "logo_path TEXT",
          "signature_path TEXT", "state TEXT", "default_credit_days INTEGER DEFAULT 0",
          "is_gst_enabled INTEGER DEFAULT 1", "account_name TEXT", "account_no TEXT", "ifsc TEXT", "bank_name TEXT",
          "upi_id TEXT", "is_tax_inclusive INTEGER DEFAULT 0", "terms_and_conditions TEXT", "branch TEXT",
          "user_id TEXT"},
         {}},
        {"categories",
         {"id TEXT PRIMARY KEY", "business_id TEXT NOT NULL", "name TEXT NOT NULL", "parent_id TEXT",
          "icon_code INTEGER"},
         {"FOREIGN KEY (parent_id) REFERENCES categories (id) ON DELETE CASCADE"}},
        {"audit_logs",
         {"id TEXT PRIMARY KEY", "action_type TEXT NOT NULL", "target_type TEXT NOT NULL", "target_id TEXT NOT NULL",
          "description TEXT", "timestamp TEXT NOT NULL", "user_id TEXT NOT NULL"},
         {}},
    };
    return defs;
}

// A linear scan of the nine entries with an exact, case-sensitive name match; it returns a pointer
// into the static list, or nullptr for a name the schema lacks.
const TableDef* find(const QString& table)
{
    for (const TableDef& def : definitions())
        if (def.name == table) return &def;
    return nullptr;
}

} // namespace

const QStringList& DatabaseSchema::tables()
{
    // Built once from definitions(), so the names keep the definition order.
    static const QStringList names = [] {
        QStringList out;
        for (const TableDef& def : definitions()) out << def.name;
        return out;
    }();
    return names;
}

QString DatabaseSchema::createStatement(const QString& table)
{
    const TableDef* def = find(table);
    // An unknown table gives an empty string, not a statement, so a caller must check before
    // running it.
    if (!def) return {};
    // The constraints follow the columns, as SQLite's syntax requires. For categories this gives
    // "CREATE TABLE categories (id TEXT PRIMARY KEY, ..., icon_code INTEGER, FOREIGN KEY
    // (parent_id) REFERENCES categories (id) ON DELETE CASCADE)".
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, (def->columnDefs + def->constraints).join(", "));
}

const QStringList& DatabaseSchema::columns(const QString& table)
{
    static const QHash<QString, QStringList> byTable = [] {
        QHash<QString, QStringList> out;
        for (const TableDef& def : definitions()) {
            QStringList names;
            // The name is the first space-separated word, so "unit TEXT DEFAULT 'pcs'" gives
            // "unit".
            for (const QString& columnDef : def.columnDefs) names << columnDef.section(' ', 0, 0);
            out.insert(def.name, names);
        }
        return out;
    }();
    // A static empty list, so an unknown table still gets a reference that outlives the call.
    static const QStringList none;
    auto it = byTable.constFind(table);
    return it == byTable.constEnd() ? none : *it;
}

bool DatabaseSchema::hasColumn(const QString& table, const QString& column)
{
    // Asked for every key of every row written, so a set rather than a scan of the list.
    static const QHash<QString, QSet<QString>> byTable = [] {
        QHash<QString, QSet<QString>> out;
        // Built from tables() and columns(), so its sets always hold the same names as those
        // lists.
        for (const QString& name : tables()) {
            const QStringList& list = columns(name);
            out.insert(name, QSet<QString>(list.begin(), list.end()));
        }
        return out;
    }();
    auto it = byTable.constFind(table);
    // False both for an unknown table and for a column the table lacks.
    return it != byTable.constEnd() && it->contains(column);
}

QString DatabaseSchema::columnType(const QString& table, const QString& column)
{
    const TableDef* def = find(table);
    if (!def) return {};
    for (const QString& columnDef : def->columnDefs)
        if (columnDef.section(' ', 0, 0) == column) return columnDef.section(' ', 1, 1);
    return {};
}
