// The one-step full return of a saved bill: the return bill's own stock and balance effects, the
// settling of the returned bill in the same transaction, ids that stay unique within one
// millisecond, and a refused return that leaves everything as it was.
#include "business_fixture.h"

namespace {

class ReturnsTest : public BusinessTest {
protected:
    // A return of the bill as the history hands it to the store: its kind, party, total and tax.
    static QVariantMap returnOf(TransactionType kind, const QString& party, double total, double tax = 0)
    {
        return {{"transaction_type", toName(kind)}, {"party_id", party}, {"bill_number", "CN/2526/1"},
                {"date", "2026-03-15T10:30:00.000"}, {"total_amount", total}, {"pending_amount", 0.0},
                {"payment_status", "paid"}, {"tax_amount", tax}, {"cgst", tax / 2}, {"sgst", tax / 2}, {"igst", 0.0}};
    }
    static QVariantMap lineOf(const QString& item, double quantity, double rate)
    {
        return {{"item_id", item}, {"quantity", quantity}, {"rate_applied", rate}, {"discount_amount", 0.0}};
    }
    QVariantMap stored(const QString& id) { return db->getTransactionById(id).value_or(QVariantMap()); }
};

} // namespace

TEST_F(ReturnsTest, TheReturnedBillNoLongerStaysDueButThePartyBalanceMovesOnlyByTheReturn)
{
    struct Case {
        const char* name;
        double total;
        double pending;
        PaymentStatus status;
        double returned;
        double pendingAfter;
        const char* statusAfter;
    };
    const QList<Case> cases = {
        {"unpaid, fully returned", 1180, 1180, PaymentStatus::pending, 1180, 0, "paid"},
        {"part paid, pending below the return", 1180, 400, PaymentStatus::partial, 1180, 0, "paid"},
        {"pending above the return", 2000, 1500, PaymentStatus::partial, 1180, 320, "partial"},
        {"already paid", 1180, 0, PaymentStatus::paid, 1180, 0, "paid"},
        {"a residue of doubles is no debt", 0.3, 0.1 + 0.2, PaymentStatus::pending, 0.3, 0, "paid"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("sale-%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", c.total, "2026-03-01T10:00:00.000", c.pending, c.status),
                            {line("l-" + id, id, "soap", 3, 100)});
        db->markAsSynced(id, std::nullopt, db->changeMark());
        const double balance = storedBalance("cust"), soap = stock("soap");

        const QString returnId = db->saveReturn(id, returnOf(TransactionType::saleReturn, "cust", c.returned), {lineOf("soap", 3, 100)});

        const QVariantMap sale = stored(id);
        EXPECT_DOUBLE_EQ(sale.value("pending_amount").toDouble(), c.pendingAfter);
        EXPECT_EQ(sale.value("payment_status"), c.statusAfter);
        EXPECT_EQ(sale.value("is_synced").toInt(), 0) << "the settled bill goes up with the next push";
        EXPECT_DOUBLE_EQ(sale.value("total_amount").toDouble(), c.total) << "the returned bill keeps its total";
        EXPECT_NEAR(storedBalance("cust") - balance, -c.returned, 1e-9);
        EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
        EXPECT_DOUBLE_EQ(stock("soap") - soap, 3);
        EXPECT_EQ(stored(returnId).value("transaction_type"), "saleReturn");
    }
}

// (4) The return names its bill: deleting it gives the bill back exactly what the return settled,
// with the status that follows; the bill is not returned twice, and once the return is deleted
// it may be returned again. The cases are those above.
TEST_F(ReturnsTest, DeletingTheReturnGivesTheBillBackWhatItSettledAndABillIsReturnedOnce)
{
    struct Case {
        const char* name;
        double total;
        double pending;
        PaymentStatus status;
    };
    const QList<Case> cases = {
        {"unpaid", 1180, 1180, PaymentStatus::pending},
        {"part paid", 1180, 400, PaymentStatus::partial},
        {"pending above the return", 2000, 1500, PaymentStatus::partial},
        {"already paid", 1180, 0, PaymentStatus::paid},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("sale-%1").arg(++n);
        db->saveTransaction(bill(id, TransactionType::sale, "cust", c.total, "2026-03-01T10:00:00.000", c.pending, c.status),
                            {line("l-" + id, id, "soap", 3, 100)});
        const double balance = storedBalance("cust"), soap = stock("soap");
        const QString returnId = db->saveReturn(id, returnOf(TransactionType::saleReturn, "cust", 1180), {lineOf("soap", 3, 100)});
        EXPECT_EQ(stored(returnId).value("returned_bill_id"), id);
        EXPECT_TRUE(db->isReturnedInFull(id));
        const QString before = snapshot();
        EXPECT_EQ(errorOf([&] { db->saveReturn(id, returnOf(TransactionType::saleReturn, "cust", 1180), {lineOf("soap", 3, 100)}); }),
                  "Bill " + stored(id).value("bill_number").toString() + " has already been returned in full.");
        EXPECT_EQ(snapshot(), before) << "the second return writes nothing";

        db->markAsSynced(id, std::nullopt, db->changeMark());
        db->deleteTransaction(returnId);
        const QVariantMap sale = stored(id);
        EXPECT_DOUBLE_EQ(sale.value("pending_amount").toDouble(), c.pending);
        EXPECT_EQ(sale.value("payment_status"), toName(c.status));
        EXPECT_EQ(sale.value("is_synced").toInt(), 0) << "the bill owes again: pushed again";
        EXPECT_DOUBLE_EQ(storedBalance("cust"), balance);
        EXPECT_DOUBLE_EQ(stock("soap"), soap);
        EXPECT_FALSE(db->isReturnedInFull(id));
    }
}

TEST_F(ReturnsTest, APurchaseReturnTakesStockOutAndRaisesTheSupplierBalance)
{
    db->saveTransaction(bill("p1", TransactionType::purchase, "supp", 500, "2026-03-01T10:00:00.000", 500, PaymentStatus::pending),
                        {line("lp1", "p1", "rice", 5, 100)});
    const double balance = storedBalance("supp"), rice = stock("rice");
    const QString id = db->saveReturn("p1", returnOf(TransactionType::purchaseReturn, "supp", 500), {lineOf("rice", 5, 100)});
    EXPECT_DOUBLE_EQ(storedBalance("supp") - balance, 500);
    EXPECT_DOUBLE_EQ(stock("rice") - rice, -5);
    EXPECT_EQ(stored("p1").value("payment_status"), "paid");
    EXPECT_EQ(stored(id).value("transaction_type"), "purchaseReturn");
}

TEST_F(ReturnsTest, IdsAreUniqueWithinOneMillisecondAndLinesAreNumberedFromZero)
{
    for (const QString id : {"s1", "s2"})
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending),
                            {line(id + "-a", id, "soap", 1, 100), line(id + "-b", id, "rice", 1, 100), line(id + "-c", id, "soap", 1, 100)});
    const QList<QVariantMap> lines = {lineOf("soap", 1, 100), lineOf("rice", 1, 100), lineOf("soap", 1, 100)};
    // The fixed clock never moves: both returns are made "in the same millisecond".
    const QString first = db->saveReturn("s1", returnOf(TransactionType::saleReturn, "cust", 300), lines);
    const QString second = db->saveReturn("s2", returnOf(TransactionType::saleReturn, "cust", 300), lines);
    const qint64 ms = clock.at.toMSecsSinceEpoch();
    EXPECT_EQ(first, QStringLiteral("RTN-%1").arg(ms));
    EXPECT_EQ(second, QStringLiteral("RTN-%1").arg(ms + 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'saleReturn'"), 2);
    QStringList ids;
    for (const QVariantMap& l : db->getTransactionItems(first)) ids << l.value("id").toString();
    EXPECT_EQ(ids, (QStringList{"ITEM-" + first + "-0", "ITEM-" + first + "-1", "ITEM-" + first + "-2"}));
    EXPECT_EQ(db->getTransactionItems(second).size(), 3);
}

TEST_F(ReturnsTest, ARefusedReturnWritesNothing)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending),
                        {line("a", "s1", "soap", 1, 100)});
    const QString before = snapshot();
    // A bill of another business, a bill that is gone, an item not of this business (found only
    // once the return is half written), a value the store cannot hold.
    db->setActiveBusinessId("biz-2");
    EXPECT_EQ(errorOf([&] { db->saveReturn("s1", returnOf(TransactionType::saleReturn, "other-party", 300), {}); }),
              "Transaction not found");
    db->setActiveBusinessId("biz-1");
    EXPECT_EQ(errorOf([&] { db->saveReturn("gone", returnOf(TransactionType::saleReturn, "cust", 300), {}); }), "Transaction not found");
    EXPECT_FALSE(errorOf([&] { db->saveReturn("s1", returnOf(TransactionType::saleReturn, "cust", 300), {lineOf("other-item", 1, 100)}); })
                     .isEmpty());
    EXPECT_FALSE(
        errorOf([&] { db->saveReturn("s1", returnOf(TransactionType::saleReturn, "cust", qInf()), {lineOf("soap", 1, 100)}); }).isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ReturnsTest, AuditEntriesAreFoundById)
{
    EXPECT_FALSE(db->auditLogExists("AUDIT-1"));
    db->saveAuditLog({{"id", "AUDIT-1"}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", "x"},
                      {"description", "d"}, {"timestamp", "2026-03-15T10:30:00.000"}, {"user_id", "uid-1"}});
    EXPECT_TRUE(db->auditLogExists("AUDIT-1"));
    EXPECT_FALSE(db->auditLogExists("AUDIT-2"));
}
