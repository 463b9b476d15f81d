// Upgrading files of older schema versions to version 42.
#include <QRegularExpression>

#include "core/database/business_owner.h"
#include "legacy_files.h"

namespace {

// name -> "type|default" of every column of a table.
QMap<QString, QString> columnShapes(RawDb& raw, const QString& table)
{
    QMap<QString, QString> out;
    for (const QStringList& row : raw.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        out.insert(row.at(1), row.at(2) + "|" + row.at(4));
    return out;
}

const QStringList kTables = {"parties", "items", "transactions", "transaction_items", "payments",
                             "expenses", "business_profile", "categories", "audit_logs"};

} // namespace

class UpgradeTest : public StoreTest {
protected:
    // The column names, types and defaults of a file made new by the program.
    QMap<QString, QMap<QString, QString>> newFileShapes()
    {
        const QString fresh = folder() + "/fresh.db";
        DatabaseHelper(fresh).database();
        RawDb raw(fresh);
        QMap<QString, QMap<QString, QString>> out;
        for (const QString& table : kTables) out.insert(table, columnShapes(raw, table));
        return out;
    }

    void expectUpgradedToTheNewShape(int version)
    {
        const auto expected = newFileShapes();
        RawDb raw(path());
        EXPECT_EQ(raw.userVersion(), 42) << "from version " << version;
        for (const QString& table : kTables)
            EXPECT_EQ(columnShapes(raw, table), expected.value(table)) << table.toStdString() << " from version " << version;
    }
};

class UpgradeFromVersion : public UpgradeTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpgradeFromVersion, EndsWithEveryColumnOfVersion42AndKeepsTheRows)
{
    const int version = GetParam();
    Legacy::build(path(), version);
    ASSERT_EQ(errorOf([&] { db->database(); }), "");
    db.reset();
    expectUpgradedToTheNewShape(version);

    RawDb raw(path());
    EXPECT_EQ(raw.value("SELECT name FROM parties WHERE id = 'old-party'"), "Asha");
    EXPECT_EQ(raw.value("SELECT total_amount FROM transactions WHERE id = 'old-bill'"), "250.0");
    EXPECT_EQ(raw.value("SELECT quantity FROM transaction_items WHERE id = 'old-line'"), "2.0");
    EXPECT_EQ(raw.value("SELECT current_stock FROM items WHERE id = 'old-item'"), "10.0");
    EXPECT_EQ(raw.value("SELECT COUNT(*) FROM transactions WHERE business_id IS NULL"), "0");
    // Defaults of added columns reach the old rows.
    EXPECT_EQ(raw.value("SELECT unit || '/' || min_stock || '/' || category FROM items"), "pcs/5.0/Uncategorized");
    EXPECT_EQ(raw.value("SELECT currency_code || '/' || exchange_rate || '/' || is_synced FROM transactions"), "INR/1.0/0");
    if (version < 17) {
        // The step before 17 adds discount_value, and 17 copies the flat discount into it.
        EXPECT_EQ(raw.value("SELECT discount_value FROM transactions"), version >= 6 ? "20.0" : "0.0");
    }
}

INSTANTIATE_TEST_SUITE_P(OldVersions, UpgradeFromVersion,
                         ::testing::Values(1, 2, 5, 6, 7, 8, 12, 13, 16, 17, 19, 20, 21, 25, 26, 29, 30, 31, 32, 36,
                                           37, 38, 39, 40, 41));

TEST_F(UpgradeTest, Version38GainsOnlyTermsBranchTheReturnedBillAndWhatLinesCharged)
{
    Legacy::build(path(), 38);
    RawDb before(path());
    QMap<QString, QMap<QString, QString>> shapesBefore;
    for (const QString& table : kTables) shapesBefore.insert(table, columnShapes(before, table));
    db->database();
    db.reset();
    RawDb after(path());
    for (const QString& table : kTables) {
        auto shape = columnShapes(after, table);
        if (table == "business_profile") {
            EXPECT_EQ(shape.take("terms_and_conditions"), "TEXT|");
            EXPECT_EQ(shape.take("branch"), "TEXT|");
        }
        if (table == "transactions") {
            EXPECT_EQ(shape.take("returned_bill_id"), "TEXT|");
            EXPECT_EQ(shape.take("returned_bill_settled"), "REAL|0.0");
        }
        if (table == "transaction_items") {
            EXPECT_EQ(shape.take("tax_rate_percent"), "REAL|");
            EXPECT_EQ(shape.take("taxable_paise"), "INTEGER|");
            EXPECT_EQ(shape.take("tax_paise"), "INTEGER|");
        }
        EXPECT_EQ(shape, shapesBefore.value(table)) << table.toStdString();
    }
}

TEST_F(UpgradeTest, Version12StampsEveryRowWithTheFirstProfileOrTheDefaultBusiness)
{
    const QStringList stamped = {"parties", "items", "transactions", "transaction_items", "payments", "expenses", "categories"};
    for (int profiles : {2, 0}) {
        SCOPED_TRACE(profiles);
        QFile::remove(path());
        Legacy::build(path(), 12, Legacy::Options::withProfiles(profiles));
        RawDb raw(path());
        const QString first = profiles ? raw.value("SELECT id FROM business_profile") : QString("default_business");
        reopen();
        db->database();
        db.reset();
        for (const QString& table : stamped)
            EXPECT_EQ(raw.value(QStringLiteral("SELECT group_concat(DISTINCT business_id) FROM %1").arg(table)), first)
                << table.toStdString();
    }
}

TEST_F(UpgradeTest, ColumnsAlreadyPresentAreSkippedAndTheRestOfTheirStepIsStillAdded)
{
    struct Case {
        int version;
        QStringList extra;
    };
    const QList<Case> cases = {
        {20, {"transactions pending_amount REAL DEFAULT 0.0"}},          // step 21 finds it; user_id still added
        {31, {"transactions tax_amount REAL DEFAULT 0.0"}},              // step 32 must still add cgst, sgst, igst
        {32, {"business_profile ifsc TEXT"}},                             // step 33 must still add bank_name, upi_id...
        {36, {"transactions eway_bill_no TEXT", "transactions ship_to_state TEXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QFile::remove(path());
        Legacy::Options options;
        options.extraColumns = c.extra;
        Legacy::build(path(), c.version, options);
        reopen();
        ASSERT_EQ(errorOf([&] { db->database(); }), "");
        db.reset();
        expectUpgradedToTheNewShape(c.version);
    }
}

TEST_F(UpgradeTest, Version21TakesTheSignedInUserAsOwnerOfUnownedProfiles)
{
    for (const std::optional<QString>& user : {std::optional<QString>(), std::optional<QString>("uid-7")}) {
        QFile::remove(path());
        Legacy::build(path(), 21, Legacy::Options::withProfiles(2));
        account.userId = user;
        reopen();
        db->database();
        db.reset();
        RawDb raw(path());
        EXPECT_EQ(raw.value("SELECT group_concat(DISTINCT IFNULL(user_id, 'null')) FROM business_profile"),
                  user.value_or("null"));
    }
}

TEST_F(UpgradeTest, AFailingStepRollsTheWholeUpgradeBackAndRaisesSQLitesMessage)
{
    // A version-5 file without its bill lines table: step 6 cannot add discount_amount to it.
    Legacy::build(path(), 5, Legacy::Options::without("transaction_items"));
    const QStringList partiesBefore = RawDb(path()).columns("transactions");

    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString error = errorOf([&] { db->database(); });
        EXPECT_EQ(error, "no such table: transaction_items");
        RawDb raw(path());
        EXPECT_EQ(raw.userVersion(), 5);
        EXPECT_EQ(raw.columns("transactions"), partiesBefore) << "step 6's first half was rolled back";
        EXPECT_EQ(raw.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'business_profile'"), "0");
    }
}

TEST_F(UpgradeTest, ACaughtStepLogsItsFailureAndTheUpgradeGoesOn)
{
    // Without a payments table, step 30 (caught) fails; the file still reaches version 42.
    Legacy::build(path(), 29, Legacy::Options::without("payments"));
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    const QString error = errorOf([&] { db->database(); });
    qInstallMessageHandler(previous);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(messages.contains("Migration V30 Failed: no such table: payments")) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.contains("Migration V39: Added branch to business_profile"));
    EXPECT_EQ(RawDb(path()).userVersion(), 42);
}

// Bill lines of the previous version keep nothing of what they charged: they are upgraded with
// none, and a return against such a bill is valued from the bill as stored, with the items' rates
// of the day standing in for the rates billed. The returns still add up to the bill's total.
TEST_F(UpgradeTest, LinesOfThePreviousVersionAreUpgradedWithoutFiguresAndReturnedAgainstFromTheBill)
{
    Legacy::build(path(), 41);
    {
        RawDb raw(path());
        raw.exec("UPDATE items SET tax_rate_percent = 5, name = 'Soap' WHERE id = 'old-item'");
        raw.exec("INSERT INTO items (id, business_id, name, current_stock, tax_rate_percent) "
                 "VALUES ('fan', 'biz-old', 'Fan', 5, 28)");
        // Soap 10 x 100 at 5 % and a fan 1,000 at 28 %: 2,330, of which 330 GST.
        raw.exec("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, "
                 "tax_amount, cgst, sgst, igst, discount_amount, pending_amount, payment_status) VALUES ('b2', 'biz-old', "
                 "'sale', 'old-party', 'SA/2526/2', '2025-05-04T10:00:00.000', 2330, 330, 165, 165, 0, 0, 0, 'paid')");
        raw.exec("INSERT INTO transaction_items (id, business_id, transaction_id, item_id, quantity, rate_applied) "
                 "VALUES ('b2-a', 'biz-old', 'b2', 'old-item', 10, 100), ('b2-b', 'biz-old', 'b2', 'fan', 1, 1000)");
    }
    account.userId = QStringLiteral("uid-1");
    account.role = QStringLiteral("admin");
    ASSERT_EQ(errorOf([&] { db->database(); }), "");
    EXPECT_EQ(RawDb(path()).value("SELECT COUNT(*) FROM transaction_items WHERE tax_rate_percent IS NULL AND "
                                  "taxable_paise IS NULL AND tax_paise IS NULL"),
              "3");
    db->setActiveBusinessId(QStringLiteral("biz-old"));

    const auto returnOf = [](const QString& id, double total, double tax = 0) {
        return QVariantMap{{"id", id}, {"transaction_type", "saleReturn"}, {"party_id", "old-party"}, {"bill_number", "CN/" + id},
                           {"date", "2025-05-05T10:00:00.000"}, {"total_amount", total}, {"tax_amount", tax},
                           {"cgst", tax / 2}, {"sgst", tax / 2}, {"pending_amount", 0.0}, {"payment_status", "paid"},
                           {"returned_bill_id", "b2"}};
    };
    const QList<QVariantMap> soap{{{"id", "r1-a"}, {"transaction_id", "r1"}, {"item_id", "old-item"}, {"quantity", 10.0},
                                   {"rate_applied", 100.0}, {"discount_amount", 0.0}}};
    EXPECT_EQ(errorOf([&] { db->saveTransaction(returnOf("r1", 1050.01), soap); }),
              "Soap: bill SA/2526/2 charged ₹1050.00 for what is being returned. A return cannot credit more.");
    EXPECT_EQ(errorOf([&] { db->saveTransaction(returnOf("r1", 1050, 50), soap); }), "");
    const QString rest = db->saveReturn("b2", returnOf("", 2330), {{{"item_id", "old-item"}, {"quantity", 10.0},
                                                                     {"rate_applied", 100.0}, {"discount_amount", 0.0}},
                                                                    {{"item_id", "fan"}, {"quantity", 1.0},
                                                                     {"rate_applied", 1000.0}, {"discount_amount", 0.0}}});
    const QVariantMap fan = db->getTransactionById(rest).value_or(QVariantMap());
    EXPECT_EQ(qRound64(fan.value("total_amount").toDouble() * 100), 128000);
    EXPECT_EQ(qRound64(fan.value("tax_amount").toDouble() * 100), 28000);

    // The old bill of 2 x 135 with 20 off and no tax comes back whole at its 250.
    const QString old = db->saveReturn("old-bill", returnOf("", 250), {{{"item_id", "old-item"}, {"quantity", 2.0},
                                                                        {"rate_applied", 135.0}, {"discount_amount", 0.0}}});
    EXPECT_EQ(qRound64(db->getTransactionById(old).value_or(QVariantMap()).value("total_amount").toDouble() * 100), 25000);
}

// A store of the previous version knew no account per business: each business is given the account
// its records were last pushed to, else the owner whose team member signed in on the device, else
// the user its profile belongs to. A business that none of them names is left without one.
TEST_F(UpgradeTest, ThePreviousVersionsBusinessesGoToTheTreeTheirRecordsWentTo)
{
    struct Case {
        const char* name;
        QString noted;   // the account the last push wrote to
        QString adminId; // the preference of a team member's sign-in
        QString userId;  // the profiles' user id
        QString owner;   // expected, "none" for no account
    };
    const QList<Case> cases = {
        {"pushed before", "owner-9", "owner-8", "member-1", "owner-9"},
        {"a team member's device", {}, "owner-8", "member-1", "owner-8"},
        {"the owner's device", {}, {}, "owner-7", "owner-7"},
        {"nobody known", {}, {}, {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        QFile::remove(path());
        Legacy::build(path(), 41, Legacy::Options::withProfiles(2));
        {
            RawDb raw(path());
            if (!c.userId.isEmpty()) raw.exec(QStringLiteral("UPDATE business_profile SET user_id = '%1'").arg(c.userId));
            raw.exec("CREATE TABLE sync_state (key TEXT PRIMARY KEY, value TEXT)");
            if (!c.noted.isEmpty()) raw.exec(QStringLiteral("INSERT INTO sync_state VALUES ('account', '%1')").arg(c.noted));
        }
        prefs.remove("admin_id");
        if (!c.adminId.isEmpty()) prefs.setValue("admin_id", c.adminId);
        account.userId.reset(); // the store opens before anyone has signed in
        reopen();
        for (const char* id : {"shop-1", "shop-2"}) EXPECT_EQ(BusinessOwner::of(*db, id).value_or("none"), c.owner) << id;
        account.userId = "someone-else";
        prefs.setValue("admin_id", "elsewhere");
        reopen();
        EXPECT_EQ(BusinessOwner::of(*db, "shop-1").value_or("none"), c.owner) << "the upgrade runs once";
    }
}
