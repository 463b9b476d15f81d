// Returns against one bill by both roads a shop owner has, driven through the screens: the
// checkout opened on the bill as a return, and "Process Return" in history; and the deletion of
// the bill from history. In every order the bill never gets back more than it sold, each return
// settles the bill it returns, and the bill is not deleted while a return stands against it; after
// each step the stock, the customer's balance, the bill's pending amount and status are checked,
// and the due reminders agree with the party's balance.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/navigator.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/cart_delegate.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/reports/widgets/history_row_delegate.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

// The shop: a customer who owed 180 before, soap in stock 40, and one unpaid sale of 6 soap at
// 100 (no tax): stock 34, balance 780, the sale pending 600. With r of the 6 back, whatever road
// brought them: stock 34 + r, balance 780 - 100 r, the sale pending 600 - 100 r.
class ReturnsAgainstABillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party("cust", "Ravi Traders", PartyType::customer, 180));
        h.db().insertItem(Records::item("soap", "Soap", 40, 100, 0));
        const QVariantMap sale = Records::bill("sale", "cust", "INV/2526/1", h.clock.now().addDays(-5), 600, 600).toMap();
        h.db().saveTransaction(sale, {Records::line("sale-a", "sale", "soap", 6, 100)});
    }

    struct State {
        double stock;
        double balance;
        double pending;
        QString status;
    };
    static State expectedWith(int back)
    {
        return {34.0 + back, 780.0 - 100 * back, 600.0 - 100 * back,
                back == 0 ? QStringLiteral("pending") : back == 6 ? QStringLiteral("paid") : QStringLiteral("partial")};
    }
    State stored()
    {
        SqliteConnection& db = h.db().database();
        const QVariantMap sale = h.db().getTransactionById("sale").value_or(QVariantMap());
        return {db.scalar("SELECT current_stock FROM items WHERE id = 'soap'").toDouble(),
                db.scalar("SELECT outstanding_balance FROM parties WHERE id = 'cust'").toDouble(),
                sale.value("pending_amount").toDouble(), sale.value("payment_status").toString()};
    }
    void expectBack(int back)
    {
        const State want = expectedWith(back), got = stored();
        EXPECT_DOUBLE_EQ(got.stock, want.stock) << back << " back";
        EXPECT_DOUBLE_EQ(got.balance, want.balance) << back << " back";
        EXPECT_DOUBLE_EQ(got.pending, want.pending) << back << " back";
        EXPECT_EQ(got.status, want.status) << back << " back";
        EXPECT_DOUBLE_EQ(got.balance, h.db().getAccuratePartyBalance("cust")) << "the stored balance is the ledger's";
    }
    int returns()
    {
        return h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'saleReturn'").toInt();
    }
    // Every step is a minute after the one before, so the newest return is the last one made.
    void later() { h.clock.at = h.clock.at.addSecs(60); }

    // --- history ---
    TransactionsListScreen* history() { return ScreenSteps::openHistory(h); }
    void settle(TransactionsListScreen* screen) { ScreenSteps::settleHistory(h, screen); }
    int rowOf(TransactionsListScreen* screen, const QString& id)
    {
        for (int i = 0; i < screen->controller().model()->rowCount(); ++i)
            if (screen->controller().model()->rowAt(i).id == id) return i;
        return -1;
    }
    // Chooses the menu entry on the bill; false when the bill is not listed or the entry not offered.
    bool choose(TransactionsListScreen* screen, const QString& id, const char* entry)
    {
        const int row = rowOf(screen, id);
        if (row < 0) return false;
        QMenu* menu = screen->openMenu(row);
        QAction* action = menu ? menu->findChild<QAction*>(QLatin1String(entry)) : nullptr;
        if (action) action->trigger();
        if (menu) menu->close();
        h.settle();
        return action != nullptr;
    }
    // "Process Return" on the sale, confirmed; the snack bar it ends with.
    QString oneStepReturn()
    {
        later();
        TransactionsListScreen* screen = history();
        EXPECT_TRUE(choose(screen, "sale", "menuReturn"));
        if (h.dialog<ConfirmDialog>()) {
            h.click("confirmButton");
            settle(screen);
        }
        return h.snack();
    }
    // "Delete" on the bill, confirmed; the snack bar it ends with.
    QString deleteFromHistory(const QString& id)
    {
        later();
        TransactionsListScreen* screen = history();
        if (!choose(screen, id, "menuDelete")) return QStringLiteral("not offered");
        EXPECT_NE(h.dialog<ConfirmDialog>(), nullptr);
        h.click("confirmButton");
        settle(screen);
        return h.snack();
    }

    // --- the checkout opened on the sale as a return ---
    CheckoutScreen* checkoutReturn()
    {
        later();
        CheckoutArgs args;
        args.transactionId = QStringLiteral("sale");
        args.transactionType = TransactionType::saleReturn;
        return ScreenSteps::openCheckout(h, args, &closed);
    }
    void setCartQuantity(const QString& quantity) { ScreenSteps::setCartQuantity(h, 0, quantity); }
    void addSoap(const QString& quantity) { ScreenSteps::addFound(h, "soa", quantity); }
    // Confirms the bill and its payment; true when the success dialog came and DONE closed it.
    bool confirm(const QString& number) { return ScreenSteps::confirmBill(h, number, closed); }
    // Returns `quantity` of soap through the checkout: the cart offers what is left, set to the
    // quantity (or soap added when nothing is offered). The snack bar when it is refused.
    QString checkoutReturnOf(int quantity, const QString& number)
    {
        CheckoutScreen* screen = checkoutReturn();
        if (!screen) return QStringLiteral("no checkout");
        if (screen->controller().cart().isEmpty())
            addSoap(QString::number(quantity));
        else
            setCartQuantity(QString::number(quantity));
        return confirm(number) ? QString() : h.snack();
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
};

enum class Step { CheckoutReturnOfOne, OneStepReturn, DeleteTheSale };
using Order = std::array<Step, 3>;

const char* nameOf(Step step)
{
    switch (step) {
    case Step::CheckoutReturnOfOne: return "CheckoutReturnOfOne";
    case Step::OneStepReturn: return "ProcessReturn";
    case Step::DeleteTheSale: return "DeleteTheSale";
    }
    return "";
}

std::vector<Order> everyOrder()
{
    Order order{Step::CheckoutReturnOfOne, Step::OneStepReturn, Step::DeleteTheSale};
    std::vector<Order> all;
    do all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

class ReturnOrderTest : public ReturnsAgainstABillTest, public ::testing::WithParamInterface<Order> {};

} // namespace

// Every order of the three steps, each in a new shop. What the store must show after each step
// follows from how much has come back: a checkout return of 1 adds one while any is left; the
// one-step return brings back what is left; with nothing left either is refused with a message,
// and the sale is deleted only while no return stands against it.
TEST_P(ReturnOrderTest, BothReturnRoadsAndTheDeletion)
{
    int back = 0;
    bool deleted = false;
    for (Step step : GetParam()) {
        SCOPED_TRACE(nameOf(step));
        const int before = returns();
        if (step == Step::CheckoutReturnOfOne) {
            if (deleted) continue; // nothing to return against
            const QString refused = checkoutReturnOf(1, QStringLiteral("CN-%1").arg(before + 1));
            if (back < 6) {
                EXPECT_EQ(refused, "");
                ++back;
            } else {
                EXPECT_EQ(refused, "Soap: only 0 can still be returned on bill INV/2526/1.");
                EXPECT_EQ(returns(), before) << "nothing written";
            }
        } else if (step == Step::OneStepReturn) {
            if (deleted) {
                EXPECT_EQ(rowOf(history(), "sale"), -1) << "a deleted bill is not listed";
                continue;
            }
            const QString said = oneStepReturn();
            if (back < 6) {
                EXPECT_EQ(said, "Sale Returns processed successfully!");
                const QVariantMap made = *h.db().database().queryFirst(
                    "SELECT id, total_amount FROM transactions WHERE transaction_type = 'saleReturn' ORDER BY date DESC LIMIT 1");
                EXPECT_DOUBLE_EQ(made.value("total_amount").toDouble(), 100.0 * (6 - back)) << "what was left, no more";
                EXPECT_DOUBLE_EQ(h.db().getTransactionItems(made.value("id").toString()).value(0).value("quantity").toDouble(),
                                 6 - back);
                back = 6;
            } else {
                EXPECT_EQ(said, "Bill INV/2526/1 has already been returned in full.");
                EXPECT_EQ(returns(), before);
            }
        } else {
            const QString said = deleteFromHistory("sale");
            if (back == 0) {
                EXPECT_EQ(said, "Transaction deleted successfully");
                deleted = true;
            } else {
                const QString newest = h.db().database()
                                           .scalar("SELECT bill_number FROM transactions WHERE returned_bill_id = 'sale' "
                                                   "ORDER BY date DESC LIMIT 1")
                                           .toString();
                EXPECT_EQ(said, "Failed to delete transaction: Return " + newest +
                                    " stands against bill INV/2526/1. Delete the return first.");
                EXPECT_TRUE(h.db().getTransactionById("sale").has_value());
            }
        }
        if (deleted) {
            EXPECT_DOUBLE_EQ(stored().stock, 40);
            EXPECT_DOUBLE_EQ(stored().balance, 180);
        } else {
            expectBack(back);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ReturnOrderTest, ::testing::ValuesIn(everyOrder()),
                         [](const ::testing::TestParamInfo<Order>& info) {
                             std::string name;
                             for (Step s : info.param) name += std::string(name.empty() ? "" : "_") + nameOf(s);
                             return name;
                         });

// Undone newest first, the returns give everything back exactly, and then the sale goes too: no
// return is ever left pointing at a deleted bill.
TEST_F(ReturnsAgainstABillTest, ReturnsUndoneNewestFirstThenTheSaleLeaveTheShopAsBefore)
{
    ASSERT_EQ(checkoutReturnOf(2, "CN-1"), "");
    ASSERT_EQ(oneStepReturn(), "Sale Returns processed successfully!");
    expectBack(6);
    const QString oneStep = h.db().database().scalar("SELECT id FROM transactions WHERE id LIKE 'RTN-%'").toString();
    const QString fromCheckout =
        h.db().database().scalar("SELECT id FROM transactions WHERE bill_number = 'CN-1'").toString();
    EXPECT_EQ(h.db().database().scalar("SELECT returned_bill_id FROM transactions WHERE id = ?", {fromCheckout}), "sale");

    EXPECT_EQ(deleteFromHistory(fromCheckout), "not offered") << "only the newest return is offered for deletion";
    EXPECT_EQ(deleteFromHistory(oneStep), "Transaction deleted successfully");
    expectBack(2);
    EXPECT_EQ(deleteFromHistory(fromCheckout), "Transaction deleted successfully");
    expectBack(0);
    EXPECT_EQ(deleteFromHistory("sale"), "Transaction deleted successfully");
    EXPECT_DOUBLE_EQ(stored().stock, 40);
    EXPECT_DOUBLE_EQ(stored().balance, 180);
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions").toInt(), 0);
}

// The checkout offers only what is left and refuses a line above it with a message, writing
// nothing; what it saves settles the sale, so the due reminders ask for what the ledger says.
TEST_F(ReturnsAgainstABillTest, TheCheckoutOffersWhatIsLeftRefusesMoreAndSettlesTheBill)
{
    ASSERT_EQ(checkoutReturnOf(1, "CN-1"), "");
    expectBack(1);
    const QVariantMap made = *h.db().database().queryFirst("SELECT * FROM transactions WHERE bill_number = 'CN-1'");
    EXPECT_EQ(made.value("returned_bill_id"), "sale");
    EXPECT_DOUBLE_EQ(made.value("returned_bill_settled").toDouble(), 100);

    CheckoutScreen* screen = checkoutReturn();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->controller().cart().size(), 1);
    EXPECT_DOUBLE_EQ(screen->controller().cart().at(0).quantity, 5) << "what is left of the sale";
    setCartQuantity("6");
    EXPECT_FALSE(confirm("CN-2"));
    EXPECT_EQ(h.snack(), "Soap: only 5 can still be returned on bill INV/2526/1.");
    EXPECT_EQ(returns(), 1);
    expectBack(1);

    h.navigator().pushNamed(QStringLiteral("DueRemindersScreen"), {});
    auto* reminders = qobject_cast<DueRemindersScreen*>(h.top());
    ASSERT_NE(reminders, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return reminders->list()->model()->rowCount() == 1; }));
    EXPECT_DOUBLE_EQ(reminders->controller().rows().at(0).pendingAmount, 500);
    EXPECT_DOUBLE_EQ(h.db().getAccuratePartyBalance("cust") - 180, 500) << "the ledger owes what the reminders ask";
}

// A bill with a return standing against it is not opened for an edit: the refusal names the return
// when the user asks for the edit, not after they changed the bill. The checkout opened on such a
// bill by another way is refused by the store at save, in its own words, without advice that
// does not fit.
TEST_F(ReturnsAgainstABillTest, AnEditOfAReturnedBillIsRefusedAsItOpensNamingTheReturn)
{
    ASSERT_EQ(checkoutReturnOf(3, "CN-1"), "");
    expectBack(3);

    TransactionsListScreen* screen = history();
    ASSERT_TRUE(choose(screen, "sale", "menuEdit"));
    EXPECT_EQ(h.top(), screen) << "no checkout opens";
    EXPECT_EQ(h.snack(), "Return CN-1 stands against bill INV/2526/1. Delete the return first.");
    expectBack(3);

    later();
    CheckoutArgs args;
    args.transactionId = QStringLiteral("sale");
    CheckoutScreen* edit = ScreenSteps::openCheckout(h, args, &closed);
    ASSERT_NE(edit, nullptr);
    setCartQuantity("2");
    h.click("confirmBillButton");
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    h.click("confirmPaymentButton");
    ASSERT_NE(h.dialog<SaveFailedDialog>(), nullptr);
    EXPECT_EQ(h.find<QLabel>("saveFailedMessage")->text(),
        "Return CN-1 stands against bill INV/2526/1. Delete the return first.");
    expectBack(3);
}
