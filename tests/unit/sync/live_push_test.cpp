// The live push after a save: it sends only what changed (and clears a record's mark only once the
// cloud confirmed it and the record did not change meanwhile), one push runs at a time (a save
// during a push leads to exactly one more), and after a day of mixed changes pushed as they came
// the cloud holds what a full push writes and a restore gives back the same store.
#include "sync_fixture.h"

namespace {

class LivePushTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        owner = signUp("owner@shop.in");
        makeBusiness("biz-1");
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        documents->written.clear();
    }

    // The paths written since the last clear, below the business, sorted ("" for its profile).
    QStringList written()
    {
        QStringList out;
        const QString base = tree(owner, "biz-1");
        for (const QString& path : documents->writtenPaths()) out << path.mid(base.size() + 1);
        out.sort();
        return out;
    }

    void cashSale(const QString& id, const QString& item)
    {
        db->saveTransaction(bill(id, TransactionType::sale, "biz-1-cust", 100, "2026-03-09T10:00:00.000"),
                            {line(id + "-l", id, item, 1, 100)},
                            QVariantMap{{"id", id + "-pay"}, {"party_id", "biz-1-cust"}, {"amount", 100.0}, {"payment_type", "in"},
                                        {"payment_mode", "Cash"}, {"date", "2026-03-09T10:00:00.000"}});
    }

    // Every document below the business, by path, without the cloud's own time.
    QMap<QString, QVariantMap> cloudCopy()
    {
        QMap<QString, QVariantMap> out;
        const QString base = tree(owner, "biz-1");
        CloudDocument profile = cloudDoc(base);
        profile.data.remove("updated_at");
        out.insert(base, profile.data);
        for (const char* collection : {"categories", "inventory", "parties", "transactions", "payments", "expenses"}) {
            QList<CloudDocument> docs;
            EXPECT_FALSE(backend->list(base + "/" + collection, &docs));
            for (CloudDocument& d : docs) {
                d.data.remove("updated_at");
                out.insert(base + "/" + collection + "/" + d.id(), d.data);
            }
        }
        return out;
    }

    QString owner;
};

TEST_F(LivePushTest, SendsOnlyWhatTheSaveChangedAndOneLinePerStep)
{
    cashSale("s2", "biz-1-soap");
    LogCapture log;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    // The bill, its payment, the item whose stock moved, the party whose balance moved, and the
    // business profile.
    EXPECT_EQ(written(), (QStringList{"", "inventory/biz-1-soap", "parties/biz-1-cust", "payments/s2-pay", "transactions/s2"}));
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-soap").data.value("current_stock").toDouble(),
                     row("items", "biz-1-soap").value("current_stock").toDouble());
    // The item, the party and the payment go in the bill's commit, counted with the bill.
    EXPECT_TRUE(log.has("Cloud push, transactions: 1 written")) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.has("Cloud push, inventory: 0 written"));
    EXPECT_TRUE(log.has("Cloud push, categories: 0 written"));
    EXPECT_LE(log.lines().size(), 12) << log.lines().join('\n').toStdString();

    // Nothing changed since: only the profile goes again.
    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(written(), QStringList{""});

    // The full push writes every record again.
    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUp()), "");
    EXPECT_EQ(written().size(), 1 + 2 + 2 + 2 + 3 + 2);
}

TEST_F(LivePushTest, AMarkStaysWhenTheWriteFailsOrTheRecordChangedMeanwhile)
{
    addItem("biz-1-oil", "Oil", 5, QString());
    addParty("biz-1-new", "Asha", PartyType::customer, 0);
    // The party's write is refused; the item changes while its page is being written.
    documents->refuse = [](const CloudWrite& w) {
        return w.path.endsWith("/parties/biz-1-new") ? CloudError::documents("unavailable", "down") : CloudError();
    };
    bool changed = false;
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        if (!changed && writes.first().path.contains("/inventory/")) {
            changed = true;
            addItem("biz-1-oil", "Oil", 7, QString());
        }
    };
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(db->countChangeMarks("items"), 1);
    EXPECT_EQ(db->countChangeMarks("parties"), 1);

    documents->refuse = nullptr;
    documents->beforeWrite = nullptr;
    documents->written.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(written(), (QStringList{"", "inventory/biz-1-oil", "parties/biz-1-new"}));
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-oil").data.value("current_stock").toDouble(), 7);
    EXPECT_EQ(db->countChangeMarks("items"), 0);
    EXPECT_EQ(db->countChangeMarks("parties"), 0);
}

TEST_F(LivePushTest, ASaveDuringAPushLeadsToExactlyOneMorePush)
{
    // While the first push writes its last step, two more sales are saved and each asks for a push.
    QList<QFuture<void>> asked;
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        if (asked.isEmpty() && writes.first().path.contains("/expenses/")) {
            cashSale("s2", "biz-1-soap");
            asked << sync->syncAllUpImmediate();
            cashSale("s3", "biz-1-rice");
            asked << sync->syncAllUpImmediate();
        }
    };
    db->insertExpense({{"id", "e2"}, {"description", "Tea"}, {"amount", 30.0}, {"date", "2026-03-09T09:00:00.000"}});
    const QFuture<void> first = sync->syncAllUpImmediate();
    ASSERT_EQ(await(first), "");
    ASSERT_EQ(asked.size(), 2);
    for (const QFuture<void>& f : asked) EXPECT_EQ(await(f), "");
    documents->beforeWrite = nullptr;

    // Two pushes in all, one after the other: the second began after the first had written its
    // expense, and it wrote both sales with what they changed.
    const QStringList paths = documents->writtenPaths();
    const QString profile = tree(owner, "biz-1");
    EXPECT_EQ(paths.count(profile), 2) << paths.join('\n').toStdString();
    const qsizetype second = paths.lastIndexOf(profile);
    EXPECT_LT(paths.indexOf(tree(owner, "biz-1", "expenses") + "/e2"), second);
    const QStringList afterSecond = paths.mid(second);
    for (const QString& doc : {QString("transactions/s2"), QString("transactions/s3"), QString("payments/s2-pay"),
                               QString("payments/s3-pay"), QString("inventory/biz-1-soap"), QString("inventory/biz-1-rice"),
                               QString("parties/biz-1-cust")})
        EXPECT_TRUE(afterSecond.contains(profile + "/" + doc)) << doc.toStdString();
    EXPECT_TRUE(db->getUnsyncedTransactions().isEmpty());
    for (const QString& table : DatabaseHelper::changeMarkedTables()) EXPECT_EQ(db->countChangeMarks(table), 0) << table.toStdString();
}

TEST_F(LivePushTest, ADayOfChangesPushedAsTheyCameLeavesTheCloudAsAFullPushWould)
{
    // A day at the shop, each change followed by its push, not waited for (as the screens do).
    QList<QFuture<void>> pushes;
    const auto push = [&] { pushes << sync->syncAllUpImmediate(); };
    cashSale("d-sale", "biz-1-soap");
    push();
    db->saveTransaction(bill("d-pur", TransactionType::purchase, "biz-1-supp", 300, "2026-03-09T11:00:00.000"),
                        {line("d-pur-l", "d-pur", "biz-1-rice", 10, 30)});
    push();
    QVariantMap edited = bill("d-pur", TransactionType::purchase, "biz-1-supp", 240, "2026-03-09T11:00:00.000");
    db->editTransaction(edited, {line("d-pur-l", "d-pur", "biz-1-rice", 8, 30)});
    push();
    db->saveTransaction(bill("d-credit", TransactionType::sale, "biz-1-cust", 90, "2026-03-09T12:00:00.000"),
                        {line("d-credit-l", "d-credit", "biz-1-soap", 1, 90)},
                        QVariantMap{{"id", "d-credit-pay"}, {"party_id", "biz-1-cust"}, {"amount", 40.0}, {"payment_type", "in"},
                                    {"payment_mode", "UPI"}, {"date", "2026-03-09T12:00:00.000"}});
    push();
    db->deleteTransaction("d-sale");
    push();
    db->insertPayment({{"id", "d-pay"}, {"party_id", "biz-1-supp"}, {"amount", 120.0}, {"payment_type", "out"},
                       {"payment_mode", "Cash"}, {"date", "2026-03-09T13:00:00.000"}});
    db->insertExpense({{"id", "d-exp"}, {"description", "Tea"}, {"amount", 60.0}, {"date", "2026-03-09T14:00:00.000"}, {"category", "Tea"}});
    db->insertExpense({{"id", "d-inc"}, {"description", "Scrap"}, {"amount", -25.0}, {"date", "2026-03-09T15:00:00.000"}});
    push();
    addItem("biz-1-soap", "Soap bar", 80, "biz-1-cat-2");
    db->insertCategory({{"id", "biz-1-cat-3"}, {"name", "Oils"}, {"parent_id", QVariant()}, {"icon_code", 1}});
    addParty("biz-1-cust", "Ravi Kumar", PartyType::customer, 50);
    addParty("biz-1-walkin", "Walk-in", PartyType::customer, 0);
    push();
    db->saveReturn("d-credit",
                   {{"transaction_type", "saleReturn"}, {"party_id", "biz-1-cust"}, {"bill_number", "CN/1"},
                    {"date", "2026-03-09T16:00:00.000"}, {"total_amount", 90.0}, {"payment_status", "paid"}},
                   {{{"item_id", "biz-1-soap"}, {"quantity", 1.0}, {"rate_applied", 90.0}}});
    push();
    for (const QFuture<void>& f : pushes) ASSERT_EQ(await(f), "");

    const QMap<QString, QVariantMap> incremental = cloudCopy();
    ASSERT_FALSE(incremental.contains(tree(owner, "biz-1", "transactions") + "/d-sale"));
    ASSERT_TRUE(incremental.contains(tree(owner, "biz-1", "inventory") + "/biz-1-soap"));
    ASSERT_EQ(await(sync->syncAllUp()), "");
    EXPECT_EQ(cloudCopy(), incremental);

    // A new device restoring the account gets the same store.
    const QHash<QString, QStringList> before = snapshot();
    db->clearAllData();
    ASSERT_EQ(await(sync->restoreDataDown()), "");
    const QHash<QString, QStringList> after = snapshot();
    for (const QString& table : kTables) EXPECT_EQ(after.value(table), before.value(table)) << table.toStdString();
}

} // namespace
