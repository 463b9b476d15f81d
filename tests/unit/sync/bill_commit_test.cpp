// A bill goes up in one commit with what it moves (the stock of its items, the balances of its
// parties, its payments), and many bills sharing what they move are packed so that no commit holds
// a record that a bill outside it, and not yet in the cloud, has moved.
#include "sync_fixture.h"

namespace {

class BillCommit : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        owner = signUp("owner@shop.in");
        makeBusiness("biz-1");
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        documents->beforeWrite = [this](const QList<CloudWrite>& writes) {
            QStringList paths;
            const QString base = tree(owner, "biz-1") + "/";
            for (const CloudWrite& w : writes) paths << QString(w.path).remove(base);
            commits << paths;
        };
    }

    // The one commit that carries the document, or none.
    QStringList commitWith(const QString& path) const
    {
        QStringList found;
        for (const QStringList& commit : commits) {
            if (!commit.contains(path)) continue;
            EXPECT_TRUE(found.isEmpty()) << path.toStdString() << " went in more than one commit";
            found = commit;
        }
        return found;
    }

    QString owner;
    QList<QStringList> commits;
};

// Each way a bill changes: the documents that must share its commit.
TEST_F(BillCommit, ABillGoesInOneCommitWithWhatItMoves)
{
    prefs->setValue(AuthService::kUserRoleKey, "admin");
    struct Case {
        const char* name;
        std::function<void()> change;
        QString bill;
        QStringList with;
    };
    const QList<Case> cases = {
        {"saved",
         [&] {
             db->saveTransaction(bill("s2", TransactionType::sale, "biz-1-cust", 100, "2026-03-09T10:00:00.000"),
                                 {line("s2-l1", "s2", "biz-1-soap", 1, 60), line("s2-l2", "s2", "biz-1-rice", 1, 40)},
                                 QVariantMap{{"id", "s2-pay"}, {"party_id", "biz-1-cust"}, {"amount", 30.0}, {"payment_type", "in"},
                                             {"payment_mode", "Cash"}, {"date", "2026-03-09T10:00:00.000"}});
         },
         "transactions/s2",
         {"inventory/biz-1-soap", "inventory/biz-1-rice", "parties/biz-1-cust", "payments/s2-pay"}},
        {"edited to another item",
         [&] {
             db->editTransaction(bill("s2", TransactionType::sale, "biz-1-cust", 100, "2026-03-09T10:00:00.000"),
                                 {line("s2-l1", "s2", "biz-1-soap", 2, 50)});
         },
         "transactions/s2",
         {"inventory/biz-1-soap", "inventory/biz-1-rice", "parties/biz-1-cust", "payments/s2-pay"}},
        {"moved to another party",
         [&] {
             db->editTransaction(bill("s2", TransactionType::sale, "biz-1-supp", 100, "2026-03-09T10:00:00.000"),
                                 {line("s2-l1", "s2", "biz-1-soap", 2, 50)});
         },
         "transactions/s2",
         {"inventory/biz-1-soap", "parties/biz-1-cust", "parties/biz-1-supp", "payments/s2-pay"}},
        {"deleted", [&] { db->deleteTransaction("s2"); }, "transactions/s2",
         {"inventory/biz-1-soap", "parties/biz-1-supp", "payments/s2-pay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        commits.clear();
        ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
        const QStringList commit = commitWith(c.bill);
        ASSERT_FALSE(commit.isEmpty()) << "the bill did not go up";
        for (const QString& path : c.with) {
            EXPECT_TRUE(commit.contains(path)) << path.toStdString() << " not in the bill's commit: "
                                               << commit.join(' ').toStdString();
            commitWith(path);
        }
        EXPECT_EQ(db->pendingWorkTotal(), 0);
    }
}

// Bills that share a customer and an item: a few go in one commit; more than a commit holds go
// bills first and what they moved after the last of them, so the cloud never holds the item's
// stock or the customer's balance ahead of a bill that moved it. Until the last of those commits is
// confirmed every one of the bills, and what they moved, stays pending.
TEST_F(BillCommit, BillsSharingWhatTheyMoveNeverGoAfterIt)
{
    const auto sale = [&](int i) {
        const QString id = QStringLiteral("bulk-%1").arg(i, 4, 10, QLatin1Char('0'));
        db->saveTransaction(bill(id, TransactionType::sale, "biz-1-cust", 10, "2026-03-09T10:00:00.000"),
                            {line(id + "-l", id, "biz-1-soap", 1, 10)},
                            QVariantMap{{"id", id + "-pay"}, {"party_id", "biz-1-cust"}, {"amount", 10.0}, {"payment_type", "in"},
                                        {"payment_mode", "Cash"}, {"date", "2026-03-09T10:00:00.000"}});
    };
    for (int i = 0; i < 5; ++i) sale(i);
    commits.clear();
    ASSERT_EQ(await(sync->syncTransactions()), "");
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.first().size(), 5 + 5 + 2);

    const int many = CloudDocuments::kMaxWritesPerCommit / 2 + 20; // bills and payments: more than a commit
    for (int i = 5; i < 5 + many; ++i) sale(i);
    // The unit's last commit is refused: what went before it is in the cloud, but nothing of the
    // unit is marked, so all of it goes again.
    const QString lastPayment = QStringLiteral("/payments/bulk-%1-pay").arg(4 + many, 4, 10, QLatin1Char('0'));
    documents->refuse = [lastPayment](const CloudWrite& w) {
        return w.path.endsWith(lastPayment) ? CloudError::documents("unavailable", "down") : CloudError();
    };
    commits.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_GE(commits.size(), 2);
    for (const QStringList& commit : commits) EXPECT_LE(commit.size(), CloudDocuments::kMaxWritesPerCommit);
    EXPECT_EQ(db->getUnsyncedTransactions().size(), many);
    EXPECT_EQ(db->countChangeMarks("items"), 1);
    EXPECT_EQ(db->countChangeMarks("parties"), 1);

    documents->refuse = nullptr;
    commits.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    // The item and the customer come after the last bill.
    qsizetype lastBill = -1, firstRecord = -1, at = 0;
    for (const QStringList& commit : commits) {
        for (const QString& path : commit) {
            if (path.startsWith("transactions/")) lastBill = at;
            if ((path == "inventory/biz-1-soap" || path == "parties/biz-1-cust") && firstRecord < 0) firstRecord = at;
            ++at;
        }
    }
    EXPECT_GT(firstRecord, lastBill);
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-soap").data.value("current_stock").toDouble(),
                     row("items", "biz-1-soap").value("current_stock").toDouble());
}

} // namespace
