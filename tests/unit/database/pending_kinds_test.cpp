// The work waiting for the cloud as the user made it (PendingKinds::count): a bill counts once with
// everything it moved (its items' stock, its party's balance, its payments), a payment recorded on
// its own once with its party, and every other change on its own; nothing is pending exactly when
// all three are 0. Each case starts from a business whose every record is in the cloud.
#include "business_fixture.h"
#include "core/database/pending_kinds.h"

namespace {

class WaitingWorkCount : public BusinessTest {
protected:
    // As after a complete push: no bill unsynced, no record marked, no deletion noted.
    void allInTheCloud()
    {
        db->pendingWorkTotal(); // makes the push's tables
        db->database().execute("UPDATE transactions SET is_synced = 1");
        for (const char* table : {"sync_changes", "sync_deletions", "sync_bill_effects", "sync_bill_moves"})
            db->database().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    void sale(const QString& id, const std::optional<QVariantMap>& pay = std::nullopt)
    {
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 150),
                            {line(id + "-1", id, "soap", 2, 50), line(id + "-2", id, "rice", 1, 50)}, pay);
    }
};

TEST_F(WaitingWorkCount, EachThingTheUserDidCountsOnceInItsOwnKind)
{
    struct Case {
        const char* name;
        std::function<void()> before; // in the cloud already
        std::function<void()> write;
        WaitingWork expected;
    };
    const QList<Case> cases = {
        {"nothing", {}, [] {}, {0, 0, 0}},
        {"two sales", {}, [&] { sale("s1"); sale("s2"); }, {2, 0, 0}},
        {"a cash sale with its payment", {}, [&] { sale("s1", payment("p1", "cust", 150, "in")); }, {1, 0, 0}},
        {"a receipt on account", {}, [&] { db->insertPayment(payment("p1", "cust", 500, "in")); }, {0, 1, 0}},
        {"a payment against a bill already in the cloud", [&] { sale("s1"); },
         [&] {
             QVariantMap p = payment("p1", "cust", 40, "in");
             p.insert("transaction_id", "s1");
             db->insertPayment(p);
         },
         {0, 1, 0}},
        {"a sale in the cloud, deleted here", [&] { sale("s1", payment("p1", "cust", 150, "in")); },
         [&] { db->deleteTransaction("s1"); }, {1, 0, 0}},
        {"a credit sale in the cloud, moved to another customer",
         [&] {
             db->saveTransaction(bill("s1", TransactionType::sale, "cust", 150, "2026-03-01T10:00:00.000", 150, PaymentStatus::pending),
                                 {line("s1-1", "s1", "soap", 2, 50), line("s1-2", "s1", "rice", 1, 50)});
         },
         [&] {
             addParty("ravi", PartyType::customer);
             allInTheCloud();
             db->editTransaction(bill("s1", TransactionType::sale, "ravi", 150, "2026-03-01T10:00:00.000", 150, PaymentStatus::pending),
                                 {line("s1-1", "s1", "soap", 2, 50), line("s1-2", "s1", "rice", 1, 50)});
         },
         {1, 0, 0}},
        {"a new item, an edited customer, an expense and the profile",
         {},
         [&] {
             addItem("oil", 3);
             addParty("cust", PartyType::customer, 75);
             db->insertExpense({{"id", "e1"}, {"description", "Rent"}, {"amount", 900.0}, {"date", "2026-03-01T09:00:00.000"}});
             db->saveBusinessProfile({{"id", "biz-1"}, {"name", "Shop"}, {"address", "Market Lane"}, {"phone", ""}, {"email", ""}, {"gstin", ""}});
         },
         {0, 0, 4}},
        {"two sales, a receipt and a new item", {},
         [&] {
             sale("s1");
             sale("s2");
             db->insertPayment(payment("p1", "supp", 500, "out"));
             addItem("oil", 3);
         },
         {2, 1, 1}},
        {"the other business's sale counts too", {},
         [&] {
             db->setActiveBusinessId("biz-2");
             db->saveTransaction(bill("o1", TransactionType::sale, "other-party", 10), {line("o1-1", "o1", "other-item", 1, 10)});
             db->setActiveBusinessId("biz-1");
         },
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path() + suffix);
        SetUp();
        if (c.before) c.before();
        allInTheCloud();
        c.write();
        const WaitingWork kinds = PendingKinds::count(*db);
        EXPECT_EQ(kinds.bills, c.expected.bills);
        EXPECT_EQ(kinds.payments, c.expected.payments);
        EXPECT_EQ(kinds.other, c.expected.other);
        EXPECT_EQ(kinds.total() == 0, db->pendingWorkTotal() == 0) << "nothing waits exactly when nothing is pending";
        EXPECT_LE(kinds.total(), db->pendingWorkTotal());
    }
}

} // namespace
