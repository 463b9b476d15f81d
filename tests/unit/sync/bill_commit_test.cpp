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

// Bills that share a customer and an item: a few go in one commit; more than a commit holds go in
// several, each with the item and the customer as the bills the cloud holds after it leave them, so
// the cloud never holds the item's stock or the customer's balance ahead of a bill that moved it.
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
    // The last commit is refused: what went before it is in the cloud and marked, the rest stays
    // pending, and the cloud's item stands without the bills it lacks.
    const QString lastPayment = QStringLiteral("/payments/bulk-%1-pay").arg(4 + many, 4, 10, QLatin1Char('0'));
    documents->refuse = [lastPayment](const CloudWrite& w) {
        return w.path.endsWith(lastPayment) ? CloudError::documents("unavailable", "down") : CloudError();
    };
    commits.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_GE(commits.size(), 2);
    for (const QStringList& commit : commits) EXPECT_LE(commit.size(), CloudDocuments::kMaxWritesPerCommit);
    const int left = int(db->getUnsyncedTransactions().size());
    EXPECT_GT(left, 0);
    EXPECT_LT(left, many);
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-soap").data.value("current_stock").toDouble(),
                     row("items", "biz-1-soap").value("current_stock").toDouble() + left); // each sale took one

    documents->refuse = nullptr;
    commits.clear();
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    // Every commit that carries bills carries the item and the customer they moved.
    for (const QStringList& commit : commits) {
        if (!std::any_of(commit.begin(), commit.end(), [](const QString& p) { return p.startsWith("transactions/"); })) continue;
        EXPECT_TRUE(commit.contains("inventory/biz-1-soap"));
        EXPECT_TRUE(commit.contains("parties/biz-1-cust"));
    }
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    EXPECT_DOUBLE_EQ(cloudDoc(tree(owner, "biz-1", "inventory") + "/biz-1-soap").data.value("current_stock").toDouble(),
                     row("items", "biz-1-soap").value("current_stock").toDouble());
}

// A day of sales to one customer, more than one commit holds, with bills edited, moved to another
// party and deleted (some of them pushed before the day), pushed over a connection that drops after
// a few commits of the day's bills: whatever the cloud took adds up, so "delete them" (the wipe
// whose loss the user accepted, and the restore) leaves books that add up; a push that goes through
// afterwards completes the cloud, which then holds what the device holds.
struct Cut {
    int afterCommits;
    bool deleteThem;
};

class LargeUnit : public BillCommit, public ::testing::WithParamInterface<Cut> {
protected:
    static constexpr int kDay = 520; // bills, each with a payment: more than two commits
    // The items' stock as they were made, before any bill.
    const QHash<QString, double> startStock = {{"biz-1-soap", 100}, {"biz-1-rice", 40}};

    static QString id(const char* prefix, int i) { return QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')); }
    void sale(const QString& id, const QString& party, int i)
    {
        db->saveTransaction(bill(id, TransactionType::sale, party, 10 + i % 7, "2026-03-09T10:00:00.000"),
                            {line(id + "-l", id, i % 2 ? "biz-1-soap" : "biz-1-rice", 1 + i % 3, 10)},
                            QVariantMap{{"id", id + "-pay"}, {"party_id", party}, {"amount", 5.0}, {"payment_type", "in"},
                                        {"payment_mode", "Cash"}, {"date", "2026-03-09T10:00:00.000"}});
    }

    // Each party's balance is its opening balance with the bills and payments held for it, and each
    // item's stock its first stock with the lines of the bills held; the figures as held.
    struct Books {
        QHash<QString, double> balance, opening, stock;
        QList<QVariantMap> bills, payments;
        QHash<QString, QList<QVariantMap>> lines; // bill id -> its lines
    };
    void expectAddsUp(const Books& books, const char* where)
    {
        QHash<QString, double> balance = books.opening, stock = startStock;
        for (const QVariantMap& b : books.bills) {
            const QString type = b.value("transaction_type").toString();
            const bool up = type == "sale" || type == "purchaseReturn";
            balance[b.value("party_id").toString()] += up ? b.value("total_amount").toDouble() : -b.value("total_amount").toDouble();
            for (const QVariantMap& l : books.lines.value(b.value("id").toString()))
                stock[l.value("item_id").toString()] += up ? -l.value("quantity").toDouble() : l.value("quantity").toDouble();
        }
        for (const QVariantMap& p : books.payments) {
            const QString type = p.value("payment_type").toString();
            balance[p.value("party_id").toString()] += type == "in" ? -p.value("amount").toDouble() : type == "out" ? p.value("amount").toDouble() : 0;
        }
        for (auto it = books.balance.cbegin(); it != books.balance.cend(); ++it)
            EXPECT_NEAR(it.value(), balance.value(it.key()), 1e-6) << where << ": balance of " << it.key().toStdString();
        for (auto it = books.stock.cbegin(); it != books.stock.cend(); ++it)
            EXPECT_NEAR(it.value(), stock.value(it.key()), 1e-6) << where << ": stock of " << it.key().toStdString();
    }
    Books cloudBooks()
    {
        Books books;
        const auto docs = [&](const QString& collection) {
            QList<CloudDocument> out;
            EXPECT_FALSE(backend->list(tree(owner, "biz-1", collection), &out));
            return out;
        };
        for (const CloudDocument& d : docs("parties")) {
            books.balance.insert(d.id(), d.data.value("outstanding_balance").toDouble());
            books.opening.insert(d.id(), d.data.value("opening_balance").toDouble());
        }
        for (const CloudDocument& d : docs("inventory")) books.stock.insert(d.id(), d.data.value("current_stock").toDouble());
        for (const CloudDocument& d : docs("transactions")) {
            books.bills << d.data;
            for (const QVariant& l : d.data.value("items").toList()) books.lines[d.id()] << l.toMap();
        }
        for (const CloudDocument& d : docs("payments")) books.payments << d.data;
        return books;
    }
    Books localBooks()
    {
        Books books;
        SqliteConnection& c = db->database();
        for (const QVariantMap& p : c.query("SELECT * FROM parties")) {
            books.balance.insert(p.value("id").toString(), p.value("outstanding_balance").toDouble());
            books.opening.insert(p.value("id").toString(), p.value("opening_balance").toDouble());
        }
        for (const QVariantMap& i : c.query("SELECT * FROM items")) books.stock.insert(i.value("id").toString(), i.value("current_stock").toDouble());
        books.bills = c.query("SELECT * FROM transactions");
        for (const QVariantMap& l : c.query("SELECT * FROM transaction_items")) books.lines[l.value("transaction_id").toString()] << l;
        books.payments = c.query("SELECT * FROM payments");
        return books;
    }
};

TEST_P(LargeUnit, EveryCommitLeavesTheCloudWithBooksThatAddUp)
{
    // Pushed before the day: three sales the day changes.
    for (int i = 0; i < 3; ++i) sale(id("pre", i), "biz-1-cust", i);
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_EQ(db->pendingWorkTotal(), 0);

    for (int i = 0; i < kDay; ++i) sale(id("day", i), "biz-1-cust", i);
    const auto edit = [&](const QString& id, const QString& party, const QString& item, double quantity, double total) {
        db->editTransaction(bill(id, TransactionType::sale, party, total, "2026-03-09T10:00:00.000"),
                            {line(id + "-l", id, item, quantity, 10)});
    };
    edit(id("pre", 0), "biz-1-cust", "biz-1-rice", 5, 44);
    db->deleteTransaction(id("pre", 1));
    edit(id("pre", 2), "biz-1-supp", "biz-1-soap", 2, 20);
    edit(id("day", 10), "biz-1-cust", "biz-1-soap", 7, 70);
    db->deleteTransaction(id("day", 20));
    edit(id("day", 30), "biz-1-supp", "biz-1-rice", 1, 15);
    db->saveTransaction(bill("day-pur", TransactionType::purchase, "biz-1-supp", 900, "2026-03-09T18:00:00.000"),
                        {line("day-pur-l", "day-pur", "biz-1-soap", 30, 30)});
    db->deleteTransaction(id("day", 40));
    sale(id("day", 40), "biz-1-cust", 3); // saved again under the deleted one's id
    expectAddsUp(localBooks(), "the device before the push");

    // The connection drops after the day's first commits: every later write is refused.
    const Cut cut = GetParam();
    int billCommits = 0;
    documents->refuse = [&](const CloudWrite&) {
        return billCommits > cut.afterCommits ? CloudError::documents("unavailable", "down") : CloudError();
    };
    documents->beforeWrite = [&](const QList<CloudWrite>& writes) {
        if (std::any_of(writes.begin(), writes.end(), [](const CloudWrite& w) { return w.path.contains("/transactions/"); }))
            ++billCommits;
    };
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    ASSERT_GT(billCommits, cut.afterCommits) << "the day went up in fewer commits than the cut";
    EXPECT_GT(db->pendingWorkTotal(), 0);
    expectAddsUp(cloudBooks(), "the cloud after the cut");

    if (cut.deleteThem) {
        SyncService::wipeStore(*db, SyncService::Loss::Accepted);
        ASSERT_EQ(await(sync->restoreDataDown(false)), "");
        expectAddsUp(localBooks(), "the device after \"delete them\"");
        EXPECT_EQ(db->pendingWorkTotal(), 0);
        return;
    }
    documents->refuse = nullptr;
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_EQ(db->pendingWorkTotal(), 0);
    expectAddsUp(cloudBooks(), "the cloud after the push that went through");
    const QHash<QString, QStringList> before = snapshot();
    SyncService::wipeStore(*db, SyncService::Loss::Refused);
    ASSERT_EQ(await(sync->restoreDataDown(false)), "");
    const QHash<QString, QStringList> after = snapshot();
    for (const QString& table : kTables) EXPECT_EQ(after.value(table), before.value(table)) << table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cuts, LargeUnit,
                         ::testing::Values(Cut{1, false}, Cut{1, true}, Cut{2, false}, Cut{2, true}),
                         [](const ::testing::TestParamInfo<Cut>& info) {
                             return QStringLiteral("After%1Commits%2").arg(info.param.afterCommits)
                                 .arg(info.param.deleteThem ? "ThenDeleteThem" : "ThenPush").toStdString();
                         });

} // namespace
