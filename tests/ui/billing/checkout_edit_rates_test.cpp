// A stored bill edited in the checkout after an item's GST rate changed: every line the edit keeps
// is taxed as the bill taxed it (its rate, discount and GST rate), a line added in the edit takes
// the item as it is today, and the cart says which GST rate each line bears.
//
// Soap ₹1,000 at 5 % and a fan ₹1,000 at 28 % (₹2,330); the soap's rate is then set to 12 %. The
// edit raises the fan to 2 and adds rice ₹100 at 5 %: taxable 1,000 + 2,000 + 100 = 3,100, GST
// 50 + 560 + 5 = 615, total ₹3,715 (at the soap's 12 % today it would be 685 and ₹3,715 + 70).
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>

#include <string>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/reports/controllers/history_list_model.h"
#include "core/widgets/row_list_model.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

class CheckoutEditRatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders")));
        h.db().insertItem(Records::item(QStringLiteral("soap"), QStringLiteral("Soap"), 100, 1000, 5));
        h.db().insertItem(Records::item(QStringLiteral("fan"), QStringLiteral("Fan"), 100, 1000, 28));
        h.db().insertItem(Records::item(QStringLiteral("rice"), QStringLiteral("Rice"), 100, 100, 5));

        // The bill, made in the checkout.
        QFuture<QVariant> closed;
        ASSERT_NE(ScreenSteps::openCheckout(h, {}, &closed), nullptr);
        ScreenSteps::choosePartyNamed(h, QStringLiteral("Ravi Traders"));
        ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Soap"), QStringLiteral("1")));
        ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Fan"), QStringLiteral("1")));
        ASSERT_TRUE(ScreenSteps::confirmBill(h, QStringLiteral("S-1"), closed)) << h.snack().toStdString();
        ASSERT_DOUBLE_EQ(bill().value(QStringLiteral("total_amount")).toDouble(), 2330);

        h.db().database().execute(QStringLiteral("UPDATE items SET tax_rate_percent = 12 WHERE id = 'soap'"));
    }

    QVariantMap bill() { return h.db().database().queryFirst(QStringLiteral("SELECT * FROM transactions")).value_or(QVariantMap()); }

    // The stored lines as "item rate xquantity GST%", in the order of the bill.
    std::string storedLines()
    {
        QStringList out;
        for (const QVariantMap& line : h.db().database().query(QStringLiteral(
                 "SELECT item_id, rate_applied, quantity, tax_rate_percent FROM transaction_items ORDER BY rowid")))
            out << QStringLiteral("%1 %2 x%3 %4%").arg(line.value("item_id").toString(),
                                                       QString::number(line.value("rate_applied").toDouble()),
                                                       QString::number(line.value("quantity").toDouble()),
                                                       QString::number(line.value("tax_rate_percent").toDouble()));
        return out.join(" / ").toStdString();
    }

    // The bill opened by the history's Edit, as the shop owner opens it.
    CheckoutScreen* openEdit()
    {
        TransactionsListScreen* history = ScreenSteps::openHistory(h);
        if (!history) return nullptr;
        int row = -1;
        for (int i = 0; i < history->list()->model()->rowCount(); ++i)
            if (history->list()->model()->index(i, 0).data(HistoryListModel::IdRole).toString() == bill().value("id").toString())
                row = i;
        EXPECT_GE(row, 0);
        QMenu* menu = history->openMenu(row);
        if (!menu) return nullptr;
        QAction* edit = menu->findChild<QAction*>(QStringLiteral("menuEdit"));
        EXPECT_NE(edit, nullptr);
        if (!edit) return nullptr;
        edit->trigger();
        menu->close();
        h.settle();
        auto* checkout = qobject_cast<CheckoutScreen*>(h.top());
        EXPECT_NE(checkout, nullptr);
        if (!checkout) return nullptr;
        EXPECT_TRUE(TestEnv::waitUntil([&] { return checkout->controller().loadState() == CheckoutController::LoadState::ready; }));
        h.settle();
        return checkout;
    }

    // The second line of each row of the cart, as it is drawn.
    std::string cartSubtitles()
    {
        QStringList out;
        auto* cart = h.find<QListView>(QStringLiteral("cartList"));
        for (int i = 0; cart && i < cart->model()->rowCount(); ++i)
            out << cart->model()->index(i, 0).data(RowListModel::RowRole).toMap().value(QStringLiteral("subtitle")).toString();
        return out.join(" / ").toStdString();
    }

    std::string label(const char* name) { return h.find<QLabel>(QLatin1String(name))->text().toStdString(); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

} // namespace

TEST_F(CheckoutEditRatesTest, AnEditKeepsTheGstRateEachKeptLineWasBilledAtAndAnAddedLineTakesTodaysRate)
{
    ASSERT_NE(openEdit(), nullptr) << h.snack().toStdString();
    EXPECT_EQ(cartSubtitles(), "Rate: ₹1000.00 | GST: 5% / Rate: ₹1000.00 | GST: 28%");

    ASSERT_NO_FATAL_FAILURE(ScreenSteps::setCartQuantity(h, 1, QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Rice"), QStringLiteral("1")));
    EXPECT_EQ(cartSubtitles(), "Rate: ₹1000.00 | GST: 5% / Rate: ₹1000.00 | GST: 28% / Rate: ₹100.00 | GST: 5%");

    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << h.snack().toStdString();
    EXPECT_EQ(label("gstLine"), "Total GST: ₹615.00");
    EXPECT_EQ(label("finalTotalLine"), "FINAL TOTAL: ₹3715.00");
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return bill().value(QStringLiteral("total_amount")).toDouble() != 2330; }))
        << h.snack().toStdString();

    EXPECT_DOUBLE_EQ(bill().value(QStringLiteral("tax_amount")).toDouble(), 615);
    EXPECT_DOUBLE_EQ(bill().value(QStringLiteral("total_amount")).toDouble(), 3715);
    EXPECT_EQ(storedLines(), "soap 1000 x1 5% / fan 1000 x2 28% / rice 100 x1 5%");
}

TEST_F(CheckoutEditRatesTest, TheSameItemAddedInTheEditIsALineOfItsOwnAtTodaysRate)
{
    ASSERT_NE(openEdit(), nullptr) << h.snack().toStdString();
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::addFound(h, QStringLiteral("Soap"), QStringLiteral("1")));
    EXPECT_EQ(cartSubtitles(), "Rate: ₹1000.00 | GST: 5% / Rate: ₹1000.00 | GST: 28% / Rate: ₹1000.00 | GST: 12%");

    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << h.snack().toStdString();
    // 50 + 280 + 120.
    EXPECT_EQ(label("gstLine"), "Total GST: ₹450.00");
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return bill().value(QStringLiteral("total_amount")).toDouble() != 2330; }))
        << h.snack().toStdString();
    EXPECT_DOUBLE_EQ(bill().value(QStringLiteral("total_amount")).toDouble(), 3450);
    EXPECT_EQ(storedLines(), "soap 1000 x1 5% / fan 1000 x1 28% / soap 1000 x1 12%");
}
