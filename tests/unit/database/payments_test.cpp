// Payments settling open bills, expenses, master rows and the two forms of a party's balance.
#include "business_fixture.h"
#include "models/category.h"
#include "models/expense_record.h"

#include <QRegularExpression>

using PaymentsTest = BusinessFileTest;

// 600 pays s-old's 300 first, as the older bill, then 300 of s-new's 500, leaving it partial with
// 200; the return and the bill already paid are left alone.
TEST_P(PaymentsTest, APaymentSettlesOpenBillsOfItsKindOldestFirst)
{
    db->saveTransaction(bill("s-new", TransactionType::sale, "cust", 500, "2026-03-05T10:00:00.000", 500, PaymentStatus::pending), {});
    db->saveTransaction(bill("s-old", TransactionType::sale, "cust", 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending), {});
    db->saveTransaction(bill("r", TransactionType::saleReturn, "cust", 50, "2026-02-01T10:00:00.000", 50, PaymentStatus::pending), {});
    db->saveTransaction(bill("done", TransactionType::sale, "cust", 70, "2026-01-01T10:00:00.000", 0, PaymentStatus::paid), {});
    // A payment in from a customer must lower the stored balance by its whole amount.
    const double before = storedBalance("cust");

    db->insertPayment(payment("pay", "cust", 600, "in"));

    EXPECT_DOUBLE_EQ(storedBalance("cust"), before - 600);
    const auto status = [&](const QString& id) {
        const auto row = db->getTransactionById(id);
        return row->value("payment_status").toString() + "/" + QString::number(row->value("pending_amount").toDouble());
    };
    EXPECT_EQ(status("s-old"), "paid/0");
    EXPECT_EQ(status("s-new"), "partial/200");
    EXPECT_EQ(status("r"), "pending/50") << "returns are never settled";
    EXPECT_EQ(status("done"), "paid/0");
    // A payment settling bills by itself stays unlinked: its transaction_id is NULL.
    EXPECT_TRUE(db->database().scalar("SELECT transaction_id FROM payments WHERE id = 'pay'").isNull() ||
                !db->database().scalar("SELECT transaction_id FROM payments WHERE id = 'pay'").isValid());
    EXPECT_DOUBLE_EQ(storedBalance("cust"), computedBalance("cust"));
}

// A payment looks for its party's open bills to settle, and the checkout asks whether a party has
// overdue ones: both must reach those bills through an index of the open bills alone. Through an
// index of every bill, a payment of a store of 200k bills read each sale of the business (or of
// the walk-in customer's tens of thousands), for up to 0.7 s on the UI thread.
TEST_P(PaymentsTest, APartysOpenBillsAreFoundWithoutReadingItsSettledOnes)
{
    // Both searches must be the statements the store runs; the payment's carries a third
    // placeholder for the bill type.
    const std::pair<const char*, QString> searches[] = {
        {"a payment settling bills",
         "SELECT id, pending_amount FROM transactions WHERE party_id = ? AND business_id = ? AND "
         "transaction_type = ? AND payment_status IN ('pending', 'partial') ORDER BY date ASC"},
        {"the overdue question",
         "SELECT transaction_type, date, due_date, pending_amount FROM transactions WHERE party_id = ? AND "
         "business_id = ? AND payment_status IN ('pending', 'partial')"},
    };
    for (const auto& [name, sql] : searches) {
        SCOPED_TRACE(name);
        QVariantList args{QStringLiteral("cust"), db->getActiveBusinessId().value_or(QString())};
        if (sql.count(QLatin1Char('?')) == 3) args << QStringLiteral("sale");
        // A single plan row means one step: had SQLite needed to sort for ORDER BY date, the plan
        // would carry a second row.
        const QList<QVariantMap> plan = db->database().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, args);
        ASSERT_EQ(plan.size(), 1);
        const QString step = plan.first().value("detail").toString();
        // Group 2 captures the index name, and group 3 the constraints it is searched by.
        const QRegularExpressionMatch index = QRegularExpression("USING (COVERING )?INDEX (\\w+) \\((.*)\\)").match(step);
        ASSERT_TRUE(index.hasMatch()) << step.toStdString();
        // Party and business must lead the search, so only that party's rows in the index are
        // read.
        EXPECT_TRUE(index.captured(3).startsWith("party_id=? AND business_id=?")) << step.toStdString();
        // The index's own CREATE statement must restrict it to open bills, which is what keeps
        // settled bills out of the search.
        const QString made = db->database()
                                 .scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {index.captured(2)})
                                 .toString();
        EXPECT_TRUE(made.contains("WHERE payment_status IN ('pending', 'partial')")) << made.toStdString();
    }
}

TEST_P(PaymentsTest, ABillSettledAfterItWasPushedIsPushedAgain)
{
    db->saveTransaction(bill("s-old", TransactionType::sale, "cust", 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending), {});
    db->saveTransaction(bill("s-new", TransactionType::sale, "cust", 500, "2026-03-05T10:00:00.000", 500, PaymentStatus::pending), {});
    db->saveTransaction(bill("s-later", TransactionType::sale, "cust", 900, "2026-03-09T10:00:00.000", 900, PaymentStatus::pending), {});
    // Marking all three bills as synced at the current mark leaves nothing to push.
    const qint64 mark = db->changeMark();
    for (const char* id : {"s-old", "s-new", "s-later"}) ASSERT_TRUE(db->markAsSynced(id, std::nullopt, mark));
    ASSERT_TRUE(db->getUnsyncedTransactions().isEmpty());

    // 600 pays s-old's 300 and 300 of s-new's 500; s-later's 900 is never reached.
    db->insertPayment(payment("pay", "cust", 600, "in"));

    // The two bills whose payment status changed go up again; the one the payment did not reach stays synced.
    QStringList unsynced;
    for (const QVariantMap& row : db->getUnsyncedTransactions())
        unsynced << row.value("id").toString() + ":" + row.value("payment_status").toString() + "/" +
                        QString::number(row.value("pending_amount").toDouble());
    unsynced.sort();
    EXPECT_EQ(unsynced.join(' '), "s-new:partial/200 s-old:paid/0");

    // A fresh mark covers the writes the payment made, so marking the two bills synced at it
    // clears them.
    const qint64 next = db->changeMark();
    EXPECT_TRUE(db->markAsSynced("s-old", std::nullopt, next));
    EXPECT_TRUE(db->markAsSynced("s-new", std::nullopt, next));
    EXPECT_TRUE(db->getUnsyncedTransactions().isEmpty());
}

TEST_P(PaymentsTest, SettlementEdgeCases)
{
    struct Case {
        QString name;
        QString party;
        QString paymentType;
        double amount;
        QString expected; // status/pending of the purchase "pu" and the purchase return "pr"
    };
    const QList<Case> cases = {
        {"exact amount pays the bill", "supp", "out", 400, "paid/0 pending/100"},
        {"excess stays unallocated", "supp", "out", 1000, "paid/0 pending/100"},
        {"zero settles nothing", "supp", "out", 0, "pending/400 pending/100"},
        {"negative settles nothing", "supp", "out", -20, "pending/400 pending/100"},
        {"a payment in settles no purchase", "supp", "in", 400, "pending/400 pending/100"},
    };
    // A counter gives each case its own bill ids, so no case collides with an id from an earlier
    // one.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString pu = QStringLiteral("pu%1").arg(n), pr = QStringLiteral("pr%1").arg(n++);
        // Every bill left open by an earlier case is marked paid, so it cannot absorb this case's
        // payment.
        db->database().execute("UPDATE transactions SET payment_status = 'paid', pending_amount = 0");
        db->saveTransaction(bill(pu, TransactionType::purchase, c.party, 400, "2026-03-01T10:00:00.000", 400, PaymentStatus::pending), {});
        db->saveTransaction(bill(pr, TransactionType::purchaseReturn, c.party, 100, "2026-02-01T10:00:00.000", 100, PaymentStatus::pending), {});
        const double before = storedBalance(c.party);
        db->insertPayment(payment("pay-" + pu, c.party, c.amount, c.paymentType));
        const auto status = [&](const QString& id) {
            const auto row = db->getTransactionById(id);
            return row->value("payment_status").toString() + "/" + QString::number(row->value("pending_amount").toDouble());
        };
        EXPECT_EQ(status(pu) + " " + status(pr), c.expected);
        // The balance moves by the full amount even when nothing is settled: down for a payment
        // in, up for a payment out, including zero and negative amounts.
        EXPECT_DOUBLE_EQ(storedBalance(c.party) - before, c.paymentType == "in" ? -c.amount : c.amount);
    }
}

TEST_P(PaymentsTest, AFailedPaymentRollsBackBalanceAndSettlement)
{
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 500, "2026-03-01T10:00:00.000", 500, PaymentStatus::pending), {});
    db->insertPayment(payment("pay", "cust", 100, "in"));
    // The snapshot is taken after the first payment has settled 100 of the bill, so both failures
    // below must leave that settlement as it is.
    const QString before = snapshot();
    EXPECT_TRUE(errorOf([&] { db->insertPayment(payment("pay", "cust", 100, "in")); }).contains("UNIQUE"));
    QVariantMap noType = payment("pay2", "cust", 100, "in");
    noType.remove("payment_type");
    // A payment without payment_type is refused with this exact message.
    EXPECT_EQ(errorOf([&] { db->insertPayment(noType); }), "payment_type is not a text");
    EXPECT_EQ(snapshot(), before);
}

// Balance = opening + sales − returns − payments in + payments out: 100 + 500 − 50 − 100 − 200 +
// 30 = 280.
TEST_P(PaymentsTest, StoredBalanceFollowsTheFormulaThroughBillsPaymentsAndAnEdit)
{
    addParty("asha", PartyType::customer, 100);
    EXPECT_DOUBLE_EQ(storedBalance("asha"), 100) << "a new party's balance is its opening balance";

    // The bill is saved together with a payment of 100 linked to it, which lowers the balance just
    // as a separate payment would.
    db->saveTransaction(bill("s1", TransactionType::sale, "asha", 500, "2026-03-01T10:00:00.000", 400, PaymentStatus::partial),
                        {line("x1", "s1", "soap", 2, 250)}, payment("p-link", "asha", 100, "in"));
    db->saveTransaction(bill("r1", TransactionType::saleReturn, "asha", 50, "2026-03-02T10:00:00.000"), {line("x2", "r1", "soap", 1, 50)});
    db->insertPayment(payment("p-in", "asha", 200, "in", "2026-03-03T10:00:00.000"));
    db->insertPayment(payment("p-out", "asha", 30, "out", "2026-03-04T10:00:00.000"));
    EXPECT_DOUBLE_EQ(computedBalance("asha"), 100 + 500 - 50 - 100 - 200 + 30);
    EXPECT_DOUBLE_EQ(storedBalance("asha"), computedBalance("asha"));

    // Raising the sale to 650 moves the balance by 150, to 430, both in the stored column and in
    // the formula.
    db->editTransaction(bill("s1", TransactionType::sale, "asha", 650, "2026-03-01T10:00:00.000", 550, PaymentStatus::partial),
                        {line("x3", "s1", "soap", 3, 216.67)});
    EXPECT_DOUBLE_EQ(storedBalance("asha"), computedBalance("asha"));
    EXPECT_DOUBLE_EQ(db->getAccuratePartyBalance("asha"), computedBalance("asha"));

    // The party list shows the formula whatever the stored column says; the recalculation writes it back.
    db->database().execute("UPDATE parties SET outstanding_balance = 12345 WHERE id = 'asha'");
    EXPECT_DOUBLE_EQ(computedBalance("asha"), 100 + 650 - 50 - 100 - 200 + 30);
    db->recalculateAllPartyBalances();
    EXPECT_DOUBLE_EQ(storedBalance("asha"), 100 + 650 - 50 - 100 - 200 + 30);
}

TEST_P(PaymentsTest, SavingAPartyWithAnOpeningBalanceRecomputesItsStoredBalance)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 200, "2026-03-01T10:00:00.000", 200, PaymentStatus::pending), {});
    // Picks the row whose id is 'cust' from the first two parties returned.
    Party p = Party::fromMap(db->queryAllParties().at(0).value("id") == "cust" ? db->queryAllParties().at(0)
                                                                                : db->queryAllParties().at(1));
    // Opening 1000 plus the sale of 200 gives 1200, whatever outstanding balance the saved party
    // carries.
    p.openingBalance = 1000;
    p.outstandingBalance = 0;
    db->insertParty(p.toMap());
    EXPECT_DOUBLE_EQ(storedBalance("cust"), 1200);
    EXPECT_EQ(count("SELECT COUNT(*) FROM transactions WHERE party_id = 'cust'"), 1) << "the party's bills survive its re-save";
}

TEST_P(PaymentsTest, ReSavingACategoryKeepsItsSubTree)
{
    Category top;
    top.id = "cat-top";
    top.name = "Soaps";
    Category child;
    child.id = "cat-child";
    child.name = "Bath";
    child.parentId = "cat-top";
    db->insertCategory(top.toMap());
    db->insertCategory(child.toMap());
    top.name = "Soaps & Care";
    // Saving the top category again with the same id renames it, and its child still points at it.
    db->insertCategory(top.toMap());

    const auto tops = db->queryCategoriesByParent(std::nullopt);
    ASSERT_EQ(tops.size(), 1);
    EXPECT_EQ(tops.first().value("name"), "Soaps & Care");
    // The business id is filled in from the active business, though the category never set one.
    EXPECT_EQ(tops.first().value("business_id"), "biz-1");
    ASSERT_EQ(db->queryCategoriesByParent(QStringLiteral("cat-top")).size(), 1);
}

TEST_P(PaymentsTest, ExpensesAndIncomeAreStoredAsGiven)
{
    ExpenseRecord income;
    income.id = "inc";
    income.description = "Scrap sale";
    // A negative amount (income) is stored as it is, with no change of sign.
    income.amount = -500;
    income.date = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
    db->insertExpense(income.toMap());
    const auto rows = db->queryAllExpenses();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().value("id"), "inc");
    EXPECT_DOUBLE_EQ(rows.first().value("amount").toDouble(), -500);
    EXPECT_EQ(rows.first().value("date"), "2026-03-02T09:00:00.000");
    // A second insert with the same id fails on the unique key rather than replacing the row.
    EXPECT_TRUE(errorOf([&] { db->insertExpense(income.toMap()); }).contains("UNIQUE")) << "an existing id fails";
}

// Each TEST_P above runs once for every parameter this macro supplies.
INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(PaymentsTest);
