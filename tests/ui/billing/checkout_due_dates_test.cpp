// When a bill made in the checkout falls due, driven through its controls: the bill date plus the
// party's credit days for sales and purchases alike, followed when the party or the bill date
// changes (a purchase backdated falls due from its own date), for a quick-added party too; a due
// date picked by hand stays through both changes; a bill paid in full has none.
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/navigator.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

// The clock stands at 15 March 2026, 10:30.
class CheckoutDueDatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const struct {
            const char* id;
            const char* name;
            PartyType type;
            int days;
        } parties[] = {
            {"kaveri", "Kaveri Mills", PartyType::supplier, 15},
            {"nandi", "Nandi Agro", PartyType::supplier, 0},
            {"ravi", "Ravi Traders", PartyType::customer, 30},
            {"mumbai", "Mumbai Mart", PartyType::customer, 10},
        };
        for (const auto& p : parties) {
            QVariantMap party = Records::party(QLatin1String(p.id), QLatin1String(p.name), p.type);
            party.insert(QStringLiteral("credit_days"), p.days);
            h.db().insertParty(party);
        }
        h.db().insertItem(Records::item(QStringLiteral("goods"), QStringLiteral("Goods"), 100, 1000, 0));
    }

    CheckoutScreen* open(bool purchase)
    {
        CheckoutArgs args;
        args.isPurchase = purchase;
        return ScreenSteps::openCheckout(h, args, &closed);
    }
    void choose(const QString& partyName) { ScreenSteps::choosePartyNamed(h, partyName); }
    void pick(const char* button, const QDate& day)
    {
        h.click(QLatin1String(button));
        auto* picker = h.dialog<DatePickerDialog>();
        ASSERT_NE(picker, nullptr);
        picker->calendar()->setSelectedDate(day);
        h.click(QStringLiteral("datePickerOk"));
    }
    // One Goods at 1000, the number typed, `paid` received; the due date stored, or "none".
    QString save(const QString& number, const QString& paid)
    {
        h.type(QStringLiteral("billNumberField"), number);
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
        auto* found = h.find<QListView>(QStringLiteral("searchResultsList"));
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
        h.settle();
        if (!h.dialog<AddToCartDialog>()) return QStringLiteral("no add-to-cart dialog");
        h.type(QStringLiteral("quantityField"), QStringLiteral("1"));
        h.type(QStringLiteral("rateField"), QStringLiteral("1000"));
        h.click(QStringLiteral("addToCartButton"));
        h.click(QStringLiteral("confirmBillButton"));
        if (!h.dialog<PaymentDialog>()) return QStringLiteral("no payment dialog: ") + h.snack();
        h.type(QStringLiteral("amountField"), paid);
        h.click(QStringLiteral("confirmPaymentButton"));
        if (!h.dialog<BillSavedDialog>()) return QStringLiteral("not saved: ") + h.snack();
        h.click(QStringLiteral("doneButton"));
        TestEnv::waitUntil([&] { return closed.isFinished(); });
        const QVariant due = h.db().database().scalar(
            QStringLiteral("SELECT due_date FROM transactions WHERE bill_number = ?"), {number});
        return due.isNull() || due.toString().isEmpty() ? QStringLiteral("none") : due.toString().left(10);
    }
    QString shownDue() { return h.find<QLabel>(QStringLiteral("dueDateLabel"))->text(); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
};

} // namespace

TEST_F(CheckoutDueDatesTest, APurchaseFallsDueFromItsOwnDateAndParty)
{
    open(true);
    choose(QStringLiteral("Kaveri Mills"));
    pick("billDateButton", QDate(2026, 3, 5));
    EXPECT_EQ(save(QStringLiteral("KM-1"), QStringLiteral("0")), "2026-03-20") << "5 March + 15 days";

    open(true);
    pick("billDateButton", QDate(2026, 3, 5));
    choose(QStringLiteral("Nandi Agro"));
    choose(QStringLiteral("Kaveri Mills"));
    EXPECT_EQ(save(QStringLiteral("KM-2"), QStringLiteral("0")), "2026-03-20") << "the date first, then the party";

    open(true);
    choose(QStringLiteral("Kaveri Mills"));
    choose(QStringLiteral("Nandi Agro"));
    EXPECT_EQ(save(QStringLiteral("NA-1"), QStringLiteral("0")), "none") << "no credit days";

    open(true);
    choose(QStringLiteral("Kaveri Mills"));
    EXPECT_EQ(save(QStringLiteral("KM-3"), QStringLiteral("1000")), "none") << "paid in full";

    // A supplier added on the spot brings its own terms.
    open(true);
    pick("billDateButton", QDate(2026, 3, 1));
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::quickAddParty(h, QStringLiteral("Zeta Wholesale"), QStringLiteral("7")));
    EXPECT_EQ(save(QStringLiteral("ZW-1"), QStringLiteral("0")), "2026-03-08");
}

TEST_F(CheckoutDueDatesTest, ASaleFollowsItsPartyAndDateUntilTheUserPicksOne)
{
    open(false);
    choose(QStringLiteral("Ravi Traders"));
    EXPECT_EQ(shownDue(), "Due Date: 14 Apr 2026");
    pick("billDateButton", QDate(2026, 3, 1));
    EXPECT_EQ(shownDue(), "Due Date: 31 Mar 2026");
    choose(QStringLiteral("Mumbai Mart"));
    EXPECT_EQ(shownDue(), "Due Date: 11 Mar 2026");
    EXPECT_EQ(save(QStringLiteral("SH/2526/1"), QStringLiteral("0")), "2026-03-11");

    open(false);
    choose(QStringLiteral("Ravi Traders"));
    pick("dueDateButton", QDate(2026, 5, 2));
    choose(QStringLiteral("Mumbai Mart"));
    pick("billDateButton", QDate(2026, 3, 2));
    EXPECT_EQ(shownDue(), "Due Date: 02 May 2026") << "picked by hand: it stays";
    EXPECT_EQ(save(QStringLiteral("SH/2526/2"), QStringLiteral("0")), "2026-05-02");
}

// A credit period that puts the due date past the year 9999 would store a date that never reads
// back: the bill is refused with a message saying what to change, and nothing is written.
TEST_F(CheckoutDueDatesTest, ADueDatePastTheYear9999RefusesTheBill)
{
    QVariantMap party = Records::party(QStringLiteral("forever"), QStringLiteral("Forever Traders"), PartyType::customer);
    party.insert(QStringLiteral("credit_days"), 3000000);
    h.db().insertParty(party);
    open(false);
    choose(QStringLiteral("Forever Traders"));
    EXPECT_EQ(save(QStringLiteral("FT-1"), QStringLiteral("0")),
        "not saved: The due date would fall after the year 9999. Shorten the party's credit period.");
    EXPECT_TRUE(h.db().database().query(QStringLiteral("SELECT id FROM transactions")).isEmpty());
    EXPECT_TRUE(h.db().database().query(QStringLiteral("SELECT id FROM payments")).isEmpty());
}

// A stored bill opened for an edit keeps the kind of due date it had: one that the party's terms
// gave follows a new bill date and a new party, one that differs from them was picked by hand and
// stays through both (and is what the edit stores).
TEST_F(CheckoutDueDatesTest, AnEditKeepsADueDatePickedByHandAndFollowsAComputedOne)
{
    const QDateTime first(QDate(2026, 3, 1), QTime(10, 0));
    TransactionRecord computed = Records::bill("b-computed", "ravi", "SH/2526/7", first, 1000, 1000);
    TransactionRecord byHand = Records::bill("b-hand", "ravi", "SH/2526/8", first, 1000, 1000);
    byHand.dueDate = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
    for (const TransactionRecord& b : {computed, byHand})
        h.db().saveTransaction(b.toMap(), {Records::line(b.id + "-l", b.id, "goods", 1, 1000)});

    struct Case {
        const char* id;
        const char* loaded;
        const char* afterDate;
        const char* afterParty;
        const char* stored;
    };
    for (const Case& c : {Case{"b-computed", "31 Mar 2026", "04 Apr 2026", "15 Mar 2026", "2026-03-15"},
             Case{"b-hand", "20 Mar 2026", "20 Mar 2026", "20 Mar 2026", "2026-03-20"}}) {
        SCOPED_TRACE(c.id);
        CheckoutArgs edit;
        edit.transactionId = QLatin1String(c.id);
        ASSERT_NE(ScreenSteps::openCheckout(h, edit, &closed), nullptr);
        EXPECT_EQ(shownDue(), QStringLiteral("Due Date: ") + c.loaded);
        pick("billDateButton", QDate(2026, 3, 5));
        EXPECT_EQ(shownDue(), QStringLiteral("Due Date: ") + c.afterDate);
        choose(QStringLiteral("Mumbai Mart"));
        EXPECT_EQ(shownDue(), QStringLiteral("Due Date: ") + c.afterParty);
        h.click(QStringLiteral("confirmBillButton"));
        ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << h.snack().toStdString();
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr) << h.snack().toStdString();
        h.click(QStringLiteral("doneButton"));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return closed.isFinished(); }));
        EXPECT_EQ(h.db().database()
                      .scalar(QStringLiteral("SELECT due_date FROM transactions WHERE id = ?"), {QLatin1String(c.id)})
                      .toString()
                      .left(10),
            c.stored);
    }
}
