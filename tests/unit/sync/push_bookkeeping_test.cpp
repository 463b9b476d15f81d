// What the store keeps and reads for the push: the unsynced bills with their lines, and
// the memory of bills deleted since the last push (what deleteTransaction notes, that a refused
// delete notes nothing, and that it is kept per business).
#include "../database/business_fixture.h"

namespace {

class DeletedBills : public BusinessTest {};

TEST_F(DeletedBills, DeleteNotesTheBillWithThePaymentsRecordedWithIt)
{
    db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100), {line("l1", "b1", "soap", 2, 50)},
                        payment("p1", "cust", 40, "in"));
    db->saveTransaction(bill("b2", TransactionType::sale, "cust", 30), {line("l2", "b2", "rice", 1, 30)});
    db->insertPayment(payment("p-free", "cust", 10, "in")); // not recorded with a bill
    ASSERT_TRUE(db->getDeletedBills().isEmpty());

    db->deleteTransaction("b2");
    db->deleteTransaction("b1");

    const QList<DatabaseHelper::DeletedBill> deleted = db->getDeletedBills();
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted[0].id, "b2");
    EXPECT_TRUE(deleted[0].paymentIds.isEmpty());
    EXPECT_EQ(deleted[1].id, "b1");
    EXPECT_EQ(deleted[1].paymentIds, QStringList{"p1"});

    db->forgetDeletedBill("b2");
    ASSERT_EQ(db->getDeletedBills().size(), 1);
    EXPECT_EQ(db->getDeletedBills().first().id, "b1");
}

TEST_F(DeletedBills, RefusedDeleteNotesNothing)
{
    db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100), {line("l1", "b1", "soap", 1, 100)});
    account.role = QStringLiteral("team");
    EXPECT_EQ(errorOf([&] { db->deleteTransaction("b1"); }), DatabaseHelper::kAccessDeniedMessage);
    account.role = QStringLiteral("admin");
    EXPECT_EQ(errorOf([&] { db->deleteTransaction("no-such-bill"); }), "Transaction not found");
    EXPECT_TRUE(db->getDeletedBills().isEmpty());
}

TEST_F(DeletedBills, KeptPerBusinessAndSurviveARestart)
{
    db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100), {line("l1", "b1", "soap", 1, 100)});
    db->deleteTransaction("b1");
    reopen();
    db->setActiveBusinessId("biz-2");
    EXPECT_TRUE(db->getDeletedBills().isEmpty());
    db->forgetDeletedBill("b1"); // another business's note stays
    db->setActiveBusinessId("biz-1");
    ASSERT_EQ(db->getDeletedBills().size(), 1);

    const QList<DatabaseHelper::DeletedBill> all = db->getAllDeletedBills();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().businessId, "biz-1");
    EXPECT_EQ(all.first().id, "b1");
}

// The push reads the unsynced bills a slice at a time: every unsynced bill of the active business
// once, in id order, each with the lines getTransactionItems gives for it in stored order.
TEST_F(DeletedBills, UnsyncedBillsComeInSlicesWithTheirLinesInStoredOrder)
{
    db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100),
                        {line("l-z", "b1", "soap", 1, 50), line("l-a", "b1", "rice", 1, 50)});
    db->saveTransaction(bill("b2", TransactionType::sale, "cust", 30), {line("l-m", "b2", "rice", 1, 30)});
    db->saveTransaction(bill("b3", TransactionType::sale, "cust", 30), {line("l-s", "b3", "rice", 1, 30)});
    db->saveTransaction(bill("b4", TransactionType::sale, "cust", 0), {});
    db->saveTransaction(bill("b5", TransactionType::sale, "cust", 30), {line("l-t", "b5", "soap", 1, 30)});
    db->markAsSynced("b3", std::nullopt, db->changeMark());
    db->setActiveBusinessId("biz-2");
    db->saveTransaction(bill("o1", TransactionType::sale, "other-party", 10), {line("l-o", "o1", "other-item", 1, 10)});
    db->setActiveBusinessId("biz-1");

    for (const int slice : {1, 2, 500}) {
        SCOPED_TRACE(slice);
        QStringList order;
        QVariant position;
        for (int reads = 0; reads < 10; ++reads) {
            QVariant next;
            const QList<DatabaseHelper::UnsyncedBill> bills = db->getUnsyncedBills(position, slice, &next);
            if (bills.isEmpty()) break;
            EXPECT_LE(bills.size(), slice);
            EXPECT_EQ(next, bills.last().row.value("id"));
            position = next;
            for (const DatabaseHelper::UnsyncedBill& b : bills) {
                const QString id = b.row.value("id").toString();
                order << id;
                EXPECT_EQ(b.row, *db->getTransactionById(id)) << id.toStdString();
                EXPECT_EQ(b.lines, db->getTransactionItems(id)) << id.toStdString();
            }
        }
        EXPECT_EQ(order, (QStringList{"b1", "b2", "b4", "b5"}));
    }
    QVariant next;
    const QList<DatabaseHelper::UnsyncedBill> first = db->getUnsyncedBills(QVariant(), 1, &next);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(first.first().lines.size(), 2);
    EXPECT_EQ(first.first().lines.first().value("id").toString(), "l-z");
}

// The push's marks (bills marked synced, change marks cleared) are written and leave the store's
// sync level as it was, so the saves after them are as lasting as before; whatever level that is.
TEST_F(DeletedBills, PushMarksAreWrittenAndLeaveTheSyncLevelAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> mark;
        std::function<bool()> marked;
    };
    SqliteConnection& store = db->database();
    const auto level = [&] { return store.scalar("PRAGMA synchronous").toInt(); };
    const QList<Case> cases = {
        {"bills marked synced",
         [&] {
             db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100), {line("l1", "b1", "soap", 1, 100)});
             ASSERT_EQ(db->markAllAsSynced({{"b1", std::nullopt, db->changeMark()}}), QStringList{"b1"});
         },
         [&] { return store.scalar("SELECT is_synced FROM transactions WHERE id = 'b1'").toInt() == 1; }},
        {"change marks cleared",
         [&] {
             QVariant next;
             const QList<DatabaseHelper::RowToPush> rows = db->getRowsToPush("parties", false, {}, 10, &next);
             ASSERT_FALSE(rows.isEmpty());
             QList<DatabaseHelper::PushedRow> pushed;
             for (const DatabaseHelper::RowToPush& row : rows) pushed.append({row.row.value("id").toString(), row.change});
             ASSERT_EQ(db->clearChangeMarks("parties", pushed), rows.size());
         },
         [&] { return db->countChangeMarks("parties") == 0; }},
    };
    for (const int was : {2, 3}) { // full, extra
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 at level %2").arg(c.name).arg(was).toStdString());
            store.execute(QStringLiteral("PRAGMA synchronous = %1").arg(was));
            c.mark();
            EXPECT_TRUE(c.marked());
            EXPECT_EQ(level(), was);
        }
    }
}

} // namespace
