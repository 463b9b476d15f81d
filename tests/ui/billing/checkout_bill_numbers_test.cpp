// The number the checkout proposes for a new sale, driven through its controls: bills entered one
// after another, all backdated to one day behind bills of later dates, each take the next free
// number of the series and save under it; a number taken out of order further up the series is
// stepped over.
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/widgets/date_picker_dialog.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

#include <QCalendarWidget>

namespace {

class CheckoutBillNumbersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
        h.db().insertItem(Records::item(QStringLiteral("goods"), QStringLiteral("Goods"), 1000, 100, 0));
    }
    void storeSale(const QString& id, const QString& number, const QDateTime& at)
    {
        const TransactionRecord b = Records::bill(id, QStringLiteral("ravi"), number, at, 100, 0);
        h.db().saveTransaction(b.toMap(), {Records::line(id + QStringLiteral("-l"), id, QStringLiteral("goods"), 1, 100)});
    }
    QString proposed() { return h.find<QLineEdit>(QStringLiteral("billNumberFieldInput"))->text(); }
    // A sale of one Goods dated `day`, under the number the checkout proposes; the number, or what
    // stopped the save.
    QString sellOn(const QDate& day)
    {
        if (!ScreenSteps::openCheckout(h, {}, &closed)) return QStringLiteral("no checkout");
        h.click(QStringLiteral("billDateButton"));
        auto* picker = h.dialog<DatePickerDialog>();
        if (!picker) return QStringLiteral("no date picker");
        picker->calendar()->setSelectedDate(day);
        h.click(QStringLiteral("datePickerOk"));
        const QString number = proposed();
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
        auto* found = h.find<QListView>(QStringLiteral("searchResultsList"));
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
        h.settle();
        if (!h.dialog<AddToCartDialog>()) return QStringLiteral("no add-to-cart dialog");
        h.click(QStringLiteral("addToCartButton"));
        h.click(QStringLiteral("confirmBillButton"));
        if (!h.dialog<PaymentDialog>()) return QStringLiteral("no payment dialog: ") + h.snack();
        h.click(QStringLiteral("confirmPaymentButton"));
        if (!h.dialog<BillSavedDialog>()) return number + QStringLiteral(" not saved: ") + h.snack();
        h.click(QStringLiteral("doneButton"));
        TestEnv::waitUntil([&] { return closed.isFinished(); });
        return number;
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
};

} // namespace

TEST_F(CheckoutBillNumbersTest, SalesBackdatedToOneDayEachTakeTheNextFreeNumber)
{
    const QDate today = h.clock.now().date();
    storeSale(QStringLiteral("a"), QStringLiteral("QU/2526/1"), QDateTime(today, QTime(9, 0)));
    storeSale(QStringLiteral("b"), QStringLiteral("QU/2526/2"), QDateTime(today, QTime(9, 30)));
    ASSERT_TRUE(ScreenSteps::openCheckout(h));
    const QString stem = proposed().chopped(1);
    ASSERT_EQ(proposed(), stem + QStringLiteral("3"));

    QStringList saved;
    for (int i = 0; i < 8; ++i) saved << sellOn(today.addDays(-10));
    QStringList expected;
    for (int n = 3; n <= 10; ++n) expected << stem + QString::number(n);
    EXPECT_EQ(saved, expected);

    // A number typed further up the series, on a still earlier day: the next proposal is above it.
    storeSale(QStringLiteral("c"), stem + QStringLiteral("40"), QDateTime(today.addDays(-20), QTime(9, 0)));
    EXPECT_EQ(sellOn(today), stem + QStringLiteral("41"));
    EXPECT_EQ(sellOn(today.addDays(-30)), stem + QStringLiteral("42"));
}
