// When a bill falls due, as the store writes it: a sale or a purchase saved without a due date
// falls due by its party's credit days, on every operation that writes bills (a new bill, an
// edit, a supplier bill booked from the companion server); a due date given stays, a paid bill has
// none, and a return is left as it comes.
#include "business_fixture.h"
#include "core/utils/app_exception.h"

namespace {

class DueDatesTest : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        db->database().execute("UPDATE parties SET credit_days = 15 WHERE id IN ('cust', 'supp')");
    }
    QString due(const QString& id)
    {
        return db->getTransactionById(id).value_or(QVariantMap()).value("due_date").toString();
    }
    static QVariantMap unpaid(const QString& id, TransactionType type, const QString& party, const QString& date = "2026-03-05T12:00:00.000")
    {
        return bill(id, type, party, 500, date, 500, PaymentStatus::pending);
    }
};

} // namespace

TEST_F(DueDatesTest, ABillWithoutADueDateFallsDueByItsPartysCreditDays)
{
    QVariantMap given = unpaid("given", TransactionType::sale, "cust");
    given.insert("due_date", "2026-04-01T00:00:00.000");
    QVariantMap paid = bill("paid", TransactionType::purchase, "supp", 500, "2026-03-05T12:00:00.000");
    paid.insert("due_date", "2026-04-01T00:00:00.000");
    QVariantMap back = unpaid("back", TransactionType::saleReturn, "cust");
    const struct {
        const char* name;
        QVariantMap bill;
        QString due;
    } cases[] = {
        {"a sale", unpaid("sale", TransactionType::sale, "cust"), "2026-03-20T12:00:00.000"},
        {"a purchase backdated to 5 March", unpaid("purchase", TransactionType::purchase, "supp"), "2026-03-20T12:00:00.000"},
        {"a due date the user set stays", given, "2026-04-01T00:00:00.000"},
        {"a paid bill has none", paid, ""},
        {"a return is never due", back, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->saveTransaction(c.bill, {});
        EXPECT_EQ(due(c.bill.value("id").toString()), c.due);
    }
    db->database().execute("UPDATE parties SET credit_days = 0 WHERE id = 'cust'");
    db->saveTransaction(unpaid("cash-terms", TransactionType::sale, "cust"), {});
    EXPECT_EQ(due("cash-terms"), "") << "no credit days, no due date";
}

// An edit moved to another date or party without a due date of its own falls due anew; one that
// brings its due date keeps it.
TEST_F(DueDatesTest, AnEditWithoutADueDateFallsDueAnew)
{
    db->saveTransaction(unpaid("p", TransactionType::purchase, "supp", "2026-03-15T10:30:00.000"), {});
    EXPECT_EQ(due("p"), "2026-03-30T10:30:00.000");
    db->editTransaction(unpaid("p", TransactionType::purchase, "supp"), {});
    EXPECT_EQ(due("p"), "2026-03-20T12:00:00.000");
    QVariantMap kept = unpaid("p", TransactionType::purchase, "supp", "2026-03-10T12:00:00.000");
    kept.insert("due_date", "2026-03-20T12:00:00.000");
    db->editTransaction(kept, {});
    EXPECT_EQ(due("p"), "2026-03-20T12:00:00.000");
}

// A supplier bill accepted on the companion server is booked with the due date its supplier's
// terms give, so the due reminders ask for it.
TEST_F(DueDatesTest, ASupplierBillBookedFromTheServerFallsDue)
{
    DatabaseHelper::RememberedInward inward;
    inward.inwardId = "in-1";
    inward.state = DatabaseHelper::RememberedInward::State::Accepted;
    inward.bill = unpaid("PUR-1", TransactionType::purchase, "supp", "2026-03-15T10:30:00.000");
    inward.bill.remove("due_date");
    inward.lines = {line("PUR-1-0", "PUR-1", "rice", 3, 100)};
    db->rememberInward(inward);
    ASSERT_TRUE(db->bookRememberedInward("in-1"));
    EXPECT_EQ(due("PUR-1"), "2026-03-30T10:30:00.000");
    const QList<DueReminder> reminders = db->getDueReminders();
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders.at(0).dueDate, "2026-03-30T10:30:00.000");
}

// A credit period so long that the due date would fall after the year 9999 refuses the bill with
// a message: the due date would be stored in a form no reader takes. Nothing is written.
TEST_F(DueDatesTest, ACreditPeriodPastTheYear9999RefusesTheBill)
{
    db->database().execute("UPDATE parties SET credit_days = 3000000 WHERE id = 'cust'");
    const QString before = db->database().scalar("SELECT COUNT(*) FROM transactions").toString();
    try {
        db->saveTransaction(unpaid("far", TransactionType::sale, "cust"), {});
        ADD_FAILURE() << "saved";
    } catch (const AppException& e) {
        EXPECT_EQ(e.message(), "due_date falls outside the years 1 to 9999");
        ASSERT_TRUE(e.localized());
    }
    EXPECT_FALSE(db->getTransactionById("far"));
    EXPECT_EQ(db->database().scalar("SELECT COUNT(*) FROM transactions").toString(), before);
    db->database().execute("UPDATE parties SET credit_days = 36500 WHERE id = 'cust'");
    db->saveTransaction(unpaid("long", TransactionType::sale, "cust"), {});
    EXPECT_EQ(due("long"), "2126-02-09T12:00:00.000") << "a long period that still fits is kept";
}
