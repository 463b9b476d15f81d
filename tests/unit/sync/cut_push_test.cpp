// A push cut short, again and again, with the books changed between the cuts: after every cut the
// cloud's books add up (each party's balance is its opening balance with the bills and payments the
// cloud holds for it, each item's stock its first stock with the lines of the bills the cloud
// holds), and once a push goes through a second install restores what the device holds, table by
// table. The cut is a gate on the embedded cloud that refuses every commit after a given number.
#include "store_tables.h"
#include "sync_fixture.h"

namespace {

class CutPush : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        owner = signUp("owner@shop.in");
        makeBusiness("biz-1");
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        ASSERT_EQ(db->pendingWorkTotal(), 0);
    }

    static QString id(const char* prefix, int i) { return QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')); }
    void sale(const QString& id, int i, double received = 5)
    {
        db->saveTransaction(bill(id, TransactionType::sale, "biz-1-cust", 10 + i % 7, "2026-03-09T10:00:00.000"),
                            {line(id + "-l", id, i % 2 ? "biz-1-soap" : "biz-1-rice", 1 + i % 3, 10)},
                            QVariantMap{{"id", id + "-pay"}, {"party_id", "biz-1-cust"}, {"amount", received},
                                        {"payment_type", "in"}, {"payment_mode", "Cash"}, {"date", "2026-03-09T10:00:00.000"}});
    }
    void paymentOnAccount(const QString& id, double amount)
    {
        db->insertPayment({{"id", id}, {"party_id", "biz-1-cust"}, {"amount", amount}, {"payment_type", "in"},
                           {"payment_mode", "Cash"}, {"date", "2026-03-09T12:00:00.000"}});
    }

    // The push with the gate refusing every commit after the first `commits`; answers how many
    // commits were tried.
    int pushCutAfter(int commits)
    {
        int tried = 0;
        documents->beforeWrite = [&](const QList<CloudWrite>&) { ++tried; };
        documents->refuse = [&](const CloudWrite&) {
            return tried > commits ? CloudError::documents("unavailable", "down") : CloudError();
        };
        EXPECT_EQ(await(sync->syncAllUpImmediate()), "");
        documents->beforeWrite = nullptr;
        documents->refuse = nullptr;
        return tried;
    }

    // The first stock of each item (before any bill), kept as the fixture made them.
    const QHash<QString, double> startStock = {{"biz-1-soap", 100}, {"biz-1-rice", 40}};

    void expectCloudAddsUp(const std::string& where)
    {
        const auto docs = [&](const QString& collection) {
            QList<CloudDocument> out;
            EXPECT_FALSE(backend->list(tree(owner, "biz-1", collection), &out));
            return out;
        };
        QHash<QString, double> balance, stock = startStock;
        const QList<CloudDocument> parties = docs("parties");
        for (const CloudDocument& d : parties) balance[d.id()] += d.data.value("opening_balance").toDouble();
        for (const CloudDocument& d : docs("transactions")) {
            const QString type = d.data.value("transaction_type").toString();
            const bool up = type == "sale" || type == "purchaseReturn";
            const double total = d.data.value("total_amount").toDouble();
            balance[d.data.value("party_id").toString()] += up ? total : -total;
            for (const QVariant& l : d.data.value("items").toList()) {
                const QVariantMap m = l.toMap();
                stock[m.value("item_id").toString()] += (up ? -1 : 1) * m.value("quantity").toDouble();
            }
        }
        for (const CloudDocument& d : docs("payments")) {
            const QString type = d.data.value("payment_type").toString();
            const double amount = d.data.value("amount").toDouble();
            balance[d.data.value("party_id").toString()] += type == "in" ? -amount : type == "out" ? amount : 0;
        }
        for (const CloudDocument& d : parties)
            EXPECT_NEAR(d.data.value("outstanding_balance").toDouble(), balance.value(d.id()), 1e-6)
                << where << ": the cloud's balance of " << d.id().toStdString();
        for (const CloudDocument& d : docs("inventory"))
            EXPECT_NEAR(d.data.value("current_stock").toDouble(), stock.value(d.id()), 1e-6)
                << where << ": the cloud's stock of " << d.id().toStdString();
    }

    // A second install of the same account restores the cloud: it holds what this device holds.
    void expectSecondInstallRestoresTheDevice()
    {
        ASSERT_EQ(db->pendingWorkTotal(), 0);
        FilePreferences otherPrefs(dir.filePath("other.ini"));
        otherPrefs.setValue(AuthService::kUserRoleKey, QStringLiteral("admin"));
        DatabaseHelper other(dir.filePath("other.db"), &otherPrefs);
        other.setAccountContext(&auth.accountContext());
        {
            StoreReader otherReader(other);
            PlatformServices otherPlatform = platform;
            otherPlatform.preferences = &otherPrefs;
            SyncService otherSync(other, otherReader, otherPlatform, auth, limits());
            ASSERT_EQ(await(otherSync.restoreDataDown(false)), "");
        }
        const QSet<QString> paths = {QStringLiteral("logo_path"), QStringLiteral("attachment_path")};
        const auto here = storeTables(*db, paths);
        const auto there = storeTables(other, paths);
        for (auto it = here.constBegin(); it != here.constEnd(); ++it)
            EXPECT_EQ(there.value(it.key()), it.value()) << "table " << it.key().toStdString();
    }

    QString owner;
};

// A day of sales to one customer, more than several commits hold, cut after its first commit; then
// a sale, the deletion of a bill not in the cloud yet, and a pushed bill deleted and saved again
// under its id; cut again at an earlier commit, and again later; then the push that goes through.
TEST_F(CutPush, TheCloudAddsUpAfterEveryCutWhateverChangedBetween)
{
    for (int i = 0; i < 3; ++i) sale(id("pre", i), i);
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_EQ(db->pendingWorkTotal(), 0);

    constexpr int kDay = 620;
    for (int i = 0; i < kDay; ++i) sale(id("day", i), i);
    db->editTransaction(bill(id("day", 7), TransactionType::sale, "biz-1-supp", 44, "2026-03-09T10:00:00.000"),
                        {line(id("day", 7) + "-l", id("day", 7), "biz-1-rice", 5, 10)});
    ASSERT_GT(pushCutAfter(2), 2);
    expectCloudAddsUp("after the first cut");

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const QList<Change> changes = {
        {"a sale of 2 soaps, 80 with 20 received",
         [&] {
             db->saveTransaction(bill("extra", TransactionType::sale, "biz-1-cust", 80, "2026-03-09T17:00:00.000"),
                                 {line("extra-l", "extra", "biz-1-soap", 2, 40)},
                                 QVariantMap{{"id", "extra-pay"}, {"party_id", "biz-1-cust"}, {"amount", 20.0},
                                             {"payment_type", "in"}, {"payment_mode", "Cash"}, {"date", "2026-03-09T17:00:00.000"}});
         }},
        {"a bill not in the cloud deleted", [&] { db->deleteTransaction(id("day", kDay - 3)); }},
        {"a pushed bill deleted and saved again under its id",
         [&] {
             db->deleteTransaction(id("pre", 1));
             sale(id("pre", 1), 5, 12);
         }},
        {"a bill of the cut's first commit deleted and saved again under its id",
         [&] {
             db->deleteTransaction(id("day", 1));
             sale(id("day", 1), 4, 9);
         }},
    };
    for (const Change& c : changes) c.make();
    ASSERT_GT(pushCutAfter(1), 1);
    expectCloudAddsUp("after a cut at an earlier commit");
    db->deleteTransaction(id("day", kDay - 5));
    ASSERT_GT(pushCutAfter(2), 2);
    expectCloudAddsUp("after a later cut");

    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    expectCloudAddsUp("after the push that went through");
    expectSecondInstallRestoresTheDevice();
}

// A payment on account goes up with what it moved of its party: while the cloud refuses payments the
// party's balance in the cloud leaves it out; cut inside a large day, the cloud adds up all the same.
TEST_F(CutPush, APaymentOnAccountGoesUpWithItsPartysBalance)
{
    paymentOnAccount("on-account-1", 150);
    documents->refuse = [](const CloudWrite& w) {
        return w.path.contains("/payments/") ? CloudError::documents("permission-denied", "no") : CloudError();
    };
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    documents->refuse = nullptr;
    EXPECT_GT(db->pendingWorkTotal(), 0);
    expectCloudAddsUp("with payments refused");

    for (int i = 0; i < 560; ++i) sale(id("day", i), i);
    paymentOnAccount("on-account-2", 600);
    paymentOnAccount("on-account-3", 600);
    ASSERT_GT(pushCutAfter(1), 1);
    expectCloudAddsUp("after a cut after the first commit");
    ASSERT_GT(pushCutAfter(3), 3);
    expectCloudAddsUp("after a cut after the third commit");

    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    expectCloudAddsUp("after the push that went through");
    EXPECT_TRUE(cloudDoc(tree(owner, "biz-1", "payments") + "/on-account-3").exists);
    expectSecondInstallRestoresTheDevice();
}

} // namespace
