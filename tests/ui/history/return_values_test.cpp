// What a return against a bill credits, by every road a shop owner has: the checkout opened on the
// bill as a return (its cart trimmed, or emptied and the item added again while today's rate is
// higher), and "Process Return" in history for what is left. The bill: 10 rice at 100 with 5 %
// GST, with a discount on its line, on the bill, or both, prices with or without the tax, a sale
// or a purchase. Each return credits what the bill charged for what came back and takes back the
// GST the bill charged on it, worked by hand below; the party's ledger moves by exactly that.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/navigator.h"
#include "core/widgets/confirm_dialog.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/cart_delegate.h"
#include "features/reports/screens/debit_note_dialog.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

enum class Road {
    CheckoutOfFour,  // the cart offers the 10 left; set to 4
    AddedAgain,      // the cart emptied, rice added again (4) while its rate today is 120
    RestInOneStep,   // a checkout return of 4 first, then "Process Return" for the other 6
};

struct Case {
    const char* name;
    bool purchase;
    double lineDiscount; // per unit
    double billDiscount; // per cent of the items after their line discounts
    bool taxInclusive;
    Road road;
    // The bill as the checkout saved it, worked by hand.
    double billTotal;
    double billTax;
    // The return the road ends with (for the one-step road, the one-step return of the 6).
    double credited;
    double gstBack;
};

// 10 x 100 = 1000. Line discount 10: items 900. Bill discount 10 %: of what the items come to.
// Exclusive: total = net + 5 % of it; inclusive: total = net, of which net - net / 1.05 is GST,
// each half (CGST, SGST) rounded to the paisa on its own: 900 holds 21.43 + 21.43, 810 holds
// 19.29 + 19.29, 360 holds 8.57 + 8.57 and 324 holds 7.71 + 7.71.
// Returning 4 of 10 credits 4/10 of the bill's total and GST; the other 6, what the bill charged
// less what the first return took back.
const Case kCases[] = {
    {"SaleBillDiscountExclusive", false, 0, 10, false, Road::CheckoutOfFour, 945, 45, 378, 18},
    {"SaleLineDiscountExclusive", false, 10, 0, false, Road::CheckoutOfFour, 945, 45, 378, 18},
    {"SaleBothExclusive", false, 10, 10, false, Road::CheckoutOfFour, 850.5, 40.5, 340.2, 16.2},
    {"SaleBillDiscountInclusive", false, 0, 10, true, Road::CheckoutOfFour, 900, 42.86, 360, 17.14},
    {"PurchaseBillDiscountExclusive", true, 0, 10, false, Road::CheckoutOfFour, 945, 45, 378, 18},
    {"PurchaseBothInclusive", true, 10, 10, true, Road::CheckoutOfFour, 810, 38.58, 324, 15.43},
    {"SaleAddedAgainAtTodaysRate", false, 0, 10, false, Road::AddedAgain, 945, 45, 378, 18},
    {"PurchaseAddedAgainAtTodaysRate", true, 10, 0, false, Road::AddedAgain, 945, 45, 378, 18},
    {"SaleRestInOneStep", false, 0, 10, false, Road::RestInOneStep, 945, 45, 567, 27},
    {"PurchaseRestInOneStepBothInclusive", true, 10, 10, true, Road::RestInOneStep, 810, 38.58, 486, 38.58 - 15.43},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ReturnValuesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        QVariantMap profile = Records::business(QStringLiteral("biz-1"), QStringLiteral("Sharma General Store"));
        profile.insert(QStringLiteral("is_tax_inclusive"), c.taxInclusive ? 1 : 0);
        h.db().saveBusinessProfile(profile);
        party = c.purchase ? QStringLiteral("supp") : QStringLiteral("cust");
        h.db().insertParty(Records::party(party, c.purchase ? "Gupta Wholesale" : "Ravi Traders",
                                          c.purchase ? PartyType::supplier : PartyType::customer));
        // Billed at 100; the rate today is 120.
        h.db().insertItem(Records::item("rice", "Rice", 50, 120, 5));

        const double items = (100 - c.lineDiscount) * 10;
        TransactionRecord bill = Records::bill("bill", party, "B/1", h.clock.now().addDays(-3), c.billTotal, c.billTotal,
                                               c.purchase ? TransactionType::purchase : TransactionType::sale);
        bill.discountType = DiscountType::percentage;
        bill.discountValue = c.billDiscount;
        bill.discountAmount = items * c.billDiscount / 100;
        bill.taxAmount = c.billTax;
        bill.cgst = c.billTax / 2;
        bill.sgst = c.billTax / 2;
        QVariantMap line = Records::line("bill-a", "bill", "rice", 10, 100);
        line.insert(QStringLiteral("discount_amount"), c.lineDiscount);
        h.db().saveTransaction(bill.toMap(), {line});
        ledgerBefore = h.db().getAccuratePartyBalance(party);
    }

    void later() { h.clock.at = h.clock.at.addSecs(60); }

    CheckoutScreen* checkoutReturn()
    {
        later();
        CheckoutArgs args;
        args.isPurchase = GetParam().purchase;
        args.transactionId = QStringLiteral("bill");
        args.transactionType = GetParam().purchase ? TransactionType::purchaseReturn : TransactionType::saleReturn;
        return ScreenSteps::openCheckout(h, args, &closed);
    }
    QRect partOfFirstLine(CartDelegate::Part part)
    {
        auto* view = h.find<QListView>("cartList");
        return CartDelegate::partRect(view->visualRect(view->model()->index(0, 0)), part, view->layoutDirection());
    }
    void setFirstLineQuantity(const QString& quantity) { ScreenSteps::setCartQuantity(h, 0, quantity); }
    void removeFirstLine()
    {
        QTest::mouseClick(h.find<QListView>("cartList")->viewport(), Qt::LeftButton, {},
                          partOfFirstLine(CartDelegate::Part::remove).center());
        h.settle();
    }
    void addRice(const QString& quantity) { ScreenSteps::addFound(h, "ric", quantity); }
    // Confirms the return and its payment; the snack bar or refusal when it was not saved.
    bool confirm(const QString& number) { return ScreenSteps::confirmBill(h, number, closed); }
    // "Process Return" on the bill in history, confirmed (with a debit note number for a purchase).
    QString oneStepReturn()
    {
        later();
        return ScreenSteps::oneStepReturn(h, QStringLiteral("bill"), QStringLiteral("DN-2"));
    }
    QVariantMap newestReturn()
    {
        return h.db()
            .database()
            .queryFirst("SELECT * FROM transactions WHERE returned_bill_id = 'bill' ORDER BY date DESC LIMIT 1")
            .value_or(QVariantMap());
    }
    double creditedInAll()
    {
        return h.db().database().scalar("SELECT TOTAL(total_amount) FROM transactions WHERE returned_bill_id = 'bill'").toDouble();
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
    QString party;
    double ledgerBefore = 0;
};

} // namespace

TEST_P(ReturnValuesTest, CreditsWhatTheBillChargedForWhatCameBack)
{
    const Case& c = GetParam();
    CheckoutScreen* screen = checkoutReturn();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->controller().cart().size(), 1);
    if (c.road == Road::AddedAgain) {
        removeFirstLine();
        ASSERT_TRUE(screen->controller().cart().isEmpty());
        addRice("4");
    } else {
        setFirstLineQuantity("4");
    }
    ASSERT_TRUE(confirm("R-1")) << h.snack().toStdString();
    if (c.road == Road::RestInOneStep)
        ASSERT_EQ(oneStepReturn(), c.purchase ? "Purchase Returns processed successfully!" : "Sale Returns processed successfully!");

    const QVariantMap made = newestReturn();
    EXPECT_NEAR(made.value("total_amount").toDouble(), c.credited, 0.005) << "credited";
    EXPECT_NEAR(made.value("tax_amount").toDouble(), c.gstBack, 0.005) << "GST taken back";
    EXPECT_NEAR(made.value("cgst").toDouble() + made.value("sgst").toDouble() + made.value("igst").toDouble(), c.gstBack, 0.011);
    const double inAll = c.road == Road::RestInOneStep ? c.billTotal : c.credited;
    EXPECT_NEAR(creditedInAll(), inAll, 0.005);
    // The ledger moves by what was credited: a customer owes less, the shop owes a supplier less.
    const double ledger = h.db().getAccuratePartyBalance(party);
    EXPECT_NEAR(ledger - ledgerBefore, c.purchase ? inAll : -inAll, 0.005);
    EXPECT_NEAR(h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {party}).toDouble(), ledger, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, ReturnValuesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

namespace {
class ReturnRefusedTest : public ReturnValuesTest {};
} // namespace

// The item added again comes back at its billed rate, which the dialog shows and offers not to
// change: typed above it, the line is refused, so the note's line is what the bill charged.
TEST_P(ReturnRefusedTest, ARateTypedAboveTheBilledOneIsRefused)
{
    CheckoutScreen* screen = checkoutReturn();
    ASSERT_NE(screen, nullptr);
    removeFirstLine();
    h.type("itemSearchField", "ric");
    auto* list = h.find<QListView>("searchResultsList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    h.settle();
    ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
    h.type("quantityField", "4");
    h.type("rateField", "120");
    EXPECT_TRUE(h.find<QLineEdit>("rateFieldInput")->isReadOnly());
    EXPECT_DOUBLE_EQ(h.find<QLineEdit>("rateFieldInput")->text().toDouble(), 100) << "the billed rate, not to be typed over";
    // Put there all the same, it is refused, saying the rate billed.
    const Item rice = screen->controller().items().first();
    CheckoutController::CartEntry entry{QStringLiteral("4"), QStringLiteral("120")};
    EXPECT_EQ(screen->controller().addToCart(rice, entry),
              "Rice comes back at the rate it was billed at: ₹100.00 a unit, less ₹0.00 discount. A return takes no other rate.");
    EXPECT_TRUE(screen->controller().cart().isEmpty());
    h.click("addToCartButton");
    ASSERT_EQ(screen->controller().cart().size(), 1);
    EXPECT_DOUBLE_EQ(screen->controller().cart().first().rate, 100);
    ASSERT_TRUE(confirm("R-1")) << h.snack().toStdString();
    EXPECT_NEAR(newestReturn().value("total_amount").toDouble(), 378, 0.005);
    EXPECT_NEAR(h.db().getAccuratePartyBalance(party), ledgerBefore - 378, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(One, ReturnRefusedTest, ::testing::Values(kCases[0]),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
