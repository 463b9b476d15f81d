// The store's memory of bills deleted since the last push: what deleteTransaction notes, that a
// refused or rolled-back delete notes nothing, and that it is kept per business.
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
    // The notes come back in the order the deletes ran, b2 then b1, not in id order.
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted[0].id, "b2");
    // b2 was saved without a payment, so its list is empty; b1 lists only p1, and p-free, inserted
    // on its own, is in neither.
    EXPECT_TRUE(deleted[0].paymentIds.isEmpty());
    EXPECT_EQ(deleted[1].id, "b1");
    EXPECT_EQ(deleted[1].paymentIds, QStringList{"p1"});

    // Forgetting removes only the named note; b1's note stays for the next read.
    db->forgetDeletedBill("b2");
    ASSERT_EQ(db->getDeletedBills().size(), 1);
    EXPECT_EQ(db->getDeletedBills().first().id, "b1");
}

TEST_F(DeletedBills, RefusedDeleteNotesNothing)
{
    db->saveTransaction(bill("b1", TransactionType::sale, "cust", 100), {line("l1", "b1", "soap", 1, 100)});
    // A team role gets the access-denied message and an unknown id gets its own error; neither
    // leaves a note.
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
    // The note is read back after the store is reopened, so it is kept in the store itself.
    reopen();
    db->setActiveBusinessId("biz-2");
    // getDeletedBills reads only the active business's notes, so biz-2 sees none.
    EXPECT_TRUE(db->getDeletedBills().isEmpty());
    db->forgetDeletedBill("b1"); // another business's note stays
    db->setActiveBusinessId("biz-1");
    ASSERT_EQ(db->getDeletedBills().size(), 1);

    // getAllDeletedBills ignores the active business and tags each note with its businessId.
    const QList<DatabaseHelper::DeletedBill> all = db->getAllDeletedBills();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().businessId, "biz-1");
    EXPECT_EQ(all.first().id, "b1");
}

} // namespace
