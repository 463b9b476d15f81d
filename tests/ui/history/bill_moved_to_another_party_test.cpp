// A part-paid bill moved to another customer by Edit from history, driven through the screens: the
// payment recorded with the bill goes with it, so the first customer's ledger keeps nothing of the
// bill, the second owes what the bill has pending, and the due reminders ask that. A bill that a
// separate payment of its customer settled in part keeps its customer, said in plain words.
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/navigator.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

// Customers Asha (A) and Bala (B); a sale to Asha of 10 soap at 100 (no tax), 1,000, with 400
// received when it was billed.
class BillMovedToAnotherPartyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party("asha", "Asha Stores"));
        h.db().insertParty(Records::party("bala", "Bala Mart"));
        h.db().insertItem(Records::item("soap", "Soap", 40, 100, 0));
        const QVariantMap sale = Records::bill("sale", "asha", "INV/2526/1", h.clock.now().addDays(-5), 1000, 600).toMap();
        h.db().saveTransaction(sale, {Records::line("sale-a", "sale", "soap", 10, 100)},
                               Records::payment("pay-1", "asha", 400, h.clock.now().addDays(-5)));
    }

    // Edit on the sale in history, Bala chosen, the bill confirmed: true when it was saved.
    bool moveToBala()
    {
        TransactionsListScreen* history = ScreenSteps::openHistory(h);
        int row = -1;
        for (int i = 0; i < history->controller().model()->rowCount(); ++i)
            if (history->controller().model()->rowAt(i).id == QLatin1String("sale")) row = i;
        EXPECT_GE(row, 0);
        if (row < 0) return false;
        QMenu* menu = history->openMenu(row);
        QAction* edit = menu ? menu->findChild<QAction*>(QStringLiteral("menuEdit")) : nullptr;
        EXPECT_NE(edit, nullptr);
        if (!edit) return false;
        edit->trigger();
        menu->close();
        h.settle();
        auto* checkout = qobject_cast<CheckoutScreen*>(h.top());
        EXPECT_NE(checkout, nullptr);
        if (!checkout) return false;
        EXPECT_TRUE(TestEnv::waitUntil([&] { return checkout->controller().loadState() == CheckoutController::LoadState::ready; }));
        h.settle();
        ScreenSteps::choosePartyNamed(h, "Bala Mart");
        h.click("confirmBillButton");
        if (!h.dialog<PaymentDialog>()) return false;
        h.click("confirmPaymentButton");
        if (!h.dialog<BillSavedDialog>()) return false;
        h.click("doneButton");
        return true;
    }
    // The balance the party's ledger page shows, which is the balance stored.
    double ledgerOf(const QString& id)
    {
        const double balance = ScreenSteps::ledgerBalance(h, id);
        EXPECT_NEAR(h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {id}).toDouble(), balance, 1e-9)
            << "the stored balance is the ledger's";
        return balance;
    }
    // The due reminders' rows as (party, amount asked).
    QList<QPair<QString, double>> reminders()
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QStringLiteral("DueRemindersScreen"), {});
        auto* screen = qobject_cast<DueRemindersScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        QList<QPair<QString, double>> rows;
        if (!screen) return rows;
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
        for (const DueReminder& row : screen->controller().rows()) rows.append({row.partyName, row.pendingAmount});
        h.navigator().pop();
        h.settle();
        return rows;
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

} // namespace

TEST_F(BillMovedToAnotherPartyTest, ThePaymentRecordedWithTheBillGoesWithIt)
{
    ASSERT_DOUBLE_EQ(ledgerOf("asha"), 600);
    ASSERT_TRUE(moveToBala()) << h.snack().toStdString();

    EXPECT_NEAR(ledgerOf("asha"), 0, 1e-9) << "nothing of the bill stays with Asha";
    EXPECT_NEAR(ledgerOf("bala"), 600, 1e-9);
    const QVariantMap sale = *h.db().getTransactionById("sale");
    EXPECT_EQ(sale.value("party_id"), "bala");
    EXPECT_NEAR(sale.value("pending_amount").toDouble(), 600, 1e-9);
    EXPECT_EQ(sale.value("payment_status"), "partial");
    EXPECT_EQ(h.db().database().scalar("SELECT party_id FROM payments WHERE id = 'pay-1'"), "bala");
    EXPECT_EQ(reminders(), (QList<QPair<QString, double>>{{"Bala Mart", 600}}));
}

TEST_F(BillMovedToAnotherPartyTest, ABillSettledInPartByASeparatePaymentKeepsItsParty)
{
    // Asha pays 100 more at the counter, recorded apart from the bill: it settles 100 of it.
    h.db().insertPayment(Records::payment("pay-2", "asha", 100, h.clock.now().addDays(-1)));
    ASSERT_NEAR(h.db().getTransactionById("sale")->value("pending_amount").toDouble(), 500, 1e-9);

    EXPECT_FALSE(moveToBala());
    auto* failed = h.find<QLabel>("saveFailedMessage");
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->text().contains(
        "Bill INV/2526/1 was partly settled by a separate payment of its party, so it cannot be moved to another party."))
        << failed->text().toStdString();
    EXPECT_EQ(h.db().getTransactionById("sale")->value("party_id"), "asha");
    EXPECT_NEAR(ledgerOf("bala"), 0, 1e-9);
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM payments WHERE party_id = 'asha'").toInt(), 2);
}
