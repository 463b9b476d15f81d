// Replacing the store with the account's cloud data, late restores, and the local wipe.
#include <QDir>
#include <QFile>
#include <QLocale>

#include "business_fixture.h"
#include "core/database/business_owner.h"
#include "generated/app_localizations_own.h"
#include "held_workers.h"
#include "test_env.h"
#include "core/services/attachment_service.h"

namespace {

// Two businesses as the cloud holds them, with fields of cloud documents the store has no
// column for.
DatabaseHelper::CloudData twoBusinesses()
{
    // Two businesses, b-A and b-B, each with records of its own, so a restore must keep every row
    // with its business.
    DatabaseHelper::CloudData d;
    // b-A carries its logo only as base64 data, which the restore writes to a logo file in the
    // store's folder; b-B has no GST flag of its own and instead names a logo file on another
    // device, which the restore must not keep.
    d.businesses = {
        {{"id", "b-A"}, {"name", "Alpha"}, {"address", "A Road"}, {"phone", "1"}, {"email", "a@x.in"}, {"gstin", ""},
         {"logo_data_base64", QString::fromLatin1(QByteArray("PNGDATA").toBase64())}, {"updated_at", "2026-01-01"}},
        {{"id", "b-B"}, {"name", "Beta"}, {"address", "B Road"}, {"phone", "2"}, {"email", "b@x.in"}, {"gstin", ""},
         {"is_gst_enabled", 0}, {"logo_path", "/home/someone-else/logo.png"}, {"created_at", "2026-01-01"}},
    };
    d.categories = {{{"id", "cat-1"}, {"name", "Soaps"}, {"business_id", "b-A"}, {"updated_at", "x"}}};
    // pb carries a stored balance of -40 that the restore keeps as given rather than working it
    // out from the bills.
    d.parties = {{{"id", "pa"}, {"name", "Asha"}, {"party_type", "customer"}, {"business_id", "b-A"}},
                 {{"id", "pb"}, {"name", "Bala"}, {"party_type", "supplier"}, {"business_id", "b-B"}, {"outstanding_balance", -40.0}}};
    // ia has only a name, so its unit, category, minimum stock and stock take the column defaults
    // "pcs/Uncategorized/5.0/0.0".
    d.items = {{{"id", "ia"}, {"name", "Soap"}, {"business_id", "b-A"}, {"loyalty_tier", "gold"}}};
    // ta has no business_id and says it is unsynced; its two lines name no id and come to 60 + 40
    // = 100, its total; its attachment path lies outside the app's attachment folder.
    d.transactions = {
        {{"id", "ta"}, {"transaction_type", "sale"}, {"party_id", "pa"}, {"bill_number", "AL/1"}, {"total_amount", 100.0},
         {"payment_status", "paid"}, {"is_synced", 0}, {"user_id", "uid-1"}, {"date", "2026-03-01T10:00:00.000"},
         {"attachment_path", "/elsewhere/bill.jpg"},
         {"items", QVariantList{QVariantMap{{"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 60.0}},
                                QVariantMap{{"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 40.0}}}}},
        {{"id", "tb"}, {"transaction_type", "purchase"}, {"party_id", "pb"}, {"bill_number", "BE/1"}, {"total_amount", 40.0},
         {"payment_status", "pending"}, {"business_id", "b-B"}},
    };
    d.payments = {{{"id", "ya"}, {"party_id", "pa"}, {"amount", 100.0}, {"payment_type", "in"}, {"date", "2026-03-01"},
                   {"business_id", "b-A"}, {"user_id", "uid-1"}}};
    // The expenses are the last list the restore writes, so removing the NOT NULL description
    // makes a restore fail after every earlier list was already copied.
    d.expenses = {{{"id", "ea"}, {"description", "Rent"}, {"amount", 900.0}, {"date", "2026-03-02"}, {"business_id", "b-B"}}};
    return d;
}

} // namespace

// Each test starts with a local sale and an audit entry in biz-1, so a restore has records, stock
// moves and change marks to replace.
class CloudTest : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // The sale moves soap's stock and cust's balance, which leaves change marks that
        // AFailedCopyLeavesTheStoreAndItsMarksAsTheyWere asserts exist before it starts.
        db->saveTransaction(bill("local", TransactionType::sale, "cust", 10), {line("ll", "local", "soap", 1, 10)});
        // A restore keeps the audit log (audit-1 is still there once the background copy ends),
        // while the wipe empties it.
        db->saveAuditLog({{"id", "audit-1"}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", "x"},
                          {"timestamp", "2026-03-01T10:00:00.000"}, {"user_id", "uid-1"}});
    }
    // The replace in either form: on this thread, or in the background and waited for.
    bool replace(bool inBackground, const DatabaseHelper::CloudData& data, const std::shared_ptr<RestoreTicket>& ticket = {})
    {
        // With a ticket, insertCloudData may discard the data and return false instead of
        // throwing; see ALateRestoreIsDiscardedOnlyWhenAbandonedAndWrittenSince.
        if (!inBackground) return db->insertCloudData(data, ticket);
        // The data is staged first and then copied into the store on a thread of
        // DatabaseHelper::replacePool(), the pool HeldWorkers holds in
        // WritesAreRefusedWhileTheCopyRunsOffTheUiThread.
        QFuture<bool> replaced = db->replaceWithCloudStageInBackground(db->stageCloudData(data), ticket);
        // Polls until the copy ends; a timeout is recorded as a failure, but result() is still
        // read.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return replaced.isFinished(); }));
        return replaced.result(); // throws the replace's failure
    }
    // Joins the snapshot, the ids of the profile, category, expense and audit tables and every
    // change mark into one string, so a single comparison catches a change to any of them, marks
    // included.
    QString everything()
    {
        return snapshot() + ids("business_profile").join(',') + ids("categories").join(',') + ids("expenses").join(',') +
               ids("audit_logs").join(',') +
               db->database().scalar("SELECT group_concat(table_name || ':' || record_id) FROM sync_changes").toString();
    }
    // Ids come back sorted so they can be compared with literal lists; the table name is put
    // straight into the SQL and is only ever a fixed name from these tests.
    QStringList ids(const QString& table)
    {
        QStringList out;
        for (const QVariantMap& r : db->database().query(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(table)))
            out << r.value("id").toString();
        return out;
    }
};

// The same on a new file and on one upgraded from version 12.
class CloudFileTest : public CloudTest, public ::testing::WithParamInterface<bool> {
protected:
    // Each TEST_P runs twice: on a new file (false) and on a file upgraded from version 12 (true).
    bool upgraded() const override { return GetParam(); }
};
INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(CloudFileTest);

TEST_F(CloudTest, ARestoreReplacesTheStoreExactly)
{
    // The wipe forgets the active business, so the restore must choose one: the last check expects
    // the first restored profile.
    db->clearAllData();
    // Written after the wipe, this entry must come through the restore, since the restore keeps
    // the local audit log.
    db->saveAuditLog({{"id", "audit-2"}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", "x"},
                      {"timestamp", "2026-03-01T10:00:00.000"}, {"user_id", "uid-1"}});
    DatabaseHelper::CloudData data = twoBusinesses();
    data.transactions[0].remove("business_id"); // takes the first restored business
    // A path inside the app's attachment folder is kept, unlike ta's path elsewhere, which is
    // stored as NULL.
    const QString keptAttachment = QDir(AttachmentService::attachmentFolder()).filePath("kept.jpg");
    data.transactions[1].insert("attachment_path", keptAttachment);

    ASSERT_TRUE(db->insertCloudData(data));

    EXPECT_EQ(ids("business_profile"), QStringList({"b-A", "b-B"}));
    EXPECT_EQ(ids("parties"), QStringList({"pa", "pb"}));
    EXPECT_EQ(ids("items"), QStringList({"ia"}));
    EXPECT_EQ(ids("transactions"), QStringList({"ta", "tb"}));
    EXPECT_EQ(ids("payments"), QStringList({"ya"}));
    EXPECT_EQ(ids("expenses"), QStringList({"ea"}));
    EXPECT_EQ(ids("categories"), QStringList({"cat-1"}));
    EXPECT_EQ(ids("audit_logs"), QStringList({"audit-2"}));

    SqliteConnection& c = db->database();
    // Neither cloud profile names a user_id, yet both are stored under uid-1.
    EXPECT_EQ(c.scalar("SELECT group_concat(user_id) FROM business_profile"), "uid-1,uid-1");
    // b-A gives no GST flag and gets 1 from the default; b-B's explicit 0 is kept.
    EXPECT_EQ(c.scalar("SELECT is_gst_enabled FROM business_profile WHERE id = 'b-A'").toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT is_gst_enabled FROM business_profile WHERE id = 'b-B'").toInt(), 0);
    const QString logo = c.scalar("SELECT logo_path FROM business_profile WHERE id = 'b-A'").toString();
    // The logo data is decoded and written to logo_<business id>.png in the store's folder, and
    // the profile points at that file.
    EXPECT_EQ(logo, QDir(folder()).filePath("logo_b-A.png"));
    QFile logoFile(logo);
    ASSERT_TRUE(logoFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(logoFile.readAll(), "PNGDATA");
    EXPECT_FALSE(c.scalar("SELECT logo_path FROM business_profile WHERE id = 'b-B'").isValid()) << "another device's path";

    EXPECT_EQ(c.scalar("SELECT unit || '/' || category || '/' || min_stock || '/' || current_stock FROM items"),
              "pcs/Uncategorized/5.0/0.0");
    EXPECT_DOUBLE_EQ(c.scalar("SELECT outstanding_balance FROM parties WHERE id = 'pb'").toDouble(), -40);
    // Both bills are stored as synced, ta included although its cloud copy said 0.
    EXPECT_EQ(c.scalar("SELECT group_concat(is_synced) FROM transactions").toString(), "1,1");
    EXPECT_EQ(c.scalar("SELECT business_id FROM transactions WHERE id = 'ta'"), "b-A");
    EXPECT_FALSE(c.scalar("SELECT attachment_path FROM transactions WHERE id = 'ta'").isValid());
    EXPECT_EQ(c.scalar("SELECT attachment_path FROM transactions WHERE id = 'tb'"), keptAttachment);
    // Ordered by rate, the 40 line comes first; both lines are ta's, each given an id of its own
    // and the bill's business.
    const auto lines = c.query("SELECT * FROM transaction_items ORDER BY rate_applied");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines.at(0).value("id"), lines.at(1).value("id"));
    EXPECT_EQ(lines.at(0).value("transaction_id"), "ta");
    EXPECT_EQ(lines.at(0).value("business_id"), "b-A");
    // Foreign key enforcement must be on once the restore has ended.
    EXPECT_EQ(c.scalar("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(db->getActiveBusinessId(), "b-A") << "no active id before: the first restored profile";
}

TEST_F(CloudTest, ARestoreThatFailsHalfWayLeavesTheStoreAsItWas)
{
    const QString before = snapshot() + ids("business_profile").join(',') + ids("audit_logs").join(',');
    // Two ways of failing: pass 0 breaks the second bill's line list, pass 1 breaks the last list,
    // so earlier lists were already written when it fails.
    for (int failure = 0; failure < 2; ++failure) {
        DatabaseHelper::CloudData data = twoBusinesses();
        if (failure == 0)
            data.transactions[1].insert("items", "not a list");
        else
            data.expenses[0].remove("description"); // NOT NULL, the last list
        // errorOf returns the message of what the call threw; empty would mean it did not throw.
        EXPECT_FALSE(errorOf([&] { db->insertCloudData(data); }).isEmpty());
        EXPECT_EQ(snapshot() + ids("business_profile").join(',') + ids("audit_logs").join(','), before);
        EXPECT_EQ(db->database().scalar("PRAGMA foreign_keys").toInt(), 1);
    }
}

// A record that fails inside the copy (the businesses are checked only there), after the tables
// were emptied: the store, its audit log and its change marks stay exactly as they were, the error
// names the record, and writes go on afterwards.
TEST_F(CloudTest, AFailedCopyLeavesTheStoreAndItsMarksAsTheyWere)
{
    // Marks must exist here, or losing them in the failed copy would go unseen.
    ASSERT_FALSE(db->database().scalar("SELECT COUNT(*) FROM sync_changes").toInt() == 0);
    ASSERT_EQ(BusinessOwner::of(*db, "biz-1"), "uid-1");
    for (const bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "in the background" : "on this thread");
        const QString before = everything();
        DatabaseHelper::CloudData data = twoBusinesses();
        // b-B without a name fails only while it is being copied, after the tables were emptied;
        // the error is prefixed with the business it names.
        data.businesses[1].remove("name");
        const QString error = errorOf([&] { replace(inBackground, data); });
        EXPECT_EQ(error, "business \"b-B\": NOT NULL constraint failed: business_profile.name");
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(BusinessOwner::of(*db, "biz-1"), "uid-1") << "the businesses' accounts were kept";
        // A write afterwards must succeed, so a failed copy must not leave the store refusing
        // writes; each pass uses its own item id.
        EXPECT_EQ(errorOf([&] { addItem("after-" + QString::number(inBackground), 1); }), "");
    }
}

// While the copy runs on its own thread (held here) the window turns and the store is as it was;
// every write of the store's connection is refused, the wipe and a second replace too, so nothing
// interleaves with the copy. Once it has committed the store is the cloud's copy and writes go on.
TEST_F(CloudTest, WritesAreRefusedWhileTheCopyRunsOffTheUiThread)
{
    const QString before = everything();
    // Holds the pool's threads, so the copy cannot finish until release() is called.
    HeldWorkers held(DatabaseHelper::replacePool());
    QFuture<bool> replaced = db->replaceWithCloudStageInBackground(db->stageCloudData(twoBusinesses()));
    // Lets time pass on this thread; a copy running here instead would be finished already.
    ASSERT_TRUE(TestEnv::beats(std::chrono::milliseconds(10), 5));
    EXPECT_FALSE(replaced.isFinished()) << "the copy ran on the UI thread";
    // Every kind of write is tried, the wipe and a second replace included; each must be refused
    // with kReplacingMessage.
    const QList<std::pair<const char*, std::function<void()>>> writes = {
        {"a new item", [&] { addItem("typed", 1); }},
        {"a bill", [&] { db->saveTransaction(bill("typed-bill", TransactionType::sale, "cust", 10), {line("tl", "typed-bill", "soap", 1, 10)}); }},
        {"an audit entry", [&] { db->saveAuditLog({{"id", "audit-x"}, {"action_type", "delete"}, {"target_type", "transaction"},
                                                   {"target_id", "x"}, {"timestamp", "2026-03-01T10:00:00.000"}, {"user_id", "uid-1"}}); }},
        {"the wipe", [&] { db->clearAllData(); }},
        {"another replace", [&] { db->insertCloudData(twoBusinesses()); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(write), DatabaseHelper::kReplacingMessage);
    }
    // The refusal is an AppException whose localized() turns an AppLocalizations into the message;
    // in Hindi it must match storeBeingReplaced.
    try {
        addItem("typed-2", 1);
        ADD_FAILURE() << "a write went ahead while the copy ran";
    } catch (const AppException& e) {
        ASSERT_TRUE(bool(e.localized())) << "the refusal says itself in the user's language";
        const AppLocalizations hindi = AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("hi")));
        EXPECT_EQ(e.localized()(hindi), AppLocalizationsOwn(hindi).storeBeingReplaced());
    }
    // Refused writes leave nothing behind, while reads still work during the copy.
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(db->getTransactionById("local").value_or(QVariantMap()).value("id"), "local") << "reads go on";

    // Once released, the copy commits: the store holds the cloud's bills, keeps audit-1, has no
    // change marks, and the next write is marked as usual.
    held.release();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return replaced.isFinished(); }));
    EXPECT_TRUE(replaced.result());
    EXPECT_EQ(ids("transactions"), QStringList({"ta", "tb"}));
    EXPECT_EQ(ids("audit_logs"), QStringList({"audit-1"}));
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM sync_changes").toInt(), 0);
    addItem("after", 1);
    EXPECT_EQ(db->database().scalar("SELECT group_concat(record_id) FROM sync_changes WHERE table_name = 'items'"), "after");
}

// Each restored row is stored as an INSERT naming only its present keys would store it: a missing
// key takes the column's default, a key holding null stays NULL, values take their column's kind,
// and keys that are no column are left out.
TEST_P(CloudFileTest, RowsKeepDefaultsNullsAndColumnKinds)
{
    DatabaseHelper::CloudData data = twoBusinesses();
    // tb is the second bill, of b-B.
    QVariantMap& bill = data.transactions[1];
    bill.insert("tax_amount", QVariant());  // null: stays NULL
    bill.insert("cases", 3);                // whole number in an INTEGER column
    bill.insert("total_amount", 40);        // whole number in a REAL column
    bill.insert("gross_weight", 12);        // whole number in a REAL column
    bill.insert("shipping_zone", "north");  // no such column
    // pa gets an explicit null credit_days, which stays NULL; pb has no key and gets the column's
    // integer default.
    data.parties[0].insert("credit_days", QVariant());
    ASSERT_TRUE(db->insertCloudData(data));

    SqliteConnection& c = db->database();
    const struct {
        const char* sql;
        QString expected;
    } cases[] = {
        // missing keys: the file's defaults
        {"SELECT currency_code || '/' || exchange_rate || '/' || discount_type FROM transactions WHERE id = 'tb'", "INR/1.0/flat"},
        {"SELECT typeof(pending_amount) || ' ' || pending_amount FROM transactions WHERE id = 'tb'", "real 0.0"},
        {"SELECT payment_mode FROM payments WHERE id = 'ya'", "Cash"},
        {"SELECT industry FROM business_profile WHERE id = 'b-A'", "Other"},
        {"SELECT typeof(credit_days) FROM parties WHERE id = 'pb'", "integer"},
        // explicit nulls
        {"SELECT typeof(tax_amount) FROM transactions WHERE id = 'tb'", "null"},
        {"SELECT typeof(credit_days) FROM parties WHERE id = 'pa'", "null"},
        // kinds by column
        {"SELECT typeof(cases) || ' ' || cases FROM transactions WHERE id = 'tb'", "integer 3"},
        {"SELECT typeof(total_amount) || ' ' || total_amount FROM transactions WHERE id = 'tb'", "real 40.0"},
        {"SELECT typeof(gross_weight) || ' ' || gross_weight FROM transactions WHERE id = 'tb'", "real 12.0"},
        {"SELECT typeof(quantity) FROM transaction_items WHERE transaction_id = 'ta' LIMIT 1", "real"},
    };
    // Each query gives one text value, so kind and value are checked together, for example "real
    // 40.0" for a whole 40 put in a REAL column.
    for (const auto& k : cases) EXPECT_EQ(c.scalar(k.sql).toString(), k.expected) << k.sql;
    // An unknown key does not add a column to the table.
    EXPECT_FALSE(c.tableColumns("transactions").contains("shipping_zone"));
}

// A restore stages its data in a file beside the store and removes it when it ends, however it
// ends; a stage file left by a process that ended in mid-restore goes with the next restore once
// it is an hour old (one still being written is newer).
TEST_F(CloudTest, StageFilesDoNotOutliveTheirRestore)
{
    const auto stageFiles = [&] { return QDir(folder()).entryList({"*.stage"}, QDir::Files); };
    // Writes a stage file and backdates its modification time by ageSeconds, standing in for one
    // left by an ended process.
    const auto makeStage = [&](const QString& name, int ageSeconds) {
        QFile f(QDir(folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left over");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // Two hours old, so past the hour: the next restore removes it.
    makeStage("restore-Abandn.stage", 2 * 3600);
    // One minute old, so taken as still being written: it must survive.
    makeStage("restore-Recent.stage", 60);

    // A failing restore still removes the old stage file and its own; only the recent one stays.
    DatabaseHelper::CloudData bad = twoBusinesses();
    bad.expenses[0].remove("description");
    EXPECT_EQ(errorOf([&] { db->insertCloudData(bad); }), "expense \"ea\": NOT NULL constraint failed: expenses.description");
    EXPECT_EQ(stageFiles(), QStringList{"restore-Recent.stage"});
    // A successful restore likewise removes its own stage file and leaves the recent one.
    ASSERT_TRUE(db->insertCloudData(twoBusinesses()));
    EXPECT_EQ(stageFiles(), QStringList{"restore-Recent.stage"});
}

TEST_F(CloudTest, ALogoIsWrittenOnlyUnderAPlainBusinessId)
{
    DatabaseHelper::CloudData data = twoBusinesses();
    // An id with path segments must not place a logo outside the store's folder under either name
    // form.
    data.businesses[0].insert("id", "../../escape");
    // Data that is not base64 writes no logo; with b-B's foreign path also dropped, both profiles
    // end with a NULL logo_path.
    data.businesses[1].insert("logo_data_base64", "%%% not base64 %%%");
    ASSERT_TRUE(db->insertCloudData(data));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("../../escape.png")));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("logo_../../escape.png")));
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM business_profile WHERE logo_path IS NULL").toInt(), 2);
    // saveBase64Image refuses a file name that leaves the folder and returns no path.
    EXPECT_FALSE(db->saveBase64Image(QString::fromLatin1(QByteArray("x").toBase64()), "../outside.png").has_value());
}

TEST_F(CloudTest, ALateRestoreIsDiscardedOnlyWhenAbandonedAndWrittenSince)
{
    struct Case {
        const char* name;
        bool abandon;
        bool writeMeanwhile;
        bool applied;
    };
    // A late restore is applied unless it was both abandoned and preceded by a local write since
    // beginRestore.
    const Case cases[] = {
        {"still awaited", false, true, true},
        {"abandoned, nothing written", true, false, true},
        {"abandoned after a local write", true, true, false},
    };
    for (const bool inBackground : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(inBackground ? "in the background" : "on this thread");
        // Each case starts from a wiped store with only biz-1, made active.
        db->clearAllData();
        db->saveBusinessProfile({{"id", "biz-1"}, {"name", "x"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}});
        db->setActiveBusinessId("biz-1");
        // The ticket is taken before the local write, so that write counts as made while the
        // restore was awaited.
        const auto ticket = db->beginRestore();
        if (c.writeMeanwhile) addItem("typed-meanwhile", 3);
        if (c.abandon) ticket->abandon();
        // Taken after the write, so a discarded restore must leave the typed item in place.
        const QString before = snapshot();
        // A discarded restore returns false, without throwing, in both the direct and the
        // background form.
        EXPECT_EQ(replace(inBackground, twoBusinesses(), ticket), c.applied);
        if (c.applied)
            EXPECT_EQ(ids("items"), QStringList({"ia"}));
        else
            EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(CloudTest, TheWipeEmptiesEveryTableAndThenForgetsTheActiveBusiness)
{
    db->clearAllData();
    for (const char* table : {"parties", "items", "transactions", "transaction_items", "payments", "expenses",
                              "business_profile", "categories", "audit_logs"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
    // The active business key is removed from the preferences, not just emptied.
    EXPECT_FALSE(prefs.contains("active_business_id"));
    EXPECT_FALSE(db->getActiveBusinessId().has_value());
    EXPECT_EQ(db->database().scalar("PRAGMA foreign_keys").toInt(), 1);
}

TEST_F(CloudTest, AFailedWipeKeepsEverythingAndTheActiveBusiness)
{
    const QString before = snapshot() + ids("audit_logs").join(',');
    // A temporary trigger makes deleting audit entries abort, so the wipe fails part-way through.
    db->database().execute("CREATE TEMP TRIGGER keep_audit BEFORE DELETE ON audit_logs BEGIN SELECT RAISE(ABORT, 'audit is kept'); END");
    // The trigger's RAISE message is the error the wipe throws.
    EXPECT_EQ(errorOf([&] { db->clearAllData(); }), "audit is kept");
    EXPECT_EQ(snapshot() + ids("audit_logs").join(','), before);
    // The active business is forgotten only after every table was emptied, so a failed wipe keeps
    // it.
    EXPECT_EQ(prefs.getString("active_business_id"), "biz-1");
    EXPECT_EQ(db->getActiveBusinessId(), "biz-1");
    EXPECT_EQ(db->database().scalar("PRAGMA foreign_keys").toInt(), 1);
}

// A bill's lines carry what each charged, and every return against the bill is credited by it: a
// restore takes them only as the store writes them (whole paise, none below 0 nor past the limit,
// adding up to the bill's total and tax), else it is refused whole, saying so in the user's
// language, and the store stays as it was. A bill of 200 + 18 % = 236 on one line (two below).
TEST_F(CloudTest, ALineWhoseFiguresCannotBeItsBillsFailsTheRestoreWhole)
{
    // One line of 200 at 18 %: 20000 paise taxable and 3600 paise of tax, that is 200 + 36 = 236,
    // the bill's total at 657.
    const auto figures = [](const QVariant& taxable, const QVariant& tax) {
        return QVariantMap{{"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 200.0}, {"tax_rate_percent", 18.0},
                           {"taxable_paise", taxable}, {"tax_paise", tax}};
    };
    struct Case {
        const char* name;
        QVariantList lines;
        bool restored;
    };
    // Whole-number doubles and lines with no paise are accepted; the rest are refused.
    const Case cases[] = {
        {"as the store wrote them", {figures(qint64(20000), qint64(3600))}, true},
        {"as the cloud's numbers carry them", {figures(20000.0, 3600.0)}, true},
        {"none kept (an older copy)", {QVariantMap{{"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 200.0}}}, true},
        {"900000 paise of tax on a 236 bill", {figures(qint64(20000), qint64(900000))}, false},
        {"negative paise", {figures(qint64(-16400), qint64(40000))}, false},
        {"5e18 paise", {figures(5e18, qint64(3600))}, false},
        {"two lines past 64 bits together",
         {figures(qint64(5000000000000000000), qint64(3600)), figures(qint64(5000000000000000000), qint64(-3600))}, false},
        {"a fraction of a paisa", {figures(19999.5, 3600.5)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabaseHelper::CloudData data = twoBusinesses();
        data.transactions[0].insert("total_amount", 236.0);
        data.transactions[0].insert("tax_amount", 36.0);
        data.transactions[0].insert("items", c.lines);
        // Taken per case, since a restored case replaces the store that later cases start from.
        const QString before = everything();
        const QString error = errorOf([&] { db->insertCloudData(data); });
        if (c.restored) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM transaction_items WHERE transaction_id = 'ta'").toInt(),
                      c.lines.size());
            continue;
        }
        EXPECT_EQ(error, "The cloud's copy of bill AL/1 does not add up: its items do not come to its total of ₹236.00. "
                         "Nothing was restored.");
        EXPECT_EQ(everything(), before) << "nothing half-restored";
        // Runs the refused restore again to check its AppException: the Hindi message must still
        // name the bill, its total and the word for bill.
        try {
            db->insertCloudData(data);
        } catch (const AppException& e) {
            ASSERT_TRUE(e.localized());
            const QString hindi = e.localized()(AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("hi"))));
            EXPECT_TRUE(hindi.contains("AL/1") && hindi.contains("₹236.00") && hindi.contains("बिल")) << hindi.toStdString();
        }
    }
}
