// The record queries of the active business.
#include "business_fixture.h"

using QueriesTest = BusinessTest;

// The list works each balance out instead of reading the stored column: asha's opening 100, plus
// the sale 500, minus the sale return 50, minus the 200 received, plus the 30 paid out, gives the
// 380 checked below.
TEST_F(QueriesTest, PartyListComputesTheBalanceFromOpeningBillsAndPayments)
{
    addParty("asha", PartyType::customer, 100);
    db->saveTransaction(bill("s", TransactionType::sale, "asha", 500), {});
    db->saveTransaction(bill("r", TransactionType::saleReturn, "asha", 50), {});
    db->insertPayment(payment("in", "asha", 200, "in"));
    db->insertPayment(payment("out", "asha", 30, "out"));
    // The stored balance is overwritten with a value no sum here could give, so a list that only
    // read the column would show -1 and fail the 380 check.
    db->database().execute("UPDATE parties SET outstanding_balance = -1 WHERE id = 'asha'");

    const auto parties = db->queryAllParties();
    QStringList names;
    for (const QVariantMap& p : parties) names << p.value("name").toString();
    EXPECT_EQ(names, QStringList({"asha", "cust", "supp"})) << "by name, active business only";
    EXPECT_DOUBLE_EQ(parties.first().value("outstanding_balance").toDouble(), 380);
    // The opening balance comes back as a double even though the helper was given the whole number
    // 100.
    EXPECT_EQ(parties.first().value("opening_balance").typeId(), QMetaType::Double);
}

// A bill counts as overdue only when it has a due date, that date lies before the clock, and it is
// not paid; the partial case is due one minute before 10:30 and already counts.
TEST_F(QueriesTest, OverdueBillsAreOpenOnesWithADueDateBeforeNow)
{
    // The clock reads 2026-03-15 10:30.
    struct Case {
        QString name;
        std::optional<QString> due;
        PaymentStatus status;
        bool overdue;
    };
    const QList<Case> cases = {
        {"no due date", std::nullopt, PaymentStatus::pending, false},
        {"due later", "2026-03-15T11:00:00.000", PaymentStatus::pending, false},
        {"due earlier but paid", "2026-03-01T00:00:00.000", PaymentStatus::paid, false},
        {"due earlier, partial", "2026-03-15T10:29:00.000", PaymentStatus::partial, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Each case gets a party of its own, so hasOverdueBills for that party sees only this
        // case's bill and no earlier case can leak into the answer.
        const QString party = QStringLiteral("party-%1").arg(++n);
        addParty(party, PartyType::customer);
        QVariantMap b = bill("b-" + party, TransactionType::sale, party, 100, "2026-03-01T10:00:00.000", 100, c.status);
        // An empty QVariant stores the due date as NULL, which is how the no-due-date case is
        // written.
        b.insert("due_date", c.due ? QVariant(*c.due) : QVariant());
        db->saveTransaction(b, {});
        EXPECT_EQ(db->hasOverdueBills(party), c.overdue);
    }
}

TEST_F(QueriesTest, LowStockIncludesItemsAtTheirMinimum)
{
    // Stock equal to its minimum counts as low, so the comparison is inclusive; 6 against a
    // minimum of 5 stays out.
    addItem("at-min", 5, 5);
    addItem("below", 1, 5);
    addItem("above", 6, 5);
    QStringList low;
    for (const QVariantMap& i : db->getLowStockItems()) low << i.value("id").toString();
    // Sorted before comparing, because the test fixes which items come back and not their order.
    low.sort();
    EXPECT_EQ(low, QStringList({"at-min", "below"}));
}

TEST_F(QueriesTest, ItemsAndCategoriesWithoutAnIdAreTheUnfiledOnes)
{
    QVariantMap filed = {{"id", "filed"}, {"name", "Filed"}, {"category_id", "cat"}};
    db->insertCategory({{"id", "cat"}, {"name", "Cat"}});
    db->insertCategory({{"id", "sub"}, {"name", "Sub"}, {"parent_id", "cat"}});
    db->insertItem(filed);
    QStringList unfiled;
    // A missing category id asks for the items that have no category; the newly filed item is left
    // out, leaving the two expected below.
    for (const QVariantMap& i : db->queryItemsByCategory(std::nullopt)) unfiled << i.value("id").toString();
    EXPECT_EQ(unfiled, QStringList({"rice", "soap"}));
    ASSERT_EQ(db->queryItemsByCategory(QStringLiteral("cat")).size(), 1);
    // With no parent id only top-level categories come back: cat, not sub, which hangs under cat;
    // the full list holds both.
    EXPECT_EQ(db->queryCategoriesByParent(std::nullopt).size(), 1);
    EXPECT_EQ(db->queryAllCategories().size(), 2);
}

TEST_F(QueriesTest, BillReadsAreScopedButLinesAreReadByBillIdAlone)
{
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 100), {line("l", "s", "soap", 1, 100)});
    // A bill with no payments against it sums to 0.0 rather than to a missing value.
    EXPECT_DOUBLE_EQ(db->getTransactionPaymentsSum("s"), 0.0);
    db->setActiveBusinessId("biz-2");
    // After switching to biz-2 the bill itself is hidden, yet its lines are still found by the
    // bill id alone.
    EXPECT_FALSE(db->getTransactionById("s").has_value());
    EXPECT_EQ(db->getTransactionItems("s").size(), 1);
    EXPECT_TRUE(db->queryAllParties().size() == 1 && db->queryAllItems().size() == 1);
}

TEST_F(QueriesTest, LedgersJoinBillsAndOrderByTime)
{
    db->saveTransaction(bill("s2", TransactionType::sale, "cust", 200, "2026-03-05T10:00:00.000"), {line("l2", "s2", "soap", 2, 100)});
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100, "2026-03-01T10:00:00.000"), {line("l1", "s1", "soap", 1, 100)});
    // The payment is dated by day alone and must still sort between the two bills in the party
    // ledger.
    db->insertPayment(payment("p", "cust", 50, "in", "2026-03-03"));

    const auto items = db->getItemLedger("soap");
    ASSERT_EQ(items.size(), 2);
    // s1 was saved second yet comes first, so the item ledger orders by the bill's date, not by
    // insertion; bill_number and party_name come from the joined bill and party.
    EXPECT_EQ(items.at(0).value("bill_number"), "B/s1");
    EXPECT_EQ(items.at(0).value("party_name"), "cust");
    EXPECT_EQ(items.at(1).value("transaction_type"), "sale");
    EXPECT_DOUBLE_EQ(items.at(1).value("quantity").toDouble(), 2);

    QStringList order;
    for (const QVariantMap& e : db->getPartyLedger("cust"))
        order << e.value("ledger_type").toString() + ":" + e.value("id").toString();
    // Bills and payments share one timeline: s1 on 03-01, the payment on 03-03, s2 on 03-05.
    EXPECT_EQ(order, QStringList({"transaction:s1", "payment:p", "transaction:s2"}));

    // A payment date that is not a date makes the ledger raise an error instead of placing the row
    // somewhere in the order.
    db->database().execute("UPDATE payments SET date = 'yesterday' WHERE id = 'p'");
    EXPECT_FALSE(errorOf([&] { db->getPartyLedger("cust"); }).isEmpty());
}

TEST_F(QueriesTest, AuditLogIsUnscopedAndNewestFirst)
{
    // a1 is written under biz-1 and a2 under biz-2; both come back below, so the audit log does
    // not filter by the active business.
    db->saveAuditLog({{"id", "a1"}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", "s"},
                      {"timestamp", "2026-03-01T10:00:00.000"}, {"user_id", "uid-1"}});
    db->setActiveBusinessId("biz-2");
    db->saveAuditLog({{"id", "a2"}, {"action_type", "returnTx"}, {"target_type", "transaction"}, {"target_id", "t"},
                      {"timestamp", "2026-03-02T10:00:00.000"}, {"user_id", "unknown"}});
    const auto logs = db->getAuditLogs();
    ASSERT_EQ(logs.size(), 2);
    // a2 carries the later timestamp, so newest first puts it at the front.
    EXPECT_EQ(logs.first().value("id"), "a2");
    // A row with only an id leaves the table's required columns empty, and the NOT NULL error
    // reaches the caller.
    EXPECT_TRUE(errorOf([&] { db->saveAuditLog({{"id", "a3"}}); }).contains("NOT NULL"));
}

// A customer's standing credit (here an advance) counts against her open bills, as the due
// reminders count it: a bill it settles is not overdue; a bill it only lowers still is.
TEST_F(QueriesTest, AnOverdueBillTheCustomersCreditSettlesIsNotOverdue)
{
    struct Case {
        QString name;
        double advance;
        bool overdue;
    };
    // The bill is 300: an advance of 300 or more settles it, while 200 leaves 100 open and the
    // bill stays overdue.
    const QList<Case> cases = {
        {"the advance covers the bill", 500, false},
        {"the advance covers it exactly", 300, false},
        {"the advance covers part of it", 200, true},
        {"no advance", 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString party = QStringLiteral("credit-%1").arg(++n);
        addParty(party, PartyType::customer);
        // The advance is a receipt with no bill id, dated before the bill, so it sits on the
        // party's account as standing credit.
        if (c.advance > 0) db->insertPayment(payment("adv-" + party, party, c.advance, "in", "2026-02-20T10:00:00.000"));
        QVariantMap b = bill("b-" + party, TransactionType::sale, party, 300, "2026-03-01T10:00:00.000", 300, PaymentStatus::pending);
        // Due on 03-10, before the 03-15 clock, so in every case only the credit decides whether
        // the bill is overdue.
        b.insert("due_date", "2026-03-10T00:00:00.000");
        db->saveTransaction(b, {});
        EXPECT_EQ(db->hasOverdueBills(party), c.overdue);
    }
}
