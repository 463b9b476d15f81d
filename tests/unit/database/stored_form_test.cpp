// The one stored form of dates and the limit of money, on new and upgraded files: whatever form
// a date is given in (a save, an edit, a payment, an expense, an audit line, a restore from the
// cloud), it is written in the store's one form, so text order is time order and every query by
// date sees it; and a figure a double cannot hold to the paisa (or a quantity to the thousandth)
// is refused naming its column. The fixed clock reads 2026-03-15 10:30 in Asia/Kolkata.
#include "business_fixture.h"

#include "core/utils/money.h"

namespace {

// 23:00 on the 14th twelve hours behind UTC is 16:30 on the 15th in India: today.
const char* const kZonedToday = "2026-03-14T23:00:00-12:00";
// The store's one form is local time with milliseconds and no zone: 23:00 at -12:00 is 11:00 UTC,
// and adding India's 5:30 gives 16:30 on the 15th.
const char* const kStoredToday = "2026-03-15T16:30:00.000";

} // namespace

// Each test below runs once for each parameter that the macro at the end instantiates.
class StoredFormTest : public BusinessFileTest {};

TEST_P(StoredFormTest, EveryDateIsWrittenInTheOneStoredForm)
{
    struct Form {
        const char* given;
        const char* stored;
    };
    // Worked cases: 04:00 UTC plus 5:30 gives 09:30; +0530 is already local; a bare date becomes
    // midnight; a space and missing seconds become T and :00.000; six fractional digits keep
    // three; the stored form comes back unchanged.
    const Form forms[] = {
        {kZonedToday, kStoredToday},
        {"2026-03-15T04:00:00Z", "2026-03-15T09:30:00.000"},
        {"2026-03-15T09:30:00+0530", "2026-03-15T09:30:00.000"},
        {"2026-03-15", "2026-03-15T00:00:00.000"},
        {"2026-03-15 09:30", "2026-03-15T09:30:00.000"},
        {"2026-03-15T09:30:00.123456", "2026-03-15T09:30:00.123"},
        {"2026-03-15T09:30:00.000", "2026-03-15T09:30:00.000"},
    };
    // The counter gives each form its own ids (d1, ld1, yd1 and so on), so rows from earlier forms
    // never collide with later ones.
    int n = 0;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.given);
        const QString id = QStringLiteral("d%1").arg(++n);
        // The bill starts dated 1 March, and all four date columns are then overwritten with the
        // given form, so every date column of a bill is checked.
        QVariantMap sale = bill(id, TransactionType::sale, "cust", 10, "2026-03-01T10:00:00.000", 10, PaymentStatus::pending);
        sale.insert("date", f.given);
        sale.insert("due_date", f.given);
        sale.insert("eway_bill_date", f.given);
        sale.insert("ack_date", f.given);
        db->saveTransaction(sale, {line("l" + id, id, "soap", 1, 10)});
        db->insertPayment(payment("y" + id, "cust", 1, "in", f.given));
        db->insertExpense({{"id", "e" + id}, {"description", "Tea"}, {"amount", 1.0}, {"date", f.given}});
        db->saveAuditLog({{"id", "a" + id}, {"action_type", "delete"}, {"target_type", "transaction"}, {"target_id", id},
                          {"timestamp", f.given}, {"user_id", "uid-1"}});
        // The row is read straight through database(), so the test sees the text as stored rather
        // than as any getter would format it.
        const QVariantMap stored = db->database().queryFirst("SELECT * FROM transactions WHERE id = ?", {id}).value();
        for (const char* column : {"date", "due_date", "eway_bill_date", "ack_date"})
            EXPECT_EQ(stored.value(column).toString(), f.stored) << column;
        EXPECT_EQ(db->database().scalar("SELECT date FROM payments WHERE id = ?", {"y" + id}).toString(), f.stored);
        EXPECT_EQ(db->database().scalar("SELECT date FROM expenses WHERE id = ?", {"e" + id}).toString(), f.stored);
        EXPECT_EQ(db->database().scalar("SELECT timestamp FROM audit_logs WHERE id = ?", {"a" + id}).toString(), f.stored);

        // An edit writes the bill again: its dates take the one form too.
        sale.insert("date", f.given);
        // The edit gets the same lines and ids, so only the rewritten dates can change the stored
        // row.
        db->editTransaction(sale, {line("l" + id, id, "soap", 1, 10)});
        EXPECT_EQ(db->database().scalar("SELECT date FROM transactions WHERE id = ?", {id}).toString(), f.stored);
    }
}

TEST_P(StoredFormTest, AZonedDateIsSeenByTheQueriesOfItsDay)
{
    db->insertPayment(payment("zoned-in", "cust", 50, "in", kZonedToday));
    // At 23:59 on the 14th this payment is yesterday's, so today's "in" total stays at 50 and not
    // 120.
    db->insertPayment(payment("yesterday-in", "cust", 70, "in", "2026-03-14T23:59:00.000"));
    db->saveTransaction(bill("zoned-sale", TransactionType::sale, "cust", 120, "2026-03-01T10:00:00.000"), {});
    // The raw update moves the sale into February, so only the edit's zoned date can bring it back
    // into March for the monthly summary.
    db->database().execute("UPDATE transactions SET date = '2026-02-01T10:00:00.000' WHERE id = 'zoned-sale'");
    QVariantMap sale = bill("zoned-sale", TransactionType::sale, "cust", 120);
    sale.insert("date", kZonedToday);
    db->editTransaction(sale, {});

    EXPECT_DOUBLE_EQ(db->getTodayPaymentSummary().value("in").toDouble(), 50);
    EXPECT_DOUBLE_EQ(db->getTodayCollectionStats().value("cash").toDouble(), 50);
    EXPECT_DOUBLE_EQ(db->getMonthlySummary().value("sales").toDouble(), 120);
    // Newest first: the zoned sale of today comes before a sale made this morning.
    db->saveTransaction(bill("morning", TransactionType::sale, "cust", 5, "2026-03-15T09:00:00.000"), {});
    // Recent bills are ordered by stored date text: 16:30 sorts after 09:00 only because both are
    // in the one form. The raw "2026-03-14T23:00…" would sort before the morning sale.
    const QList<QVariantMap> recent = db->getRecentTransactions("sale");
    ASSERT_GE(recent.size(), 2);
    EXPECT_EQ(recent.at(0).value("id"), "zoned-sale");
    EXPECT_EQ(recent.at(1).value("id"), "morning");
}

TEST_P(StoredFormTest, ARestoreWritesTheCloudsDatesInTheOneForm)
{
    DatabaseHelper::CloudData d;
    d.businesses = {{{"id", "b-A"}, {"name", "Alpha"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}}};
    d.parties = {{{"id", "pa"}, {"name", "Asha"}, {"party_type", "customer"}, {"business_id", "b-A"}}};
    d.items = {{{"id", "ia"}, {"name", "Soap"}, {"business_id", "b-A"}}};
    // The due date converts like the date, a month later: 14 April 23:00 at -12:00 is 15 April
    // 16:30 in India.
    d.transactions = {{{"id", "ta"}, {"transaction_type", "sale"}, {"party_id", "pa"}, {"bill_number", "AL/1"},
                       {"total_amount", 100.0}, {"payment_status", "partial"}, {"pending_amount", 50.0}, {"business_id", "b-A"},
                       {"date", kZonedToday}, {"due_date", "2026-04-14T23:00:00-12:00"},
                       {"items", QVariantList{QVariantMap{{"id", "la"}, {"item_id", "ia"}, {"quantity", 1.0}, {"rate_applied", 100.0}}}}}};
    d.payments = {{{"id", "ya"}, {"party_id", "pa"}, {"amount", 50.0}, {"payment_type", "in"}, {"date", kZonedToday},
                   {"business_id", "b-A"}, {"payment_mode", "Cash"}}};
    d.expenses = {{{"id", "ea"}, {"description", "Rent"}, {"amount", 900.0}, {"date", "2026-03-15T04:00:00Z"}, {"business_id", "b-A"}}};
    ASSERT_TRUE(db->insertCloudData(d));
    // The active business is set to b-A, so the summaries below read the restored business's
    // records.
    db->setActiveBusinessId("b-A");
    EXPECT_EQ(db->database().scalar("SELECT date FROM transactions WHERE id = 'ta'").toString(), kStoredToday);
    EXPECT_EQ(db->database().scalar("SELECT due_date FROM transactions WHERE id = 'ta'").toString(), "2026-04-15T16:30:00.000");
    EXPECT_EQ(db->database().scalar("SELECT date FROM payments WHERE id = 'ya'").toString(), kStoredToday);
    EXPECT_EQ(db->database().scalar("SELECT date FROM expenses WHERE id = 'ea'").toString(), "2026-03-15T09:30:00.000");
    EXPECT_DOUBLE_EQ(db->getTodayPaymentSummary().value("in").toDouble(), 50);
    EXPECT_DOUBLE_EQ(db->getMonthlySummary().value("sales").toDouble(), 100);
}

TEST_P(StoredFormTest, FiguresBeyondWhatADoubleHoldsToThePaisaAreRefusedNamingTheColumn)
{
    const QVariantMap sale = bill("s1", TransactionType::sale, "cust", 100);
    const QVariantMap soap = line("l1", "s1", "soap", 1, 100);
    const auto with = [](QVariantMap row, const QString& key, const QVariant& value) {
        row.insert(key, value);
        return row;
    };
    // 99,999 units at 9,99,99,99,99,999: the product is 9,99,98,99,99,99,99,00,001, beyond 15 digits of paise.
    const double tooLarge = 99999.0 * 999999999999.0;
    const QString money = QStringLiteral(" is too large to be held to the paisa");
    const QString units = QStringLiteral(" is too large to be held to the thousandth");
    struct Case {
        const char* what;
        std::function<void()> write;
        QString error;
    };
    const QList<Case> cases = {
        {"a bill's total", [&] { db->saveTransaction(with(sale, "total_amount", tooLarge), {soap}); }, "total_amount" + money},
        {"a bill's total below the lowest", [&] { db->saveTransaction(with(sale, "total_amount", -1e13), {soap}); }, "total_amount" + money},
        {"its tax", [&] { db->saveTransaction(with(sale, "tax_amount", 1e13), {soap}); }, "tax_amount" + money},
        {"a line's rate", [&] { db->saveTransaction(sale, {with(soap, "rate_applied", 1e13)}); }, "rate_applied" + money},
        {"a line's quantity", [&] { db->saveTransaction(sale, {with(soap, "quantity", 1e12)}); }, "quantity" + units},
        {"a payment", [&] { db->insertPayment(payment("y1", "cust", 1e15, "in")); }, "amount" + money},
        {"an expense", [&] { db->insertExpense({{"id", "e1"}, {"description", "Rent"}, {"amount", 1e16}, {"date", "2026-03-01"}}); },
         "amount" + money},
        {"an opening balance", [&] { db->insertParty({{"id", "p1"}, {"name", "P"}, {"party_type", "customer"}, {"opening_balance", 1e13}}); },
         "opening_balance" + money},
        {"a stock", [&] { db->insertItem({{"id", "i1"}, {"name", "I"}, {"current_stock", 1e12}}); }, "current_stock" + units},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing snapshots from before and after each refused write checks that it fails before
        // anything reaches the file.
        const QString before = snapshot();
        EXPECT_EQ(errorOf(c.write), c.error);
        EXPECT_EQ(snapshot(), before) << "nothing written";
    }
    // The largest figures that hold are taken and read back to the paisa and the thousandth.
    db->saveTransaction(with(with(sale, "total_amount", 9999999999999.99), "pending_amount", 0.0),
                        {with(with(soap, "quantity", 999999999999.999), "rate_applied", 0.01)});
    // The largest figure reads back as exactly kLimitPaise, so nothing is lost to the double at
    // the top of the range.
    EXPECT_EQ(Money::of(db->database().scalar("SELECT total_amount FROM transactions WHERE id = 's1'").toDouble()).paise(),
              Money::kLimitPaise);
    EXPECT_EQ(Quantity::of(db->database().scalar("SELECT quantity FROM transaction_items WHERE id = 'l1'").toDouble()).thousandths(),
              Quantity::kLimitThousandths);

    // A restore meets the same limit and names the record.
    DatabaseHelper::CloudData d;
    d.businesses = {{{"id", "b-A"}, {"name", "Alpha"}, {"address", ""}, {"phone", ""}, {"email", ""}, {"gstin", ""}}};
    d.payments = {{{"id", "ya"}, {"party_id", "pa"}, {"amount", tooLarge}, {"payment_type", "in"}, {"date", "2026-03-01"},
                   {"business_id", "b-A"}}};
    // insertCloudData's error is caught as an AppException text, as with the direct writes.
    EXPECT_EQ(errorOf([&] { db->insertCloudData(d); }), "payment \"ya\": amount" + money);
}

TEST_P(StoredFormTest, APaymentSettlingBillsLeavesWholePaisePending)
{
    struct Case {
        QList<double> totals;
        double paid;
        // Checked with EXPECT_EQ on doubles, so a stored value must be the double nearest its
        // paise figure, not a near miss like 727.4200000000001.
        QList<double> pending; // as stored, exactly
    };
    // The expectations show bills cleared oldest first. For 0.35 against 0.1, 0.2 and 0.3: 0.1 and
    // 0.2 close, leaving 0.05, and the third stays at 0.25. In the third case 1000 covers both
    // bills (927.65).
    const Case cases[] = {
        {{176.99, 1050.43}, 500, {0, 727.42}},    // 1050.43 - (500 - 176.99) in binary is 727.4200000000001
        {{0.1, 0.2, 0.3}, 0.35, {0, 0, 0.25}},
        {{149.99, 777.66}, 1000, {0, 0}},
        {{816.54}, 0.01, {816.53}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        QStringList ids;
        for (const double total : c.totals) {
            const QString id = QStringLiteral("b%1").arg(++n);
            ids << id;
            // Each bill's seconds come from its number, so bills saved later are dated later.
            // Taking n modulo 60 keeps the seconds field valid.
            db->saveTransaction(bill(id, TransactionType::sale, "cust", total, QStringLiteral("2026-03-01T10:00:%1.000").arg(n % 60, 2, 10, QChar('0')),
                                     total, PaymentStatus::pending), {});
        }
        // The payment id reuses the last bill's number, which is unique across cases.
        db->insertPayment(payment(QStringLiteral("y%1").arg(n), "cust", c.paid, "in"));
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(db->database().scalar("SELECT pending_amount FROM transactions WHERE id = ?", {ids[i]}).toDouble(), c.pending[i])
                << ids[i].toStdString();
        // Marking all of the customer's bills paid keeps the next case's payment from settling
        // what earlier cases left pending, such as 727.42 or 0.25.
        db->database().execute("UPDATE transactions SET payment_status = 'paid' WHERE party_id = 'cust'");
    }
}

// Instantiates the suite via the macro named for new and upgraded files, whose parameters decide
// which store files the tests run on.
INSTANTIATE_ON_NEW_AND_UPGRADED_FILES(StoredFormTest);
