// Change marks: every write of a category, item, party, payment or expense marks exactly the
// records it changed (the stock a bill moves, the party a bill or payment moves), in the write's
// own transaction (a business profile's save marks the profile); a mark is cleared only while the
// record has not changed since it was read; an upgraded file, another account and a failed account
// deletion mark everything; a restore and a wipe leave none.
#include "business_fixture.h"

namespace {

class ChangeMarks : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        forgetMarks();
    }

    void forgetMarks() { db->database().execute("DELETE FROM sync_changes"); }

    void removeFile()
    {
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path() + suffix);
    }
    // The business of the set-up on a new file.
    void freshStore()
    {
        removeFile();
        SetUp();
    }

    // "table:id" of every marked record of every business, sorted.
    QStringList marks()
    {
        QStringList out;
        for (const QVariantMap& row : db->database().query("SELECT table_name, record_id FROM sync_changes"))
            out << row.value("table_name").toString() + ":" + row.value("record_id").toString();
        out.sort();
        return out;
    }

    qint64 markOf(const QString& table, const QString& id)
    {
        return db->database()
            .scalar("SELECT change FROM sync_changes WHERE table_name = ? AND record_id = ?", {table, id})
            .toLongLong();
    }
};

TEST_F(ChangeMarks, EveryWriteMarksExactlyTheRecordsItChanged)
{
    struct Case {
        const char* name;
        std::function<void()> before; // not marked: what the case builds on
        std::function<void()> write;
        QStringList marked;
    };
    const auto sale = [&](const QString& id, const std::optional<QVariantMap>& pay = std::nullopt) {
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 150), {line(id + "-1", id, "soap", 2, 50), line(id + "-2", id, "rice", 1, 50)},
                            pay);
    };
    const QList<Case> cases = {
        {"new category", {}, [&] { db->insertCategory({{"id", "cat-1"}, {"name", "Soaps"}}); }, {"categories:cat-1"}},
        {"category renamed", [&] { db->insertCategory({{"id", "cat-1"}, {"name", "Soaps"}}); },
         [&] { db->insertCategory({{"id", "cat-1"}, {"name", "Bath"}}); }, {"categories:cat-1"}},
        {"new item", {}, [&] { addItem("oil", 3); }, {"items:oil"}},
        {"item edited", {}, [&] { addItem("soap", 99); }, {"items:soap"}},
        {"new party", {}, [&] { addParty("ravi", PartyType::customer, 20); }, {"parties:ravi"}},
        {"party edited", {}, [&] { addParty("cust", PartyType::customer, 75); }, {"parties:cust"}},
        {"expense", {}, [&] { db->insertExpense({{"id", "e1"}, {"description", "Rent"}, {"amount", 900.0}, {"date", "2026-03-01T09:00:00.000"}}); },
         {"expenses:e1"}},
        {"payment on account", {}, [&] { db->insertPayment(payment("p1", "supp", 40, "out")); }, {"parties:supp", "payments:p1"}},
        {"payment against a bill", [&] { sale("s1"); },
         [&] {
             QVariantMap p = payment("p1", "cust", 40, "in");
             p.insert("transaction_id", "s1");
             db->insertPayment(p);
         },
         {"parties:cust", "payments:p1"}},
        {"cash sale with its payment", {}, [&] { sale("s1", payment("p1", "cust", 150, "in")); },
         {"items:rice", "items:soap", "parties:cust", "payments:p1"}},
        {"purchase", {},
         [&] { db->saveTransaction(bill("b1", TransactionType::purchase, "supp", 80), {line("b1-1", "b1", "rice", 4, 20)}); },
         {"items:rice", "parties:supp"}},
        {"bill edited", [&] { sale("s1"); },
         [&] { db->editTransaction(bill("s1", TransactionType::sale, "cust", 50), {line("s1-1", "s1", "soap", 1, 50)}); },
         {"items:rice", "items:soap", "parties:cust"}},
        {"bill reverted", [&] { sale("s1"); }, [&] { db->revertTransactionImpact("s1"); },
         {"items:rice", "items:soap", "parties:cust"}},
        {"bill deleted with its payment", [&] { sale("s1", payment("p1", "cust", 150, "in")); },
         [&] { db->deleteTransaction("s1"); }, {"items:rice", "items:soap", "parties:cust"}},
        {"return of a sale", [&] { sale("s1"); },
         [&] {
             db->saveReturn("s1",
                            {{"transaction_type", "saleReturn"}, {"party_id", "cust"}, {"bill_number", "CN/1"},
                             {"date", "2026-03-15T10:30:00.000"}, {"total_amount", 50.0}, {"payment_status", "paid"}},
                            {{{"item_id", "soap"}, {"quantity", 1.0}, {"rate_applied", 50.0}}});
         },
         {"items:soap", "parties:cust"}},
        {"imported items", {}, [&] { db->importItems({{{"id", "i1"}, {"name", "Dal"}}, {{"id", "i2"}, {"name", "Salt"}}}, {"Dal", "Salt"}); },
         {"items:i1", "items:i2"}},
        {"imported party", {},
         [&] { db->importParties({{{"id", "x1"}, {"name", "Mehta"}, {"party_type", "supplier"}, {"opening_balance", 10.0}}}, {"Mehta"}); },
         {"parties:x1"}},
        {"business profile corrected", {},
         [&] { db->saveBusinessProfile({{"id", "biz-1"}, {"name", "Shop"}, {"address", "Market Lane"}, {"phone", ""}, {"email", ""}, {"gstin", ""}}); },
         {"business_profile:biz-1"}},
        {"balance recalculated", [&] { db->database().execute("UPDATE parties SET outstanding_balance = 999 WHERE id = 'cust'"); },
         [&] { db->recalculatePartyBalance("cust"); }, {"parties:cust"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        if (c.before) c.before();
        forgetMarks();
        c.write();
        EXPECT_EQ(marks(), c.marked);
    }
}

TEST_F(ChangeMarks, ARefusedWriteMarksNothing)
{
    // A line of another business's item: the whole save is refused, the stock of its first line
    // included.
    EXPECT_NE(errorOf([&] {
                  db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100),
                                      {line("l1", "s1", "soap", 1, 50), line("l2", "s1", "other-item", 1, 50)});
              }),
              "");
    EXPECT_EQ(marks(), QStringList());
}

TEST_F(ChangeMarks, AMarkIsClearedOnlyWhileTheRecordIsAsRead)
{
    addItem("soap", 10);
    addItem("rice", 20);
    QVariant next;
    const QList<DatabaseHelper::RowToPush> read = db->getRowsToPush("items", false, QVariant(), 500, &next);
    ASSERT_EQ(read.size(), 2);
    QList<DatabaseHelper::PushedRow> pushed;
    for (const DatabaseHelper::RowToPush& row : read) {
        EXPECT_GT(row.change, 0);
        pushed << DatabaseHelper::PushedRow{row.row.value("id").toString(), row.change};
    }
    // The soap's stock moves after the read, before the cloud confirmed: its mark stays.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 50), {line("l1", "s1", "soap", 1, 50)});
    EXPECT_EQ(db->clearChangeMarks("items", pushed), 1);
    EXPECT_EQ(marks(), (QStringList{"items:soap", "parties:cust"}));
    // A record changed again always gets a number above any it had.
    const qint64 before = markOf("items", "soap");
    addItem("soap", 5);
    EXPECT_GT(markOf("items", "soap"), before);
}

TEST_F(ChangeMarks, PagesOfMarkedOrOfEveryRecordWithTheComputedBalance)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 120), {line("l1", "s1", "soap", 1, 120)});
    {
        // While the sale is not in the cloud its party goes with it, not in these pages; a page
        // of none of them still moves on.
        QVariant after;
        EXPECT_TRUE(db->getRowsToPush("parties", true, QVariant(), 1, &after).isEmpty());
        EXPECT_EQ(after.toString(), "cust");
        ASSERT_EQ(db->markAllAsSynced({{"s1", std::nullopt, db->changeMark()}}), QStringList{"s1"});
    }
    db->database().execute("UPDATE parties SET outstanding_balance = 5 WHERE id = 'cust'"); // stored, not computed
    addParty("other-biz-party", PartyType::customer); // in biz-1 too; biz-2's party stays out
    forgetMarks();
    addParty("supp", PartyType::supplier, 30);

    QVariant next;
    const QList<DatabaseHelper::RowToPush> marked = db->getRowsToPush("parties", false, QVariant(), 500, &next);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.first().row.value("id").toString(), "supp");
    EXPECT_DOUBLE_EQ(marked.first().row.value("outstanding_balance").toDouble(), computedBalance("supp"));

    QStringList all;
    QVariant after;
    for (int page = 0; page < 5; ++page) {
        const QList<DatabaseHelper::RowToPush> rows = db->getRowsToPush("parties", true, after, 2, &after);
        if (rows.isEmpty()) break;
        for (const DatabaseHelper::RowToPush& row : rows) {
            const QString id = row.row.value("id").toString();
            all << id;
            EXPECT_EQ(row.change > 0, id == "supp") << id.toStdString();
            EXPECT_DOUBLE_EQ(row.row.value("outstanding_balance").toDouble(), computedBalance(id)) << id.toStdString();
            EXPECT_FALSE(row.row.contains("sync_change"));
        }
    }
    EXPECT_EQ(all, (QStringList{"cust", "other-biz-party", "supp"}));
    EXPECT_NE(errorOf([&] { db->getRowsToPush("transactions", true, QVariant(), 10, &next); }), "");
}

// The push of every record reads the business's records a page at a time in id order from where
// the last page ended. Each page is found through an index in that order: a page that read and
// sorted all of the business's records again made a push of 20,000 payments cost seconds.
TEST_F(ChangeMarks, APageOfEveryRecordIsFoundInIdOrderWithoutSortingTheBusiness)
{
    for (const QString& table : DatabaseHelper::changeMarkedTables()) {
        for (const bool first : {true, false}) {
            QVariantList args{table, "biz-1"};
            if (!first) args << "m";
            args << 500;
            QString plan;
            for (const QVariantMap& step : db->database().query(
                     QStringLiteral("EXPLAIN QUERY PLAN SELECT p.*, m.change FROM main.%1 p LEFT JOIN main.sync_changes m "
                                    "ON m.table_name = ? AND m.record_id = p.id WHERE p.business_id = ? %2ORDER BY p.id LIMIT ?")
                         .arg(table, first ? QString() : QStringLiteral("AND p.id > ? ")),
                     args))
                plan += step.value("detail").toString() + "\n";
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << table.toStdString() << (first ? " first page\n" : " later page\n")
                                                        << plan.toStdString();
        }
    }
}

TEST_F(ChangeMarks, EverythingIsMarkedForAnotherAccountAndAfterAFailedDeletion)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("l1", "s1", "soap", 1, 100)});
    db->markAsSynced("s1", std::nullopt, db->changeMark());
    forgetMarks();
    const QStringList everything = {"business_profile:biz-1", "business_profile:biz-2", "items:other-item", "items:rice",
                                    "items:soap", "parties:cust", "parties:other-party", "parties:supp"};

    EXPECT_FALSE(db->takeSyncAccount("uid-1")); // the first account noted: nothing to redo
    EXPECT_FALSE(db->takeSyncAccount("uid-1"));
    EXPECT_EQ(marks(), QStringList());
    EXPECT_TRUE(db->takeSyncAccount("uid-2"));
    EXPECT_EQ(marks(), everything);
    EXPECT_EQ(db->getUnsyncedTransactions().size(), 1);

    forgetMarks();
    db->markAsSynced("s1", std::nullopt, db->changeMark());
    db->markEveryBillUnsynced();
    EXPECT_EQ(marks(), everything);
    EXPECT_EQ(db->getUnsyncedTransactions().size(), 1);
}

TEST_F(ChangeMarks, ARestoreAndAWipeLeaveNoMarksAndMarkingGoesOn)
{
    addItem("soap", 1);
    ASSERT_FALSE(marks().isEmpty());
    db->takeSyncAccount("uid-1");
    DatabaseHelper::CloudData data;
    data.businesses = {{{"id", "biz-1"}, {"name", "Shop"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}}};
    data.items = {{{"id", "soap"}, {"business_id", "biz-1"}, {"name", "Soap"}, {"current_stock", 4.0}}};
    data.parties = {{{"id", "cust"}, {"business_id", "biz-1"}, {"name", "Ravi"}, {"party_type", "customer"}}};
    data.payments = {{{"id", "p1"}, {"business_id", "biz-1"}, {"party_id", "cust"}, {"amount", 5.0}, {"payment_type", "in"},
                      {"date", "2026-03-01T10:00:00.000"}}};
    ASSERT_TRUE(db->insertCloudData(data));
    EXPECT_EQ(marks(), QStringList());
    // The restored store is the cloud's copy: the next push's account is taken as it is.
    EXPECT_FALSE(db->takeSyncAccount("uid-2"));

    addItem("rice", 2);
    EXPECT_EQ(marks(), QStringList{"items:rice"});
    db->clearAllData();
    EXPECT_EQ(marks(), QStringList());
    db->saveBusinessProfile({{"id", "biz-1"}, {"name", "Shop"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}});
    db->setActiveBusinessId("biz-1");
    addItem("oil", 2);
    EXPECT_EQ(marks(), (QStringList{"business_profile:biz-1", "items:oil"}));
}

// Files older than change marks have every record marked; the previous version marked no business
// profile, so every profile of its files is marked too (whether the cloud has its last save is not
// known).
TEST_F(ChangeMarks, AnUpgradedFileHasEveryRecordMarked)
{
    for (const int version : {12, 39, 40, 41}) {
        SCOPED_TRACE(version);
        removeFile();
        Legacy::build(path(), version);
        reopen();
        const QStringList records = {"categories:old-cat", "expenses:old-exp", "items:old-item", "parties:old-party",
                                     "payments:old-pay"};
        EXPECT_EQ(marks(), (version < 41 ? QStringList{"business_profile:shop-1"} + records
                                         : QStringList{"business_profile:shop-1"}));
        forgetMarks();
        reopen();
        EXPECT_EQ(marks(), QStringList()) << "only once";
    }
}

} // namespace
