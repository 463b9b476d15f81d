// Creating and opening the store file: the tables of version 42, the opening procedure around
// user_version, foreign keys after it, and what a failed or repeated open does.
#include <QFile>
#include <QThread>

#include "core/database/database_schema.h"
#include "store_fixture.h"

namespace {

// The columns of version 42 as the schema describes them, written out independently of the code.
const QList<QPair<QString, QString>> kTablesV42 = {
    {"parties", "id business_id party_type name whatsapp_number gstin outstanding_balance opening_balance mobile email "
                "address state credit_days"},
    {"items", "id business_id name barcode default_rate current_stock tax_rate_percent unit category category_id "
              "min_stock hsn_code last_purchase_rate"},
    {"transactions",
     "id business_id transaction_type party_id bill_number date total_amount tax_amount cgst sgst igst discount_amount "
     "discount_value discount_type currency_code exchange_rate pending_amount payment_status due_date attachment_path "
     "attachment_url is_synced eway_bill_no eway_bill_date ack_no ack_date irn carrier lr_no vehicle_no transport_name "
     "supply_type cases pkgs gross_weight net_weight ship_to_name ship_to_address ship_to_state returned_bill_id "
     "returned_bill_settled"},
    {"transaction_items", "id business_id transaction_id item_id quantity rate_applied discount_amount tax_rate_percent "
                          "taxable_paise tax_paise"},
    {"payments", "id business_id party_id transaction_id amount payment_type payment_mode date"},
    {"expenses", "id business_id description amount date category"},
    {"business_profile", "id name address phone email gstin industry logo_path signature_path state "
                         "default_credit_days is_gst_enabled account_name account_no ifsc bank_name upi_id "
                         "is_tax_inclusive terms_and_conditions branch user_id"},
    {"categories", "id business_id name parent_id icon_code"},
    {"audit_logs", "id action_type target_type target_id description timestamp user_id"},
};

// SQLite's file change counter (header bytes 24..27): it moves with every committed write.
quint32 changeCounter(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The first 100 bytes are SQLite's database header.
    const QByteArray header = f.read(100);
    // The four bytes are read as one big-endian 32-bit number, most significant byte first.
    return (quint32(quint8(header[24])) << 24) | (quint32(quint8(header[25])) << 16) |
           (quint32(quint8(header[26])) << 8) | quint32(quint8(header[27]));
}

} // namespace

using OpenTest = StoreTest;

// The nine tables must come first and in kTablesV42's order, with each table's columns in the
// order listed there.
TEST_F(OpenTest, NewFileGetsTheNineTablesAtVersion42WithForeignKeysOn)
{
    // This first call is what creates the file, at version 42.
    db->database();
    RawDb raw(path());
    EXPECT_EQ(raw.userVersion(), 42);
    QStringList expectedOrder;
    for (const auto& [table, columns] : kTablesV42) {
        expectedOrder << table;
        EXPECT_EQ(raw.columns(table).join(' '), columns) << table.toStdString();
    }
    QStringList created;
    // Ordering sqlite_master by rowid yields the tables in the order they were created.
    for (const QStringList& row : raw.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
        created << row.first();
    // After them, the push's own bookkeeping: change marks (with SQLite's sequence behind their
    // numbers), the account they are kept against, what each bill moved since its last push and by
    // how much, the bills deleted since the last push, and the account each business belongs to.
    expectedOrder << "sync_changes" << "sqlite_sequence" << "sync_state" << "sync_bill_effects" << "sync_bill_moves"
                  << "sync_deletions" << "business_owners";
    EXPECT_EQ(created, expectedOrder);
    // foreign_keys is a per-connection setting, so it is checked on the helper's own connection,
    // not on the raw one.
    EXPECT_EQ(db->database().scalar("PRAGMA foreign_keys").toInt(), 1);
}

TEST_F(OpenTest, ForeignKeysAreEnforcedAndBillsCascadeToLinesAndPayments)
{
    // A party, an item, a bill, one line and a payment linked to that bill, all in business 'b',
    // so the checks below have references to follow.
    SqliteConnection& c = db->database();
    c.execute("INSERT INTO parties (id, business_id, party_type, name) VALUES ('p1', 'b', 'customer', 'A')");
    c.execute("INSERT INTO items (id, business_id, name) VALUES ('i1', 'b', 'Soap')");
    c.execute("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, "
              "payment_status) VALUES ('t1', 'b', 'sale', 'p1', 'SA/1', '2026-01-01T10:00:00.000', 10, 'paid')");
    c.execute("INSERT INTO transaction_items (id, business_id, transaction_id, item_id, quantity, rate_applied) "
              "VALUES ('l1', 'b', 't1', 'i1', 1, 10)");
    c.execute("INSERT INTO payments (id, business_id, party_id, transaction_id, amount, payment_type, date) "
              "VALUES ('pay1', 'b', 'p1', 't1', 10, 'in', '2026-01-01T10:00:00.000')");

    try {
        // The item id refers to no row in items, so SQLite must refuse the line with a constraint
        // error.
        c.execute("INSERT INTO transaction_items (id, business_id, transaction_id, item_id, quantity, rate_applied) "
                  "VALUES ('l2', 'b', 't1', 'no-such-item', 1, 10)");
        FAIL() << "a line naming no item was stored";
    } catch (const AppException& e) {
        EXPECT_EQ(e.sqliteCode(), SQLITE_CONSTRAINT);
        EXPECT_TRUE(e.message().contains("FOREIGN KEY")) << e.message().toStdString();
    }

    // Deleting the bill is expected to remove its line and its linked payment along with it.
    c.execute("DELETE FROM transactions WHERE id = 't1'");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM transaction_items").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM payments").toInt(), 0);
}

TEST_F(OpenTest, FileAtVersion42OpensWithoutWritingAnything)
{
    // The file is created and then closed, so its header holds the counter as it stands at rest.
    db->database();
    db.reset();
    const quint32 before = changeCounter(path());
    QStringList schemaBefore;
    {
        RawDb raw(path());
        for (const QStringList& row : raw.rows("SELECT sql FROM sqlite_master ORDER BY name")) schemaBefore << row.first();
    }

    // The reopen goes through the whole opening procedure on a file that is already at version 42.
    reopen();
    EXPECT_EQ(db->database().scalar("PRAGMA foreign_keys").toInt(), 1) << "the on-open step still runs";
    db.reset();

    // An unchanged counter shows that opening a current file commits no write, not even an empty
    // one.
    EXPECT_EQ(changeCounter(path()), before) << "no transaction was committed on a current file";
    RawDb raw(path());
    QStringList schemaAfter;
    for (const QStringList& row : raw.rows("SELECT sql FROM sqlite_master ORDER BY name")) schemaAfter << row.first();
    EXPECT_EQ(schemaAfter, schemaBefore);
}

// A file stamped 43 holds a parties table with a column version 42 lacks, and one row.
TEST_F(OpenTest, FileOfANewerVersionKeepsItsTablesAndIsSetBackTo42)
{
    {
        RawDb raw(path());
        raw.exec("CREATE TABLE parties (id TEXT PRIMARY KEY, name TEXT, loyalty_points INTEGER)");
        raw.exec("INSERT INTO parties VALUES ('p1', 'Asha', 7)");
        raw.exec("PRAGMA user_version = 43");
    }
    db->database();
    db.reset();
    RawDb raw(path());
    EXPECT_EQ(raw.userVersion(), 42);
    // The unknown column and its value survive, and no table is created: items stays absent, and
    // only the version number drops back to 42.
    EXPECT_EQ(raw.columns("parties").join(' '), "id name loyalty_points");
    EXPECT_EQ(raw.value("SELECT loyalty_points FROM parties"), "7");
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'items'"), "0");
}

// The error text must come from the failed CREATE, and the file must stay at version 0 with only
// its own table.
TEST_F(OpenTest, FailedOpenLeavesNothingOpenAndTheNextCallTriesAgain)
{
    {
        // Version 0 but a table of the new schema already there: the create fails.
        RawDb raw(path());
        // A file still at version 0 but already holding items makes the schema's CREATE TABLE
        // items fail.
        raw.exec("CREATE TABLE items (id TEXT PRIMARY KEY)");
    }
    const QString error = errorOf([&] { db->database(); });
    EXPECT_TRUE(error.contains("already exists")) << error.toStdString();
    {
        RawDb raw(path());
        EXPECT_EQ(raw.userVersion(), 0);
        // One table means every table created before the failure was undone along with it.
        EXPECT_EQ(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "1") << "the create was rolled back";
        // With the clash removed, the same helper's next database() call must succeed instead of
        // reporting a stale failure.
        raw.exec("DROP TABLE items");
    }
    EXPECT_EQ(errorOf([&] { db->database(); }), "");
    EXPECT_EQ(db->database().userVersion(), 42);
}

TEST_F(OpenTest, TwoConnectionsOpeningANewFileTogetherCreateItOnce)
{
    QString errors[2];
    QThread* threads[2];
    for (int i = 0; i < 2; ++i) {
        // Each thread opens its own helper on the same path; `i` is captured by value, and the
        // arrays by reference.
        threads[i] = QThread::create([&, i] {
            DatabaseHelper helper(path());
            errors[i] = errorOf([&] { helper.database(); });
        });
    }
    for (QThread* t : threads) t->start();
    // Waits for each thread before deleting it, since a QThread must not be destroyed while it
    // runs.
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    RawDb raw(path());
    EXPECT_EQ(raw.userVersion(), 42);
    // Both threads succeeding, with a single set of tables, means neither one's creation collided
    // with the other's.
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "16"); // nine, the push's six, the owners
}

TEST(DatabaseLocation, TheProcessStoreLivesInTheDataFolder)
{
    // The test run must set XDG_DATA_HOME; the default store path must sit under it.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_TRUE(DatabaseHelper::defaultDatabasePath().startsWith(dataHome));
    EXPECT_TRUE(DatabaseHelper::defaultDatabasePath().endsWith("/databases/velmora.db"));
}
