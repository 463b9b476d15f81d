// The dashboard's summaries and recent lists. The fixed clock reads 2026-03-15 10:30.
#include "business_fixture.h"
#include "core/database/sqlite_transaction.h"

using DashboardTest = BusinessTest;

// Worked sums: this month's sales are 1000 + 300 less the 200 return, giving 1100, and s-old falls
// one millisecond before March. All-time sales add s-old for 1500. Purchases are 700 less the
// December return of 100, giving 600.
TEST_F(DashboardTest, MonthAndAllTimeTotalsAreNetOfReturns)
{
    const struct {
        const char* id;
        TransactionType type;
        const char* party;
        double total;
        const char* date;
    } bills[] = {
        {"s1", TransactionType::sale, "cust", 1000, "2026-03-02T10:00:00.000"},
        {"s2", TransactionType::sale, "cust", 300, "2026-03-10T10:00:00.000"},
        {"sr", TransactionType::saleReturn, "cust", 200, "2026-03-12T10:00:00.000"},
        {"s-old", TransactionType::sale, "cust", 400, "2026-02-28T23:59:59.999"},
        {"p1", TransactionType::purchase, "supp", 700, "2026-03-01T00:00:00.000"},
        {"pr-old", TransactionType::purchaseReturn, "supp", 100, "2025-12-01T10:00:00.000"},
    };
    // Each bill is saved with no lines and its whole total still pending.
    for (const auto& b : bills) db->saveTransaction(bill(b.id, b.type, b.party, b.total, b.date, b.total, PaymentStatus::pending), {});
    // The 5000 sale goes to the second business. Switching back before reading checks that the
    // summaries count only the active business.
    db->setActiveBusinessId("biz-2");
    db->saveTransaction(bill("elsewhere", TransactionType::sale, "other-party", 5000, "2026-03-05T10:00:00.000"), {});
    db->setActiveBusinessId("biz-1");

    const QVariantMap month = db->getMonthlySummary();
    EXPECT_DOUBLE_EQ(month.value("sales").toDouble(), 1100);
    EXPECT_DOUBLE_EQ(month.value("purchases").toDouble(), 700);
    const QVariantMap total = db->getTotalSummary();
    EXPECT_DOUBLE_EQ(total.value("sales").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(total.value("purchases").toDouble(), 600);
    // The sum comes back as a double even though every total here is whole.
    EXPECT_EQ(total.value("sales").typeId(), QMetaType::Double);
}

// The clock's day is 2026-03-15. The payment at 23:59 on the 14th falls outside it, while the one
// at exactly midnight opens it.
TEST_F(DashboardTest, TodaysPaymentsInAndOut)
{
    db->insertPayment(payment("today-in", "cust", 50, "in", "2026-03-15T09:00:00.000"));
    db->insertPayment(payment("yesterday-in", "cust", 70, "in", "2026-03-14T23:59:00.000"));
    db->insertPayment(payment("today-out", "supp", 30, "out", "2026-03-15T00:00:00.000"));
    const QVariantMap today = db->getTodayPaymentSummary();
    EXPECT_DOUBLE_EQ(today.value("in").toDouble(), 50);
    EXPECT_DOUBLE_EQ(today.value("out").toDouble(), 30);
}

// Sales fall on March 1 to 21, the return on the 22nd and the purchase on the 23rd. The kind
// "sale" also takes saleReturn, so the newest twenty are ret, then s21 down to s3, dropping s1 and
// s2. "purchase" finds only pur.
TEST_F(DashboardTest, RecentBillsByKindPrefixNewestFirstAtMostTwenty)
{
    for (int i = 1; i <= 21; ++i)
        db->saveTransaction(bill(QStringLiteral("s%1").arg(i), TransactionType::sale, "cust", i,
                                 QStringLiteral("2026-03-%1T10:00:00.000").arg(i, 2, 10, QChar('0'))),
                            {});
    db->saveTransaction(bill("ret", TransactionType::saleReturn, "cust", 5, "2026-03-22T10:00:00.000"), {});
    db->saveTransaction(bill("pur", TransactionType::purchase, "supp", 5, "2026-03-23T10:00:00.000"), {});

    const auto rows = db->getRecentTransactions("sale");
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.at(0).value("id"), "ret");
    EXPECT_EQ(rows.at(1).value("id"), "s21");
    EXPECT_EQ(rows.last().value("id"), "s3");
    // Each row carries a name column, here reading cust, alongside the bill's own number.
    EXPECT_EQ(rows.at(0).value("name"), "cust");
    EXPECT_EQ(rows.at(0).value("bill_number"), "B/ret");
    EXPECT_EQ(db->getRecentTransactions("purchase").size(), 1);
}

// Expenses fall on March 1 to 15 at 08:00, with every third one at -10. Incoming payments fall on
// March 6 to 15 at 09:00. Of these 25 rows the newest 20 are kept, and on each shared day the
// 09:00 payment comes before the 08:00 expense.
TEST_F(DashboardTest, RecentExpensesAndIncomeMergeByDate)
{
    for (int i = 1; i <= 15; ++i)
        db->insertExpense({{"id", QStringLiteral("e%1").arg(i)}, {"description", "x"}, {"amount", i % 3 ? 10.0 : -10.0},
                           {"category", "Rent"}, {"date", QStringLiteral("2026-03-%1T08:00:00.000").arg(i, 2, 10, QChar('0'))}});
    for (int i = 1; i <= 10; ++i)
        db->insertPayment(payment(QStringLiteral("in%1").arg(i), "cust", 5, "in",
                                  QStringLiteral("2026-03-%1T09:00:00.000").arg(i + 5, 2, 10, QChar('0'))));
    // This outgoing payment is the newest row of all, yet it is not income and stays out of the
    // list.
    db->insertPayment(payment("paid-out", "supp", 5, "out", "2026-03-31T09:00:00.000"));

    const auto rows = db->getRecentTransactions("expense_income");
    ASSERT_EQ(rows.size(), 20);
    QStringList order;
    for (const QVariantMap& r : rows) {
        order << r.value("id").toString();
        EXPECT_FALSE(r.value("attachment_path").isValid());
        EXPECT_FALSE(r.value("attachment_url").isValid());
    }
    EXPECT_EQ(order.mid(0, 4), QStringList({"in10", "e15", "in9", "e14"}));
    EXPECT_FALSE(order.contains("paid-out"));
    EXPECT_EQ(rows.at(0).value("transaction_type"), "income");
    EXPECT_EQ(rows.at(0).value("name"), "cust");
    // An expense row is named by its category and keeps its amount's sign: e15 is -10 because 15
    // is a multiple of 3.
    EXPECT_EQ(rows.at(1).value("transaction_type"), "expense");
    EXPECT_EQ(rows.at(1).value("name"), "Rent");
    EXPECT_DOUBLE_EQ(rows.at(1).value("amount").toDouble(), -10);
}

// The sale stays stored. With no business profile and no saved active id, the reopened store has
// no active business and reports zeros and empty lists.
TEST_F(DashboardTest, WithoutAnActiveBusinessEverythingIsZeroOrEmpty)
{
    db->saveTransaction(bill("s1", TransactionType::sale, "cust", 100, "2026-03-15T09:00:00.000"), {});
    db->database().execute("DELETE FROM business_profile");
    prefs.remove("active_business_id");
    reopen();
    EXPECT_DOUBLE_EQ(db->getTotalSummary().value("sales").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(db->getMonthlySummary().value("purchases").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(db->getTodayPaymentSummary().value("in").toDouble(), 0.0);
    EXPECT_TRUE(db->getRecentTransactions("sale").isEmpty());
    EXPECT_TRUE(db->getRecentTransactions("expense_income").isEmpty());
}

// The month and day are ranges of date text. At the edges of days, months and years, and for
// stored dates of other shapes, the sums hold exactly the dates that start with the period's
// prefix, as a LIKE prefix match over the same rows finds them.
TEST_F(DashboardTest, PeriodsHoldExactlyTheDatesOfTheirPrefixAtEveryEdge)
{
    // Indexes 0 to 15 get amounts 1 to 32768. "2026-03-" sorts before "2026-03-01" and
    // "2026-03-0:" after "2026-03-09", yet both begin with the March prefix. "2026-03" lacks that
    // prefix's closing dash.
    const QStringList dates = {
        "2025-12-31T23:59:59.999", "2026-01-01T00:00:00.000", "2026-02-28T23:59:59.999", "2026-03-01T00:00:00.000",
        "2026-03-09T23:59:59.999", "2026-03-10T00:00:00.000", "2026-03-15",              "2026-03-15T23:59:59.999",
        "2026-03-16T00:00:00.000", "2026-03-31T23:59:59.999", "2026-04-01T00:00:00.000", "2026-03",
        "2026-03-",                "2026-03-0:",              "2026-12-31T12:00:00.000", "2027-01-01T00:00:00.000",
    };
    // Amounts are powers of two, so every sum tells which rows it holds.
    SqliteTransaction tx(db->database());
    // Raw inserts store each date twice, as a sale and as an incoming payment of the same amount.
    // Month sales and today's payments therefore read the same set of dates.
    for (int i = 0; i < dates.size(); ++i) {
        const double amount = double(1 << i);
        db->database().execute("INSERT INTO transactions (id, business_id, transaction_type, party_id, bill_number, date, "
                               "total_amount, payment_status) VALUES (?, 'biz-1', 'sale', 'cust', ?, ?, ?, 'paid')",
                               {QStringLiteral("s%1").arg(i), QStringLiteral("B%1").arg(i), dates.at(i), amount});
        db->database().execute("INSERT INTO payments (id, business_id, party_id, amount, payment_type, date) "
                               "VALUES (?, 'biz-1', 'cust', ?, 'in', ?)",
                               {QStringLiteral("y%1").arg(i), amount, dates.at(i)});
    }
    // All 32 rows are committed together before any summary reads them.
    tx.commit();
    const auto like = [&](const QString& sql, const QString& pattern) {
        return db->database().scalar(sql, {pattern}).toDouble();
    };
    // March 2026: from 03-01 to 03-31, and "2026-03-" and "2026-03-0:", but not "2026-03".
    const double march = 8 + 16 + 32 + 64 + 128 + 256 + 512 + 4096 + 8192;
    // For 2026-03-09 only index 4 (16) falls on the day. On 2026-04-30 the month holds only April
    // 1st (1024) and the day holds nothing.
    const struct {
        QDateTime now;
        double month, today;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 15), QTime(10, 30)), march, 64 + 128},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 0)), march, 16},
        {QDateTime(QDate(2026, 3, 31), QTime(23, 59)), march, 512},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), 1, 1},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 2, 2},
        {QDateTime(QDate(2026, 12, 31), QTime(8, 0)), 16384, 16384},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), 32768, 32768},
        {QDateTime(QDate(2026, 4, 30), QTime(9, 0)), 1024, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // Moving the fixed clock sets which month and day the summaries take as current.
        clock.at = c.now;
        const double month = db->getMonthlySummary().value("sales").toDouble();
        const double today = db->getTodayPaymentSummary().value("in").toDouble();
        EXPECT_DOUBLE_EQ(month, c.month);
        EXPECT_DOUBLE_EQ(today, c.today);
        // The same sums, taken through LIKE with the prefix "yyyy-MM-" plus a wildcard, confirm
        // that the period holds exactly the rows with that prefix, no more and no fewer.
        EXPECT_DOUBLE_EQ(month, like("SELECT IFNULL(SUM(total_amount), 0) FROM transactions WHERE business_id = 'biz-1' "
                                    "AND transaction_type = 'sale' AND date LIKE ?",
                                    c.now.toString("yyyy-MM-") + "%"));
        EXPECT_DOUBLE_EQ(today, like("SELECT IFNULL(SUM(amount), 0) FROM payments WHERE business_id = 'biz-1' "
                                    "AND payment_type = 'in' AND date LIKE ?",
                                    c.now.toString("yyyy-MM-dd") + "%"));
    }
}
