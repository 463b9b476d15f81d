// Saving, editing, reversing and deleting bills, and their effects on stock, party balances and
// linked payments, on new and upgraded files.
#include "business_fixture.h"

using BillsTest = BusinessFileTest;

TEST_P(BillsTest, EachKindMovesStockAndBalanceItsOwnWay)
{
    // One row of expectations per bill kind. Each case saves a bill of total 1000 with a single
    // soap line of quantity 4.
    struct Case {
        TransactionType type;
        QString party;
        double paid;
        double balanceMove; // for a total of 1000
        double stockMove;   // for a quantity of 4
        bool setsPurchaseRate;
    };
    // The balance moves are 1000 less what was paid, signed by kind. A sale with 400 paid adds
    // 600. A purchase with nothing paid takes off 1000. A purchase return with 250 paid adds 750.
    const QList<Case> cases = {
        {TransactionType::sale, "cust", 400, +600, -4, false},
        {TransactionType::purchase, "supp", 0, -1000, +4, true},
        {TransactionType::saleReturn, "cust", 0, -1000, +4, false},
        {TransactionType::purchaseReturn, "supp", 250, +750, -4, false},
    };
    // Numbers the bills bill-1 to bill-4. It also tells below whether the purchase, the second
    // case, has run yet.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(toName(c.type).toStdString());
        const QString id = QStringLiteral("bill-%1").arg(++n);
        // The cases share parties and the soap stock, so each one checks only the difference its
        // own bill makes.
        const double balanceBefore = storedBalance(c.party), soapBefore = stock("soap");
        std::optional<QVariantMap> pay;
        // Money comes in with sales and purchase returns and goes out with the other two kinds.
        const bool in = c.type == TransactionType::sale || c.type == TransactionType::purchaseReturn;
        // The payment goes in the bill's direction and is left out when the case pays nothing.
        if (c.paid > 0) pay = payment("pay-" + id, c.party, c.paid, in ? "in" : "out");
        // The line is 4 × 237.5 = 950, not 1000. The expected balance moves follow the header
        // total of 1000 less the payment.
        db->saveTransaction(bill(id, c.type, c.party, 1000), {line("l-" + id, id, "soap", 4, 237.5)}, pay);

        EXPECT_DOUBLE_EQ(storedBalance(c.party) - balanceBefore, c.balanceMove);
        EXPECT_DOUBLE_EQ(stock("soap") - soapBefore, c.stockMove);
        // After the first case the rate is still 0. From the purchase on it is 237.5, and the two
        // later kinds leave it as it is.
        EXPECT_DOUBLE_EQ(db->database().scalar("SELECT last_purchase_rate FROM items WHERE id = 'soap'").toDouble(),
                         n >= 2 ? 237.5 : 0.0);
        EXPECT_EQ(db->getTransactionItems(id).size(), 1);
        // The line map names no business, yet the stored line carries the active one.
        EXPECT_EQ(db->getTransactionItems(id).first().value("business_id"), "biz-1");
        if (pay) {
            // The payment saved with the bill is linked to that bill and stamped with the active
            // business.
            const auto rows = db->database().query("SELECT * FROM payments WHERE id = ?", {"pay-" + id});
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows.first().value("transaction_id"), id);
            EXPECT_EQ(rows.first().value("business_id"), "biz-1");
        }
        // The stored balance column must agree with the balance that the party list works out.
        EXPECT_DOUBLE_EQ(storedBalance(c.party), computedBalance(c.party));
    }
}

TEST_P(BillsTest, EditingABillWithALinkedPaymentKeepsThePaymentAndTheBalanceFormula)
{
    // The party owes 1000 less the 400 paid, so 600. Soap falls from 100 to 96.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000", 600, PaymentStatus::partial),
                        {line("l1", "s1", "soap", 4, 250)}, payment("pay-1", "cust", 400, "in"));
    const QString before = snapshot();

    // An edit that changes nothing (new line ids, as every save makes them).
    db->editTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000", 600, PaymentStatus::partial),
                        {line("l1-b", "s1", "soap", 4, 250)});
    // The edit passes no payment, yet the linked payment keeps its row, its link and its amount.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE id = 'pay-1' AND transaction_id = 's1' AND amount = 400"), 1);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 600);
    EXPECT_DOUBLE_EQ(stock("soap"), 96);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    // Apart from the new line id, the database must be exactly as it was, so a no-change edit
    // leaves no other trace.
    EXPECT_EQ(snapshot().replace("l1-b", "l1"), before);

    // An edit that changes quantity and total moves stock and balance by the difference only.
    db->editTransaction(bill("s1", TransactionType::sale, "cust", 1500, "2026-03-01T10:00:00.000", 1100, PaymentStatus::partial),
                        {line("l1-c", "s1", "soap", 5, 250), line("l2-c", "s1", "rice", 2, 125)});
    // Soap goes 100 − 5 = 95 and rice 50 − 2 = 48. The balance is 1500 less the kept payment of
    // 400, so 1100.
    EXPECT_DOUBLE_EQ(stock("soap"), 95);
    EXPECT_DOUBLE_EQ(stock("rice"), 48);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 1100);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    // Still one payment and exactly the two new lines; the old line is gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE transaction_id = 's1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transaction_items WHERE transaction_id = 's1'"), 2);
    EXPECT_DOUBLE_EQ(db->getTransactionPaymentsSum("s1"), 400);
}

TEST_P(BillsTest, AFailedEditChangesNothing)
{
    // Sale of 1000 with 400 paid: cust owes 600 and soap is at 96 before the failing edit.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000), {line("l1", "s1", "soap", 4, 250)},
                        payment("pay-1", "cust", 400, "in"));
    const QString before = snapshot();

    // The second line names an item of another business: the reversal already done is undone too.
    const QString error = errorOf([&] {
        db->editTransaction(bill("s1", TransactionType::sale, "cust", 2000),
                            {line("l1-b", "s1", "soap", 8, 250), line("l2-b", "s1", "other-item", 1, 10)});
    });
    EXPECT_EQ(error, "An item of the bill was not found in the active business.");
    EXPECT_EQ(snapshot(), before);

    // An unknown bill id is refused before anything is touched.
    EXPECT_EQ(errorOf([&] { db->editTransaction(bill("nope", TransactionType::sale, "cust", 1), {}); }), "Transaction not found");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(BillsTest, OnlyAnAdminMayEditOrDeleteAndAnUnknownRoleIsNoAdmin)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000), {line("l1", "s1", "soap", 4, 250)});
    const QString before = snapshot();
    // Both a non-admin role and no role at all must be refused.
    for (const std::optional<QString>& role : {std::optional<QString>("team"), std::optional<QString>()}) {
        // account is the fixture's signed-in account; its role is changed in place for each pass.
        account.role = role;
        EXPECT_EQ(errorOf([&] { db->editTransaction(bill("s1", TransactionType::sale, "cust", 1), {}); }),
                  "Access Denied: Only Admin can perform this action.");
        EXPECT_EQ(errorOf([&] { db->deleteTransaction("s1"); }), "Access Denied: Only Admin can perform this action.");
        EXPECT_EQ(snapshot(), before);
    }
    // With no account context at all, the delete is refused too.
    db->setAccountContext(nullptr);
    EXPECT_EQ(errorOf([&] { db->deleteTransaction("s1"); }), "Access Denied: Only Admin can perform this action.");
}

TEST_P(BillsTest, DeletionTakesBackStockBalanceAndLinkedPayments)
{
    // Purchase of 800 with 300 paid out: the supplier's balance is −500.
    db->saveTransaction(bill("p1", TransactionType::purchase, "supp", 800), {line("l1", "p1", "rice", 10, 80)},
                        payment("pay-1", "supp", 300, "out"));
    db->insertPayment(payment("loose", "supp", 50, "out")); // not linked: it stays
    // The loose payment of 50 out raises it to −450.
    EXPECT_DOUBLE_EQ(storedBalance("supp"), -450);

    db->deleteTransaction("p1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE id = 'p1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transaction_items WHERE transaction_id = 'p1'"), 0);
    // Only the loose payment is left for supp; the linked one went with the bill.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE party_id = 'supp'"), 1);
    // Rice had risen from 50 to 60 with the purchase and falls back to 50.
    EXPECT_DOUBLE_EQ(stock("rice"), 50);
    // With the bill and its payment gone, only the loose 50 paid out is left.
    EXPECT_DOUBLE_EQ(storedBalance("supp"), 50);
    EXPECT_DOUBLE_EQ(storedBalance("supp"), computedBalance("supp"));

    const QString before = snapshot();
    // A second delete of the same bill is refused and writes nothing.
    EXPECT_EQ(errorOf([&] { db->deleteTransaction("p1"); }), "Transaction not found");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(BillsTest, ABillMovedToAnotherPartyTakesItsLinkedPaymentAlong)
{
    // Each sale was paid in part by "cust"; an edit moves it to "cust2", and the payment made with
    // it goes with it, in the same transaction: "cust" keeps nothing of either bill.
    addParty("cust2", PartyType::customer);
    // For each bill: saved for cust with 400 paid, then edited over to cust2 with the same total.
    for (const char* id : {"s1", "s2"}) {
        db->saveTransaction(bill(id, TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000", 600, PaymentStatus::partial),
                            {line(QStringLiteral("l-%1").arg(id), id, "soap", 4, 250)},
                            payment(QStringLiteral("pay-%1").arg(id), "cust", 400, "in"));
        db->editTransaction(bill(id, TransactionType::sale, "cust2", 1000, "2026-03-01T10:00:00.000", 600, PaymentStatus::partial),
                            {line(QStringLiteral("l-%1-b").arg(id), id, "soap", 4, 250)});
    }
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
    // cust2 owes 1000 − 400 = 600 for each bill, so 1200.
    EXPECT_DOUBLE_EQ(storedBalance("cust2"), 1200);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    EXPECT_DOUBLE_EQ(storedBalance("cust2"), computedBalance("cust2"));
    // Both linked payments now stand with cust2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE party_id = 'cust2'"), 2);

    // Deletion takes the payment out of the balance of the party it now stands with.
    db->deleteTransaction("s1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE id = 'pay-s1'"), 0);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
    // Only s2's 600 remains with cust2. Soap is 100 − 4 − 4 + 4 = 96.
    EXPECT_DOUBLE_EQ(storedBalance("cust2"), 600);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
    EXPECT_DOUBLE_EQ(storedBalance("cust2"), computedBalance("cust2"));
    EXPECT_DOUBLE_EQ(stock("soap"), 96);

    // So does the reversal: both balances are as if neither the bill nor its payment were there.
    db->revertTransactionImpact("s2");
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
    EXPECT_DOUBLE_EQ(storedBalance("cust2"), 0);
    // Both soap lines have been taken back, so soap is at 100 again.
    EXPECT_DOUBLE_EQ(stock("soap"), 100);
}

// A bill that a payment of its party recorded apart from it settled in part cannot take that
// payment along (it may have settled other bills too): the move is refused and nothing changes.
TEST_P(BillsTest, ABillSettledByAPaymentRecordedApartKeepsItsParty)
{
    addParty("cust2", PartyType::customer);
    // A pending sale of 1000 with no payment of its own.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2026-03-01T10:00:00.000", 1000, PaymentStatus::pending),
                        {line("l-s1", "s1", "soap", 4, 250)});
    // A payment of the same party recorded on its own and dated a day later; cust now owes 700.
    db->insertPayment(payment("pay-apart", "cust", 300, "in", "2026-03-02T10:00:00.000"));
    const QString before = snapshot();
    // The refusal names the bill by its bill number, B/s1.
    EXPECT_EQ(errorOf([&] {
                  db->editTransaction(bill("s1", TransactionType::sale, "cust2", 1000, "2026-03-01T10:00:00.000", 700, PaymentStatus::partial),
                                      {line("l-s1-b", "s1", "soap", 4, 250)});
              }),
              "Bill B/s1 was partly settled by a separate payment of its party, so it cannot be moved to another party.");
    EXPECT_EQ(snapshot(), before);
    // Kept with its party, the bill is edited as before.
    db->editTransaction(bill("s1", TransactionType::sale, "cust", 1200, "2026-03-01T10:00:00.000", 900, PaymentStatus::partial),
                        {line("l-s1-c", "s1", "soap", 4, 300)});
    // The new total of 1200, less the separate 300, gives 900.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 900);
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
}

TEST_P(BillsTest, ABillWhosePartyOrItemIsNotOfTheActiveBusinessIsRefused)
{
    const QString before = snapshot();
    // The party other-party belongs to biz-2.
    EXPECT_EQ(errorOf([&] {
                  db->saveTransaction(bill("x1", TransactionType::sale, "other-party", 100), {line("lx", "x1", "soap", 1, 100)});
              }),
              "The bill's party was not found in the active business.");
    // The first line and the payment are valid. The unchanged snapshot below shows neither was
    // kept once the second line was refused.
    EXPECT_EQ(errorOf([&] {
                  db->saveTransaction(bill("x2", TransactionType::sale, "cust", 100),
                                      {line("ly", "x2", "soap", 1, 50), line("lz", "x2", "other-item", 1, 50)},
                                      payment("px", "cust", 100, "in"));
              }),
              "An item of the bill was not found in the active business.");
    EXPECT_EQ(snapshot(), before);
}

TEST_P(BillsTest, ReSavingWithoutReversalReplacesLinesAndKeepsBothMoves)
{
    // The second save uses the same id with no reversal in between, so its move is added to the
    // first one.
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("a", "s1", "soap", 1, 100)});
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("b", "s1", "rice", 2, 50)});
    EXPECT_EQ(db->getTransactionItems("s1").size(), 1);
    EXPECT_EQ(db->getTransactionItems("s1").first().value("id"), "b");
    // Soap lost 1 to the first save and rice 2 to the second: each move stays although only line b
    // remains.
    EXPECT_DOUBLE_EQ(stock("soap"), 99);
    EXPECT_DOUBLE_EQ(stock("rice"), 48);
    // Both saves of 100 count, so 200.
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 200);
}

TEST_P(BillsTest, ReversalTakesOutTheBillAndItsPaymentsButKeepsTheRows)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 1000), {line("l1", "s1", "soap", 4, 250)},
                        payment("pay-1", "cust", 400, "in"));
    db->revertTransactionImpact("s1");
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 0);
    EXPECT_DOUBLE_EQ(stock("soap"), 100);
    // The row stays. An upgraded file holds one more bill row than a new file.
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions"), upgraded() ? 2 : 1);
    // The payment's row and its link to the bill stay too; only their effect on the balance is
    // taken out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM payments WHERE transaction_id = 's1'"), 1);
    // Reverting an unknown bill is not an error: errorOf returns empty text.
    EXPECT_EQ(errorOf([&] { db->revertTransactionImpact("no-such-bill"); }), "");
}

TEST_P(BillsTest, WritesRefuseToRunWithoutAnActiveBusiness)
{
    // With no business profile and no stored active id, reopening leaves no active business.
    db->database().execute("DELETE FROM business_profile");
    prefs.remove("active_business_id");
    reopen();
    const QString message = "No Active Business Found. Please set up your business profile first.";
    // Every kind of write gives the same message.
    EXPECT_EQ(errorOf([&] { db->insertParty({{"id", "n1"}, {"name", "N"}, {"party_type", "customer"}}); }), message);
    EXPECT_EQ(errorOf([&] { db->insertItem({{"id", "n2"}, {"name", "N"}}); }), message);
    EXPECT_EQ(errorOf([&] { db->insertCategory({{"id", "n3"}, {"name", "N"}}); }), message);
    EXPECT_EQ(errorOf([&] { db->insertExpense({{"id", "n4"}, {"description", "N"}, {"amount", 1}, {"date", "2026-01-01"}}); }),
              message);
    EXPECT_EQ(errorOf([&] { db->insertPayment(payment("n5", "cust", 1, "in")); }), message);
    EXPECT_EQ(errorOf([&] { db->saveTransaction(bill("n6", TransactionType::sale, "cust", 1), {}); }), message);
    EXPECT_EQ(count("SELECT COUNT(*) FROM parties WHERE id = 'n1'") + count("SELECT COUNT(*) FROM items WHERE id = 'n2'") +
                  count("SELECT COUNT(*) FROM categories WHERE id = 'n3'"),
              0);
    // Reads return nothing in this state either.
    EXPECT_TRUE(db->queryAllItems().isEmpty());
    EXPECT_FALSE(db->getLatestBillNumber("sale").has_value());
}

TEST_P(BillsTest, WrongValueTypesFailBeforeAnythingIsWritten)
{
    const QString before = snapshot();
    QVariantMap header = bill("s1", TransactionType::sale, "cust", 100);
    // Text is refused even when it reads as a number.
    header.insert("total_amount", "100"); // text, not a number
    EXPECT_EQ(errorOf([&] { db->saveTransaction(header, {line("l", "s1", "soap", 1, 100)}); }), "total_amount is not a number");
    QVariantMap badLine = line("l", "s1", "soap", 1, 100);
    // A missing quantity is reported as not a number.
    badLine.remove("quantity");
    EXPECT_EQ(errorOf([&] { db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {badLine}); }),
              "quantity is not a number");
    // Both refusals come before any write.
    EXPECT_EQ(snapshot(), before);
}

TEST_P(BillsTest, KeysThatAreNotColumnsAreDroppedAndNeverReachTheSqlText)
{
    QVariantMap header = bill("s1", TransactionType::sale, "cust", 100);
    // Both keys are not columns of the table; the second is shaped like SQL.
    header.insert("items", QVariantList{});
    header.insert("name) VALUES ('x'); DROP TABLE parties; --", "boom");
    db->saveTransaction(header, {line("l", "s1", "soap", 1, 100)});
    // The save goes through with the stray keys dropped, and the parties table is still there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE id = 's1'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM parties WHERE id = 'cust'"), 1);
}

TEST_P(BillsTest, EachRowStoresItsOwnColumnsAndTheSaveSetsItsBusinessAndBill)
{
    // Rows of one table naming different columns, one after another and back again; the line and
    // payment maps also name another business and another bill, which the save overrides.
    QVariantMap without = line("l2", "s1", "rice", 1, 50);
    // This line leaves out discount_amount and is stored with 0.
    without.remove("discount_amount");
    QVariantMap foreign = line("l3", "s1", "soap", 1, 100);
    // This line names biz-2, but is stored under biz-1 all the same.
    foreign.insert("discount_amount", 7.0);
    foreign.insert("business_id", "biz-2");
    QVariantMap paid = payment("y1", "cust", 40, "in");
    paid.remove("payment_mode");
    // The payment names another bill and business. It is stored with bill s1 and biz-1, and takes
    // the default mode.
    paid.insert("transaction_id", "elsewhere");
    paid.insert("business_id", "biz-2");
    QVariantMap first = line("l1", "s1", "soap", 1, 100);
    first.insert("discount_amount", 5.0);
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 250), {first, without, foreign}, paid);
    QVariantMap again = line("l4", "s2", "rice", 1, 50);
    again.remove("discount_amount");
    db->saveTransaction(bill("s2", TransactionType::sale, "cust", 50), {again, line("l5", "s2", "soap", 1, 100)});

    QStringList lines;
    for (const QVariantMap& row : db->database().query(
             "SELECT id, business_id, transaction_id, item_id, quantity, discount_amount FROM transaction_items "
             "WHERE transaction_id IN ('s1', 's2') ORDER BY id"))
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(row.value("id").toString(), row.value("business_id").toString(), row.value("transaction_id").toString(),
                          row.value("item_id").toString())
                     .arg(row.value("quantity").toDouble())
                     .arg(row.value("discount_amount").toDouble());
    // l1 keeps its 5 and l3 its 7, while l2, l4 and l5 fall back to 0. So a column left out by one
    // row does not take a value from the row before.
    EXPECT_EQ(lines, QStringList({"l1 biz-1 s1 soap 1 5", "l2 biz-1 s1 rice 1 0", "l3 biz-1 s1 soap 1 7", "l4 biz-1 s2 rice 1 0",
                                  "l5 biz-1 s2 soap 1 0"}));
    const auto stored = db->database().queryFirst("SELECT * FROM payments WHERE id = 'y1'");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value("business_id"), "biz-1");
    EXPECT_EQ(stored->value("transaction_id"), "s1");
    EXPECT_EQ(stored->value("payment_mode"), "Cash") << "a column the map leaves out takes its default";
    // Soap: 100 − 1 (l1) − 1 (l3) − 1 (l5) = 97. Rice: 50 − 1 (l2) − 1 (l4) = 48.
    EXPECT_DOUBLE_EQ(stock("soap"), 97);
    EXPECT_DOUBLE_EQ(stock("rice"), 48);
}

TEST_P(BillsTest, ARecordOfAnotherBusinessIsNeverRewrittenIntoThisOne)
{
    const QString before = snapshot();
    const QString refused = DatabaseHelper::kOtherBusinessMessage;
    // Both ids are held by biz-2. The insert is refused rather than moving the record into biz-1.
    EXPECT_EQ(errorOf([&] { db->insertItem({{"id", "other-item"}, {"name", "Taken"}}); }), refused);
    EXPECT_EQ(errorOf([&] { db->insertParty({{"id", "other-party"}, {"name", "Taken"}, {"party_type", "customer"}}); }), refused);
    EXPECT_EQ(snapshot(), before);
    // Its own records are rewritten in place.
    db->insertItem({{"id", "soap"}, {"name", "Soap bar"}, {"current_stock", 100.0}});
    EXPECT_EQ(db->database().scalar("SELECT name FROM items WHERE id = 'soap'"), "Soap bar");
}

INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(BillsTest);

// --- Bill numbers and the sync flag -------------------------------------------------------------

using BillNumberTest = BusinessTest;

TEST_F(BillNumberTest, LatestIsByDateThenIdAndEachKindCountsAlone)
{
    // With no bills, there is no latest number, and no bill is the last one.
    EXPECT_FALSE(db->getLatestBillNumber("sale").has_value());
    EXPECT_FALSE(db->isLastTransaction("a", "sale"));
    db->saveTransaction(bill("a", TransactionType::sale, "cust", 1, "2026-03-02T09:00:00.000"), {});
    db->saveTransaction(bill("c", TransactionType::sale, "cust", 1, "2026-03-01T09:00:00.000"), {});
    db->saveTransaction(bill("b", TransactionType::sale, "cust", 1, "2026-03-02T09:00:00.000"), {});
    db->saveTransaction(bill("z", TransactionType::saleReturn, "cust", 1, "2026-03-09T09:00:00.000"), {});
    // Bills a and b share the latest sale date, and b wins by id. Bill z is later but of another
    // kind.
    EXPECT_EQ(db->getLatestBillNumber("sale"), "B/b");
    EXPECT_TRUE(db->isLastTransaction("b", "sale"));
    EXPECT_FALSE(db->isLastTransaction("a", "sale"));
    EXPECT_TRUE(db->checkBillNumberExists("B/a", "sale"));
    // The same number under another kind does not exist.
    EXPECT_FALSE(db->checkBillNumberExists("B/a", "saleReturn"));
    EXPECT_FALSE(db->checkBillNumberExists("b/a", "sale")) << "case counts";
}

// The next number of a series is above every number of that series the business holds, whatever
// their dates: the latest bill's number continued, raised above the highest of its series (same
// kind, same text before the trailing digits, only digits after it), zero padding kept.
TEST_F(BillNumberTest, TheNextNumberIsAboveEveryNumberOfItsSeries)
{
    // Saves a bill of total 1 with no lines under the given bill number and date.
    const auto numbered = [&](const QString& id, TransactionType type, const QString& number, const QString& date) {
        QVariantMap b = bill(id, type, "cust", 1, date);
        b.insert("bill_number", number);
        db->saveTransaction(b, {});
    };
    // With no bill of the kind, the number is built from the given prefix and year, starting at 1.
    EXPECT_EQ(db->getNextBillNumber("sale", "SH", "2526"), "SH/2526/1") << "the first of its kind";
    numbered("a", TransactionType::sale, "SH/2526/1", "2026-03-10T09:00:00.000");
    numbered("b", TransactionType::sale, "SH/2526/2", "2026-03-10T10:00:00.000");
    EXPECT_EQ(db->getNextBillNumber("sale", "SH", "2526"), "SH/2526/3");
    numbered("c", TransactionType::sale, "SH/2526/3", "2026-03-01T09:00:00.000"); // backdated
    // The latest by date is /2, but /3 exists, so the next is 4.
    EXPECT_EQ(db->getNextBillNumber("sale", "SH", "2526"), "SH/2526/4") << "the latest by date is /2";
    numbered("d", TransactionType::sale, "SH/2526/10", "2026-02-01T09:00:00.000");
    numbered("e", TransactionType::sale, "SH/2526/9", "2026-02-02T09:00:00.000");
    // The latest is still /2, but the highest number is 10, so the next is 11.
    EXPECT_EQ(db->getNextBillNumber("sale", "SH", "2526"), "SH/2526/11") << "10 is above 9, whatever the text order";
    // Numbers outside the series do not count: another kind, another stem, letters after the digits.
    numbered("f", TransactionType::saleReturn, "SH/2526/50", "2026-01-01T09:00:00.000");
    numbered("g", TransactionType::sale, "SH/2526/A60", "2026-01-01T09:00:00.000");
    numbered("h", TransactionType::sale, "SH/2526/70B", "2026-01-01T09:00:00.000");
    numbered("i", TransactionType::sale, "SH/25260/80", "2026-01-01T09:00:00.000");
    // Each of f, g, h and i fails the series rule in a different way, so the highest stays 10.
    EXPECT_EQ(db->getNextBillNumber("sale", "SH", "2526"), "SH/2526/11");

    // A padded series keeps its width.
    numbered("p1", TransactionType::saleReturn, "CN/007", "2026-03-12T09:00:00.000");
    numbered("p2", TransactionType::saleReturn, "CN/012", "2026-03-01T09:00:00.000");
    // The latest return by date is CN/007, so the series is "CN/". Its highest number is 12, so
    // the next is CN/013, kept at three digits. The SH return's 50 lies outside that series.
    EXPECT_EQ(db->getNextBillNumber("saleReturn", "CN", "2526"), "CN/013");
}

TEST_F(BillNumberTest, ABillChangedDuringAPushIsNotMarkedSynced)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100), {line("l", "s1", "soap", 1, 100)});
    db->saveTransaction(bill("s2", TransactionType::sale, "cust", 100), {line("m", "s2", "soap", 1, 100)});
    // Gives s2 a stored attachment address, to check that marking it synced with no new address
    // leaves it alone.
    db->database().execute("UPDATE transactions SET attachment_url = 'https://files/old' WHERE id = 's2'");

    // The mark taken when the push starts; edits after it must keep a bill unsynced.
    const qint64 mark = db->changeMark();
    EXPECT_EQ(db->getUnsyncedTransactions().size(), 2);
    // While the push uploads, the user edits s1.
    db->editTransaction(bill("s1", TransactionType::sale, "cust", 150), {line("l2", "s1", "soap", 1, 150)});

    // s1 changed after the mark, so it is not marked. s2 did not change, so it is.
    EXPECT_FALSE(db->markAsSynced("s1", std::nullopt, mark));
    EXPECT_TRUE(db->markAsSynced("s2", std::nullopt, mark));
    EXPECT_EQ(db->database().scalar("SELECT attachment_url FROM transactions WHERE id = 's2'"), "https://files/old");
    // Only s1 is left unsynced, carrying its edited total of 150.
    ASSERT_EQ(db->getUnsyncedTransactions().size(), 1);
    EXPECT_EQ(db->getUnsyncedTransactions().first().value("total_amount").toDouble(), 150);

    // The next push marks it, with the address of its uploaded attachment.
    const qint64 next = db->changeMark();
    // With a mark taken after the edit, s1 is marked, and the given address is stored.
    EXPECT_TRUE(db->markAsSynced("s1", QStringLiteral("https://files/s1"), next));
    EXPECT_TRUE(db->getUnsyncedTransactions().isEmpty());
    EXPECT_EQ(db->database().scalar("SELECT attachment_url FROM transactions WHERE id = 's1'"), "https://files/s1");
}
