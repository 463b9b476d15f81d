// The one-step full return of a saved bill: the return bill's own stock and balance effects, the
// settling of the returned bill in the same transaction, ids that stay unique within one
// millisecond, and a refused return that leaves everything as it was.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "business_fixture.h"
#include "core/database/billed_figures.h"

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
        {"the rest of the bill is credited, whatever figure the caller gives", 2000, 1500, PaymentStatus::partial, 2000, 0,
         "paid"},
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

        const QString returnId = db->saveReturn(id, returnOf(TransactionType::saleReturn, "cust", 1180), {lineOf("soap", 3, 100)});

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
    QVariantMap endless = returnOf(TransactionType::saleReturn, "cust", 300);
    endless.insert("discount_amount", qInf());
    EXPECT_FALSE(errorOf([&] { db->saveReturn("s1", endless, {lineOf("soap", 1, 100)}); }).isEmpty());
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

namespace {

// A sale of 6 soap at 100, unpaid, and the return rows as the checkout hands them to the store: a
// bill of its own naming the sale in returned_bill_id.
class ReturnAgainstBillTest : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        db->saveTransaction(bill("sale", TransactionType::sale, "cust", 600, "2026-03-01T10:00:00.000", 600, PaymentStatus::pending),
                            {line("sale-a", "sale", "soap", 6, 100)});
    }
    QVariantMap checkoutReturn(const QString& id, double quantity, const QString& party = "cust",
                               TransactionType kind = TransactionType::saleReturn)
    {
        QVariantMap r = bill(id, kind, party, 100 * quantity, "2026-03-02T10:00:00.000");
        r.insert("returned_bill_id", "sale");
        return r;
    }
    double pending() { return stored("sale").value("pending_amount").toDouble(); }
    QString status() { return stored("sale").value("payment_status").toString(); }
};

} // namespace

// Every write of a return naming a bill keeps the store's rules: a line above what the bill has
// left, another party or a kind that does not fit is refused and writes nothing, whichever
// operation writes it; what is taken back is counted over every return against the bill.
TEST_F(ReturnAgainstBillTest, NoWriteTakesBackMoreThanTheBillSoldOrReturnsItToAnotherParty)
{
    db->saveTransaction(checkoutReturn("r1", 4), {line("r1-a", "r1", "soap", 4, 100)});
    EXPECT_DOUBLE_EQ(db->returnableQuantities("sale").value("soap"), 2);
    EXPECT_FALSE(db->isReturnedInFull("sale"));
    const QString before = snapshot();
    const QString above = "soap: only 2 can still be returned on bill B/sale.";
    struct Case {
        const char* name;
        std::function<void()> write;
        QString error;
    };
    const QList<Case> cases = {
        {"a second checkout return of 3", [&] { db->saveTransaction(checkoutReturn("r2", 3), {line("r2-a", "r2", "soap", 3, 100)}); }, above},
        {"two lines of one item adding up above", [&] {
             db->saveTransaction(checkoutReturn("r2", 3), {line("r2-a", "r2", "soap", 2, 100), line("r2-b", "r2", "soap", 1, 100)});
         }, above},
        {"an item the bill never sold", [&] { db->saveTransaction(checkoutReturn("r2", 1), {line("r2-a", "r2", "rice", 1, 100)}); },
         "rice: only 0 can still be returned on bill B/sale."},
        {"the first return edited up to 7", [&] { db->editTransaction(checkoutReturn("r1", 7), {line("r1-b", "r1", "soap", 7, 100)}); },
         "soap: only 6 can still be returned on bill B/sale."},
        {"another party", [&] { db->saveTransaction(checkoutReturn("r2", 1, "supp"), {line("r2-a", "r2", "soap", 1, 100)}); },
         "A return against bill B/sale is made to that bill's party."},
        {"a purchase return against a sale", [&] {
             db->saveTransaction(checkoutReturn("r2", 1, "cust", TransactionType::purchaseReturn), {line("r2-a", "r2", "soap", 1, 100)});
         }, "A return against a sale is a sale return, against a purchase a purchase return; a return is not returned"},
        {"the one-step return of a return", [&] { db->saveReturn("r1", returnOf(TransactionType::saleReturn, "cust", 400), {lineOf("soap", 4, 100)}); },
         "A return against a sale is a sale return, against a purchase a purchase return; a return is not returned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.write), c.error);
        EXPECT_EQ(snapshot(), before) << "nothing written";
    }
    // The one-step return takes what is left: 2 soap, and the 200 of the sale's value left.
    const QString rest = db->saveReturn("sale", returnOf(TransactionType::saleReturn, "cust", 600, 0), {lineOf("soap", 6, 100)});
    EXPECT_DOUBLE_EQ(stored(rest).value("total_amount").toDouble(), 200);
    EXPECT_DOUBLE_EQ(db->getTransactionItems(rest).value(0).value("quantity").toDouble(), 2);
    EXPECT_TRUE(db->isReturnedInFull("sale"));
    EXPECT_DOUBLE_EQ(stock("soap"), 100);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    EXPECT_DOUBLE_EQ(pending(), 0);
    EXPECT_EQ(status(), "paid");
}

// A return the checkout saves against a bill settles it as the one-step return does, and an edit,
// a save over the same id or a deletion of the return gives back exactly what it took first.
TEST_F(ReturnAgainstBillTest, EveryWriteOfAReturnSettlesItsBillAndGivesBackExactly)
{
    db->saveTransaction(checkoutReturn("r1", 1), {line("r1-a", "r1", "soap", 1, 100)});
    EXPECT_DOUBLE_EQ(pending(), 500);
    EXPECT_EQ(status(), "partial");
    EXPECT_DOUBLE_EQ(stored("r1").value("returned_bill_settled").toDouble(), 100);

    db->editTransaction(checkoutReturn("r1", 2), {line("r1-b", "r1", "soap", 2, 100)});
    EXPECT_DOUBLE_EQ(pending(), 400) << "the edit gave back 100 and took 200";
    EXPECT_EQ(stored("r1").value("returned_bill_id"), "sale");
    EXPECT_DOUBLE_EQ(stored("r1").value("returned_bill_settled").toDouble(), 200);

    // Without returned_bill_id in the header an edit keeps the bill the return names.
    QVariantMap plain = checkoutReturn("r1", 6);
    plain.remove("returned_bill_id");
    db->editTransaction(plain, {line("r1-c", "r1", "soap", 6, 100)});
    EXPECT_EQ(stored("r1").value("returned_bill_id"), "sale");
    EXPECT_DOUBLE_EQ(pending(), 0);
    EXPECT_EQ(status(), "paid");
    EXPECT_DOUBLE_EQ(stored("r1").value("returned_bill_settled").toDouble(), 600);

    db->revertTransactionImpact("r1");
    db->saveTransaction(checkoutReturn("r1", 3), {line("r1-d", "r1", "soap", 3, 100)});
    EXPECT_DOUBLE_EQ(pending(), 300);
    EXPECT_DOUBLE_EQ(stock("soap"), 100 - 6 + 3);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 300);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));

    db->deleteTransaction("r1");
    EXPECT_DOUBLE_EQ(pending(), 600);
    EXPECT_EQ(status(), "pending");
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 600);
    EXPECT_DOUBLE_EQ(stock("soap"), 94);
}

// The returned bill: deleted only once no return stands against it, edited only so that it still
// sells what its returns took back, and to the same party.
TEST_F(ReturnAgainstBillTest, TheReturnedBillIsNotDeletedOrCutBelowItsReturns)
{
    db->saveTransaction(checkoutReturn("r1", 4), {line("r1-a", "r1", "soap", 4, 100)});
    const QString before = snapshot();
    const QString refusal = "Return B/r1 stands against bill B/sale. Delete the return first.";
    EXPECT_EQ(errorOf([&] { db->deleteTransaction("sale", QStringLiteral("gone")); }), refusal);
    EXPECT_EQ(errorOf([&] {
                  db->editTransaction(bill("sale", TransactionType::sale, "cust", 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending),
                                      {line("sale-b", "sale", "soap", 3, 100)});
              }),
              refusal);
    EXPECT_EQ(errorOf([&] {
                  db->editTransaction(bill("sale", TransactionType::sale, "supp", 600, "2026-03-01T10:00:00.000", 600, PaymentStatus::pending),
                                      {line("sale-b", "sale", "soap", 6, 100)});
              }),
              refusal);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM audit_logs"), 0) << "no entry for a refused deletion";

    db->editTransaction(bill("sale", TransactionType::sale, "cust", 500, "2026-03-01T10:00:00.000", 100, PaymentStatus::partial),
                        {line("sale-b", "sale", "soap", 4, 100), line("sale-c", "sale", "rice", 1, 100)});
    EXPECT_DOUBLE_EQ(stock("soap"), 100);
    db->deleteTransaction("r1");
    db->deleteTransaction("sale");
    EXPECT_DOUBLE_EQ(stock("soap"), 100);
    EXPECT_DOUBLE_EQ(stock("rice"), 50);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
}

namespace {

// A sale of 10 rice at 100 with 10 % off the bill and 5 % GST on top: items 1000, discount 100,
// GST 45, total 945; unpaid. 4 of them charged 378, of which 18 GST.
class ReturnValueTest : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        db->database().execute("UPDATE items SET tax_rate_percent = 5 WHERE id IN ('rice', 'soap')");
        QVariantMap sale = bill("sale", TransactionType::sale, "cust", 945, "2026-03-01T10:00:00.000", 945, PaymentStatus::pending);
        sale.insert("discount_amount", 100.0);
        sale.insert("tax_amount", 45.0);
        db->saveTransaction(sale, {line("sale-a", "sale", "rice", 10, 100)});
    }
    // A return as a screen might send it: the lines at a rate and discount per unit, a bill
    // discount and a total of its own.
    QVariantMap returnRow(const QString& id, double total, double billDiscount = 0)
    {
        QVariantMap r = bill(id, TransactionType::saleReturn, "cust", total, "2026-03-02T10:00:00.000");
        r.insert("returned_bill_id", "sale");
        r.insert("discount_amount", billDiscount);
        return r;
    }
    static QVariantMap riceLine(const QString& id, const QString& returnId, double quantity, double rate, double discount = 0)
    {
        QVariantMap l = line(id, returnId, "rice", quantity, rate);
        l.insert("discount_amount", discount);
        return l;
    }
};

} // namespace

// Whatever a screen sends, a return against the bill credits no more than the bill charged for
// what comes back, to the paisa, summed over every return against it, and
// the bill is not edited below what its returns credited. A refusal says the most it may credit
// and writes nothing.
TEST_F(ReturnValueTest, NoReturnCreditsMoreThanTheBillChargedForWhatCameBack)
{
    const QString above378 = "rice: bill B/sale charged ₹378.00 for what is being returned. A return cannot credit more.";
    struct Case {
        const char* name;
        double total;
        double billDiscount;
        std::optional<std::array<double, 3>> line; // quantity, rate, discount per unit; none: no line
        QString error; // empty: written
    };
    const QList<Case> cases = {
        {"the bill's discount left out", 420, 0, {{4, 100, 0}}, above378},
        {"today's higher rate", 453.6, 48, {{4, 120, 0}}, above378},
        {"tax the bill did not charge", 378 + 10, 0, {{4, 100, 10}}, above378},
        {"a paisa over", 378.01, 0, {{4, 100, 10}}, above378},
        {"ten paise over is", 378.10, 0, {{4, 100, 10}}, above378},
        {"without lines, above the bill", 1000, 0, std::nullopt,
         "B/sale: bill B/sale charged ₹0.00 for what is being returned. A return cannot credit more."},
        {"the share of the bill discount on the return", 378, 40, {{4, 100, 0}}, ""},
        {"a discount a unit the bill's line did not give", 378, 0, {{4, 100, 10}},
         "rice comes back at the rate it was billed at: ₹100.00 a unit, less ₹0.00 discount. A return takes no other rate."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("try-%1").arg(++n);
        QList<QVariantMap> lines;
        if (c.line) lines << riceLine(id + "-a", id, (*c.line)[0], (*c.line)[1], (*c.line)[2]);
        const QString before = snapshot();
        EXPECT_EQ(errorOf([&] { db->saveTransaction(returnRow(id, c.total, c.billDiscount), lines); }), c.error);
        if (c.error.isEmpty())
            db->deleteTransaction(id);
        else
            EXPECT_EQ(snapshot(), before) << "nothing written";
    }

    // Counted over every return: 4 for 378, then 6 for 567, and nothing more on any road.
    db->saveTransaction(returnRow("r1", 378), {riceLine("r1-a", "r1", 4, 100)});
    EXPECT_EQ(errorOf([&] { db->saveTransaction(returnRow("r2", 600), {riceLine("r2-a", "r2", 6, 100)}); }),
              "rice: bill B/sale charged ₹567.00 for what is being returned. A return cannot credit more.");
    EXPECT_EQ(errorOf([&] { db->editTransaction(returnRow("r1", 400), {riceLine("r1-b", "r1", 4, 100)}); }), above378)
        << "an edit of the return is held to the same";
    // The returned bill is not cut below what its return credited: 4 at 80 no longer cover 378.
    QVariantMap cheaper = bill("sale", TransactionType::sale, "cust", 756, "2026-03-01T10:00:00.000", 378, PaymentStatus::partial);
    cheaper.insert("discount_amount", 80.0);
    cheaper.insert("tax_amount", 36.0);
    EXPECT_EQ(errorOf([&] { db->editTransaction(cheaper, {line("sale-b", "sale", "rice", 10, 80)}); }),
              "Return B/r1 stands against bill B/sale. Delete the return first.");
    const QString rest = db->saveReturn("sale", returnRow("", 945, 100), {lineOf("rice", 10, 100)});
    EXPECT_NEAR(stored(rest).value("total_amount").toDouble(), 567, 1e-9);
    EXPECT_NEAR(stored(rest).value("discount_amount").toDouble(), 60, 1e-9) << "the bill discount's share of the 6";
    EXPECT_NEAR(storedBalance("cust"), 0, 1e-9);
    EXPECT_NEAR(storedBalance("cust"), computedBalance("cust"), 1e-9);
}

namespace {

int countStep(void* steps)
{
    ++*static_cast<qint64*>(steps);
    return 0;
}

} // namespace

// Whether a return stands against a bill is asked by the history's menu, by a deletion and by an
// edit of the bill, on the UI thread: it looks at the returns naming the bill only, never through
// the business's other bills (whose count grows with the shop).
TEST_F(ReturnAgainstBillTest, LookingForAReturnAgainstABillDoesNotWalkTheBusinessBills)
{
    db->saveTransaction(checkoutReturn("r1", 2), {line("r1-a", "r1", "soap", 2, 100)});
    sqlite3* handle = sqlite3_db_handle(db->database().prepareCached(QStringLiteral("SELECT 1")));
    qint64 steps = 0;
    sqlite3_progress_handler(handle, 1, &countStep, &steps);
    const QString refusal = "Return B/r1 stands against bill B/sale. Delete the return first.";
    struct Ask {
        const char* name;
        std::function<void()> run;
    };
    const QList<Ask> asks = {
        {"the standing return", [&] { EXPECT_EQ(db->returnAgainst("sale"), QStringLiteral("B/r1")); }},
        {"a deletion", [&] { EXPECT_EQ(errorOf([&] { db->deleteTransaction("sale"); }), refusal); }},
        {"an edit", [&] {
             EXPECT_EQ(errorOf([&] {
                           db->editTransaction(bill("sale", TransactionType::sale, "cust", 100, "2026-03-01T10:00:00.000", 100,
                                                    PaymentStatus::pending),
                                               {line("sale-b", "sale", "soap", 1, 100)});
                       }),
                       refusal);
         }},
    };
    const auto stepsOf = [&](const Ask& ask) {
        steps = 0;
        ask.run();
        return steps;
    };
    QList<qint64> small;
    for (const Ask& ask : asks) small << stepsOf(ask);
    // Two thousand more sales of the business, dated after it, as a busy shop has.
    db->database().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, total_amount, "
        "payment_status, pending_amount) SELECT 'more-' || i, 'biz-1', 'sale', 'cust', 'M/' || i, "
        "'2026-03-05T10:00:00.000', 100, 'paid', 0 FROM n"));
    for (qsizetype i = 0; i < asks.size(); ++i) {
        SCOPED_TRACE(asks.at(i).name);
        EXPECT_LE(stepsOf(asks.at(i)), small.at(i) + 50);
    }
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
}

namespace {

// Bills as the checkout writes them (figures worked by hand), returned in pieces. Each return must
// be accepted at its hand credit and refused a paisa above it; the credits add up to what the bill
// charged for what came back, and to the bill's total once everything is back.
struct Piece {
    const char* item;
    double quantity;
    double credit; // worked by hand
};
struct BillLine {
    const char* item;
    double quantity;
    double rate;
    double taxRate; // the item's rate when the bill is made
};
struct Sequence {
    const char* name;
    QList<BillLine> lines;
    double discount; // flat, on the bill
    double tax; // CGST + SGST, each rounded once
    double total;
    QList<std::pair<const char*, double>> rateAfter; // an item's GST rate changed after the bill
    QList<Piece> pieces;
};

// 10 at 33.33 = 333.30, 7 % off = 23.33, net 309.97, GST 18 % = 55.79 (27.90 + 27.90 = 55.80):
// 365.77. A unit's share of the value back after k units: round(30997 k / 10) + round(5580 k / 10)
// paise, so the credits run 36.58, 36.57, 36.58, 36.58, 36.58, 36.57, 36.58, 36.58, 36.57, 36.58.
// 0.010 kg at 640/kg = 6.40 + 5 % (0.16 + 0.16) = 6.72; k thousandths back are worth
// round(64 k) + round(3.2 k) paise: 0.67, 0.67, 0.68, 0.67, 0.67, 0.67, 0.67, 0.68, 0.67, 0.67.
// Soap 1,000 at 5 % and a fan 1,000 at 28 %: 2,330; the soap credits its 1,050 and the fan its
// 1,280 whatever the soap's rate is today.
// Inclusive at 18 %: 3 at 100 = 300 holding 45.76 (22.88 + 22.88); one unit at a time credits 100
// each (taxable 84.75, 84.74, 84.75 and tax 15.25, 15.26, 15.25).
// Rice 3 x 99.99 = 299.97 at 5 % (14.9985) and oil 2 x 150.50 = 301.00 at 12 % (36.12): GST
// 51.1185, halves 25.56 + 25.56 = 51.12 (rice 15.00, oil 36.12), total 652.09. Oil 1: 150.50 +
// 18.06 = 168.56; rice 2: 199.98 + 10.00 = 209.98; oil 1: 168.56; rice 1: 99.99 + 5.00 = 104.99.
const QList<Sequence> kSequences = {
    {"ten one-unit returns of a discounted taxed line",
     {{"soap", 10, 33.33, 18}}, 23.33, 55.80, 365.77, {},
     {{"soap", 1, 36.58}, {"soap", 1, 36.57}, {"soap", 1, 36.58}, {"soap", 1, 36.58}, {"soap", 1, 36.58},
      {"soap", 1, 36.57}, {"soap", 1, 36.58}, {"soap", 1, 36.58}, {"soap", 1, 36.57}, {"soap", 1, 36.58}}},
    {"ten thousandths of a kilogram",
     {{"rice", 0.010, 640, 5}}, 0, 0.32, 6.72, {},
     {{"rice", 0.001, 0.67}, {"rice", 0.001, 0.67}, {"rice", 0.001, 0.68}, {"rice", 0.001, 0.67}, {"rice", 0.001, 0.67},
      {"rice", 0.001, 0.67}, {"rice", 0.001, 0.67}, {"rice", 0.001, 0.68}, {"rice", 0.001, 0.67}, {"rice", 0.001, 0.67}}},
    {"the soap's rate raised after the bill",
     {{"soap", 10, 100, 5}, {"fan", 1, 1000, 28}}, 0, 330, 2330, {{"soap", 28}},
     {{"soap", 10, 1050}, {"fan", 1, 1280}}},
    {"the soap's rate lowered after the bill",
     {{"soap", 10, 100, 5}, {"fan", 1, 1000, 28}}, 0, 330, 2330, {{"soap", 0}},
     {{"fan", 1, 1280}, {"soap", 10, 1050}}},
    {"tax contained in the prices",
     {{"soap", 3, 100, 18}}, 0, 45.76, 300, {{"soap", 5}},
     {{"soap", 1, 100}, {"soap", 1, 100}, {"soap", 1, 100}}},
    {"two rates on one bill, returned crosswise",
     {{"rice", 3, 99.99, 5}, {"oil", 2, 150.50, 12}}, 0, 51.12, 652.09, {{"oil", 18}},
     {{"oil", 1, 168.56}, {"rice", 2, 209.98}, {"oil", 1, 168.56}, {"rice", 1, 104.99}}},
};

class ReturnSequenceTest : public ReturnsTest {
protected:
    void SetUp() override
    {
        ReturnsTest::SetUp();
        for (const char* id : {"fan", "oil"}) addItem(id, 50);
    }
    void setRate(const QString& item, double rate)
    {
        db->database().execute("UPDATE items SET tax_rate_percent = ? WHERE id = ?", {rate, item});
    }
    QVariantMap returnAgainst(const QString& id, const QString& billId, double total, double tax = 0)
    {
        QVariantMap r = bill(id, TransactionType::saleReturn, "cust", total, "2026-03-02T10:00:00.000");
        r.insert("returned_bill_id", billId);
        r.insert("tax_amount", tax);
        r.insert("cgst", tax / 2);
        r.insert("sgst", tax / 2);
        return r;
    }
    qint64 paise(double rupees) { return qRound64(rupees * 100); }
};

} // namespace

TEST_F(ReturnSequenceTest, EachReturnCreditsWhatComesBackLessWhatWasCreditedAndNoPaisaMore)
{
    int n = 0;
    for (const Sequence& s : kSequences) {
        SCOPED_TRACE(s.name);
        const QString billId = QStringLiteral("bill-%1").arg(++n);
        QList<QVariantMap> lines;
        for (const BillLine& l : s.lines) {
            setRate(l.item, l.taxRate);
            lines << line(billId + "-" + l.item, billId, l.item, l.quantity, l.rate);
        }
        QVariantMap sale = bill(billId, TransactionType::sale, "cust", s.total);
        sale.insert("discount_amount", s.discount);
        sale.insert("tax_amount", s.tax);
        sale.insert("cgst", s.tax / 2);
        sale.insert("sgst", s.tax / 2);
        db->saveTransaction(sale, lines);
        for (const auto& [item, rate] : s.rateAfter) setRate(item, rate);

        qint64 credited = 0;
        int k = 0;
        for (const Piece& p : s.pieces) {
            const QString id = billId + QStringLiteral("-r%1").arg(++k);
            // At the rate the bill's line of the item charged, as every return's line is.
            const auto billed = std::find_if(s.lines.cbegin(), s.lines.cend(),
                                             [&](const BillLine& l) { return QLatin1String(l.item) == QLatin1String(p.item); });
            const QList<QVariantMap> back{line(id + "-a", id, p.item, p.quantity, billed->rate)};
            const QString before = snapshot();
            EXPECT_NE(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, p.credit + 0.01), back); }), "")
                << "a paisa above return " << k;
            EXPECT_EQ(snapshot(), before);
            EXPECT_EQ(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, p.credit), back); }), "") << "return " << k;
            credited += paise(p.credit);
        }
        EXPECT_EQ(credited, paise(s.total)) << "everything back credits the bill's total";
        EXPECT_TRUE(db->isReturnedInFull(billId));
    }
}

// The one-step return of what remains credits the bill's value for it, less what the checkout's
// returns credited before it, with the GST of what remains as the bill charged it.
TEST_F(ReturnSequenceTest, TheOneStepReturnOfTheRestCreditsExactlyWhatIsLeft)
{
    const Sequence& s = kSequences.last(); // rice 3 at 5 % and oil 2 at 12 %, 652.09
    for (const BillLine& l : s.lines) setRate(l.item, l.taxRate);
    QVariantMap sale = bill("mixed", TransactionType::sale, "cust", s.total);
    sale.insert("tax_amount", s.tax);
    sale.insert("cgst", s.tax / 2);
    sale.insert("sgst", s.tax / 2);
    db->saveTransaction(sale, {line("mixed-a", "mixed", "rice", 3, 99.99), line("mixed-b", "mixed", "oil", 2, 150.50)});
    setRate("rice", 28);
    db->saveTransaction(returnAgainst("r1", "mixed", 168.56, 18.06), {line("r1-a", "r1", "oil", 1, 150.50)});
    db->saveTransaction(returnAgainst("r2", "mixed", 209.98, 10.00), {line("r2-a", "r2", "rice", 2, 99.99)});

    // Left: 1 rice (99.99 + 5.00) and 1 oil (150.50 + 18.06): 273.55, of which 23.06 GST.
    const QString rest = db->saveReturn("mixed", returnOf(TransactionType::saleReturn, "cust", s.total, s.tax),
                                        {lineOf("rice", 3, 99.99), lineOf("oil", 2, 150.50)});
    const QVariantMap made = stored(rest);
    EXPECT_EQ(paise(made.value("total_amount").toDouble()), 27355);
    EXPECT_EQ(paise(made.value("tax_amount").toDouble()), 2306);
    EXPECT_EQ(paise(made.value("cgst").toDouble()) + paise(made.value("sgst").toDouble()), 2306);
    EXPECT_EQ(paise(made.value("igst").toDouble()), 0);
    EXPECT_NEAR(storedBalance("cust"), 0, 1e-9) << "the sale's 652.09 all credited back";
}

// What remains takes its share of the bill's discount to the paisa: 10 soap at 33.33 with 23.33
// off; after three come back the seven left (233.31) carry 23.33 x 233.31 / 333.30 = 16.331, so
// 16.33, and the return credits what the bill charged for them: 365.77 less the 109.73 credited.
TEST_F(ReturnSequenceTest, TheOneStepReturnTakesItsShareOfTheBillsDiscountToThePaisa)
{
    const Sequence& s = kSequences.first();
    setRate("soap", 18);
    QVariantMap sale = bill("soaps", TransactionType::sale, "cust", s.total);
    sale.insert("discount_amount", s.discount);
    sale.insert("tax_amount", s.tax);
    sale.insert("cgst", s.tax / 2);
    sale.insert("sgst", s.tax / 2);
    db->saveTransaction(sale, {line("soaps-a", "soaps", "soap", 10, 33.33)});
    for (int k = 0; k < 3; ++k) {
        const QString id = QStringLiteral("soaps-r%1").arg(k);
        db->saveTransaction(returnAgainst(id, "soaps", s.pieces[k].credit), {line(id + "-a", id, "soap", 1, 33.33)});
    }
    // The history hands over the bill's own figures, its discount among them.
    QVariantMap header = returnOf(TransactionType::saleReturn, "cust", s.total, s.tax);
    header.insert("discount_amount", s.discount);
    const QString rest = db->saveReturn("soaps", header, {lineOf("soap", 10, 33.33)});
    const QVariantMap made = stored(rest);
    EXPECT_EQ(made.value("discount_amount").toDouble(), 16.33);
    EXPECT_EQ(paise(made.value("total_amount").toDouble()), 36577 - 10973);
}

// Each line keeps what it charged, so a reprint or report reads the bill as it was billed: the
// rate, the taxable value after the bill's discount and the tax, which add up to the bill.
TEST_F(ReturnSequenceTest, EachLineKeepsItsRateTaxableValueAndTax)
{
    const Sequence& s = kSequences.last();
    for (const BillLine& l : s.lines) setRate(l.item, l.taxRate);
    QVariantMap sale = bill("mixed", TransactionType::sale, "cust", s.total);
    sale.insert("tax_amount", s.tax);
    db->saveTransaction(sale, {line("mixed-a", "mixed", "rice", 3, 99.99), line("mixed-b", "mixed", "oil", 2, 150.50)});
    setRate("rice", 28);
    const QList<QVariantMap> kept = db->getTransactionItems("mixed");
    ASSERT_EQ(kept.size(), 2);
    EXPECT_DOUBLE_EQ(kept[0].value("tax_rate_percent").toDouble(), 5);
    EXPECT_EQ(kept[0].value("taxable_paise").toLongLong(), 29997);
    EXPECT_EQ(kept[0].value("tax_paise").toLongLong(), 1500);
    EXPECT_DOUBLE_EQ(kept[1].value("tax_rate_percent").toDouble(), 12);
    EXPECT_EQ(kept[1].value("taxable_paise").toLongLong(), 30100);
    EXPECT_EQ(kept[1].value("tax_paise").toLongLong(), 3612);
    const std::optional<BilledTax> billed = db->billedTax("mixed");
    ASSERT_TRUE(billed);
    EXPECT_DOUBLE_EQ(billed->ratePercent.value("rice"), 5) << "the rate billed, not today's 28";
}

// A discount the shop gives on one return stays with that return: three fans billed at 2,767.89
// each (2,345.67 + 422.22 GST), one of them credited with 200 off (2,145.67 + 386.22 = 2,531.89).
// Whichever carries the discount, every other fan credits what the bill charged for a fan and not
// a paisa more (before, the next return was let through at 3,003.89, paying the discount back),
// and all three the bill's total less the 236 the discount took off, the last by the one-step
// return too.
TEST_F(ReturnSequenceTest, ADiscountGivenOnOneReturnStaysWithIt)
{
    setRate("fan", 18);
    int n = 0;
    for (const bool oneStepLast : {false, true}) {
        for (int discounted = 1; discounted <= 3; ++discounted) {
            if (oneStepLast && discounted == 3) continue; // the one-step return gives no discount
            SCOPED_TRACE(QStringLiteral("discount on return %1%2").arg(discounted).arg(oneStepLast ? ", rest in one step" : "")
                             .toStdString());
            const QString billId = QStringLiteral("fans-%1").arg(++n);
            QVariantMap sale = bill(billId, TransactionType::sale, "cust", 8303.67, "2026-03-01T10:00:00.000", 8303.67,
                                    PaymentStatus::pending);
            sale.insert("tax_amount", 1266.66);
            sale.insert("cgst", 633.33);
            sale.insert("sgst", 633.33);
            db->saveTransaction(sale, {line(billId + "-a", billId, "fan", 3, 2345.67)});
            const double before = storedBalance("cust");
            qint64 credited = 0;
            for (int k = 1; k <= 3; ++k) {
                const QString id = billId + QStringLiteral("-r%1").arg(k);
                const bool off = k == discounted;
                const double credit = off ? 2531.89 : 2767.89, tax = off ? 386.22 : 422.22;
                if (k == 3 && oneStepLast) {
                    const QString rest = db->saveReturn(billId, returnOf(TransactionType::saleReturn, "cust", 8303.67, 1266.66),
                                                        {lineOf("fan", 3, 2345.67)});
                    EXPECT_EQ(paise(stored(rest).value("total_amount").toDouble()), paise(credit));
                    EXPECT_EQ(paise(stored(rest).value("tax_amount").toDouble()), paise(tax));
                    credited += paise(credit);
                    continue;
                }
                const QList<QVariantMap> back{line(id + "-a", id, "fan", 1, 2345.67)};
                if (!off) {
                    EXPECT_EQ(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, credit + 0.01, tax), back); }),
                              QStringLiteral("fan: bill B/%1 charged ₹2767.89 for what is being returned. A return cannot "
                                             "credit more.").arg(billId));
                }
                EXPECT_EQ(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, credit, tax), back); }), "") << k;
                credited += paise(credit);
            }
            EXPECT_EQ(credited, 830367 - 23600);
            EXPECT_TRUE(db->isReturnedInFull(billId));
            EXPECT_NEAR(storedBalance("cust") - before, -8067.67, 1e-6);
            EXPECT_NEAR(storedBalance("cust"), computedBalance("cust"), 1e-6);
        }
    }
}

// What a line says it charged is trusted only when it can be what the store wrote for its bill: a
// bill of 2 soap at 100 + 18 % (236) whose lines' kept figures were made hostile in the file (a
// copy restored before they were checked, a hand-edited file). Whatever they say, the one-step
// return credits exactly the bill's 236, a return of one soap at most its 118, sums never overflow
// (two lines of 5e18 paise each) and nothing credits less than the bill charged either.
TEST_F(ReturnSequenceTest, ALinesKeptFiguresBindNoReturnBeyondTheBill)
{
    setRate("soap", 18);
    struct Case {
        const char* name;
        const char* update; // SQL on the bill's lines
    };
    const Case cases[] = {
        {"900000 paise of tax on a 236 bill", "UPDATE transaction_items SET tax_paise = 900000 WHERE transaction_id = ?"},
        {"negative paise", "UPDATE transaction_items SET taxable_paise = -16400, tax_paise = -3600 WHERE transaction_id = ?"},
        {"5e18 paise", "UPDATE transaction_items SET taxable_paise = 5000000000000000000 WHERE transaction_id = ?"},
        {"two lines of 5e18 paise, past 64 bits together",
         "UPDATE transaction_items SET taxable_paise = 5000000000000000000, tax_paise = 5000000000000000000 "
         "WHERE transaction_id = ?"},
        {"a negative rate", "UPDATE transaction_items SET tax_rate_percent = -18 WHERE transaction_id = ?"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString billId = QStringLiteral("soaps-%1").arg(++n);
        QVariantMap sale = bill(billId, TransactionType::sale, "cust", 236, "2026-03-01T10:00:00.000", 236, PaymentStatus::pending);
        sale.insert("tax_amount", 36.0);
        sale.insert("cgst", 18.0);
        sale.insert("sgst", 18.0);
        db->saveTransaction(sale, {line(billId + "-a", billId, "soap", 1, 100), line(billId + "-b", billId, "soap", 1, 100)});
        db->database().execute(QString::fromLatin1(c.update), {billId});

        const QString id = billId + "-r1";
        const QList<QVariantMap> one{line(id + "-a", id, "soap", 1, 100)};
        EXPECT_NE(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, 118.01, 18), one); }), "");
        EXPECT_EQ(errorOf([&] { db->saveTransaction(returnAgainst(id, billId, 118, 18), one); }), "");
        const QString rest = db->saveReturn(billId, returnOf(TransactionType::saleReturn, "cust", 236, 36),
                                            {lineOf("soap", 2, 100)});
        EXPECT_EQ(paise(stored(rest).value("total_amount").toDouble()), 11800);
        EXPECT_EQ(paise(stored(rest).value("tax_amount").toDouble()), 1800);
        EXPECT_EQ(paise(db->database()
                            .scalar("SELECT TOTAL(total_amount) FROM transactions WHERE returned_bill_id = ?", {billId})
                            .toDouble()),
                  23600);
    }
}

// What the store keeps of a bill's lines a restore takes: a bill whose tax is above its total (no
// lines can carry both; a fixture or an older version may save one) keeps its lines' rates but no
// shares, so its cloud copy restores; a bill that adds up keeps its shares, and they hold.
TEST_F(ReturnsTest, ABillWhoseTaxNoLinesCanCarryKeepsNoSharesAndItsCopyRestores)
{
    const struct {
        const char* id;
        double total, tax;
        bool shares;
    } cases[] = {{"odd", 10, 36, false}, {"fair", 118, 18, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QVariantMap b = bill(c.id, TransactionType::sale, "cust", c.total);
        b.insert("tax_amount", c.tax);
        db->saveTransaction(b, {line(QString(c.id) + "-1", c.id, "soap", 1, 100)});
        const QList<QVariantMap> lines = db->getTransactionItems(c.id);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].value("taxable_paise").isNull(), !c.shares);
        EXPECT_EQ(lines[0].value("tax_paise").isNull(), !c.shares);
        EXPECT_FALSE(lines[0].value("tax_rate_percent").isNull()) << "the rate billed is kept";
        if (c.shares) EXPECT_EQ(lines[0].value("tax_paise").toLongLong(), 1800);
        EXPECT_TRUE(BilledFigures::hold(stored(c.id), lines)) << "a restore takes what the store kept";
    }
}
