// The return bill picker driven through its controls: its title and routes, the 20 newest bills of
// its side that can still be returned with their cards, the search on bill number and party name,
// the message when nothing matches, a failed read with its retry, and both ways into the checkout:
// a return against the chosen bill (which brings that bill's party and lines) and a return without
// one, after which the picker shows again as it was, or read again once a return was saved.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/card_list_view.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/row_card_delegate.h"
#include "core/widgets/state_view.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/select_transaction_screen.h"
#include "record_builder.h"
#include "row_clicks.h"
#include "screen_steps.h"
#include "screen_harness.h"

namespace {

const QDateTime kStart(QDate(2026, 2, 1), QTime(9, 5));

class SelectTransactionScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.db().insertParty(Records::party("asha", "Asha Stores"));
        h.db().insertParty(Records::party("mill", "Mill Supplies", PartyType::supplier));
        h.db().insertItem(Records::item("shirt", "T-Shirt (Large)", 100, 499, 5));
        h.db().insertItem(Records::item("jeans", "Jeans (32)", 50, 1299, 12));
    }
    void addBill(const QString& id, const QString& party, const QString& number, int day, double total,
        TransactionType type, const QList<QVariantMap>& lines = {}, int laterHours = 0)
    {
        const QDateTime at = kStart.addDays(day).addSecs(laterHours * 3600);
        h.db().saveTransaction(Records::bill(id, party, number, at, total, 0, type).toMap(), lines);
    }
    // 25 sales S/1 .. S/25 on 25 days, a sale return an hour after S/24, and one purchase.
    void addSales()
    {
        for (int n = 1; n <= 25; ++n)
            addBill(QString("s%1").arg(n), "asha", QString("S/%1").arg(n), n, 100 * n, TransactionType::sale);
        addBill("r1", "asha", "CN/1", 24, 50, TransactionType::saleReturn, {}, 1);
        addBill("p1", "mill", "P/1", 26, 900, TransactionType::purchase);
    }
    SelectTransactionScreen* open(bool isPurchase)
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QStringLiteral("SelectTransactionScreen"), {{"isPurchase", isPurchase}});
        h.settle();
        auto* screen = qobject_cast<SelectTransactionScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
        }
        h.settle();
        return screen;
    }
    StateView::State state(SelectTransactionScreen* s) { return s->findChild<StateView*>()->state(); }
    QStringList titles(SelectTransactionScreen* s)
    {
        QStringList out;
        auto* delegate = qobject_cast<RowCardDelegate*>(s->list()->itemDelegate());
        for (int row = 0; row < s->list()->model()->rowCount(); ++row)
            out << delegate->cardAt(s->list()->model()->index(row, 0)).title;
        return out;
    }
    CheckoutScreen* checkoutLoaded()
    {
        auto* checkout = qobject_cast<CheckoutScreen*>(h.top());
        EXPECT_NE(checkout, nullptr);
        if (!checkout) return nullptr;
        EXPECT_TRUE(TestEnv::waitUntil(
            [&] { return checkout->controller().loadState() == CheckoutController::LoadState::ready; }));
        h.settle();
        return checkout;
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
};

} // namespace

// The route must be in the global registry so the navigator can build the picker from its name
// alone. The test then opens it once per side.
TEST_F(SelectTransactionScreenTest, TheRouteIsRealAndTheTitleNamesTheSide)
{
    // Checked before any push, because the navigator can only build a screen by name from this
    // registry.
    EXPECT_TRUE(RouteRegistry::global().contains("SelectTransactionScreen"));
    SelectTransactionScreen* sales = open(false);
    EXPECT_EQ(sales->findChild<AppBar*>()->title(), "Select Sale Bill");
    EXPECT_EQ(h.find<QToolButton>("skipTaggingButton")->text(), "Skip Tagging");
    EXPECT_EQ(h.find<QLineEdit>("billSearchField")->placeholderText(), "Search by Bill No or Party Name...");
    // Only parties and items are seeded here, so no bill exists. The empty state shows the same
    // text the search uses when nothing matches.
    EXPECT_EQ(state(sales), StateView::State::Empty) << "a business without bills of the side";
    EXPECT_EQ(h.find<QLabel>("stateEmptyText")->text(), "No matching bills found");
    // A second open with isPurchase set only changes the side, and the app bar title follows it.
    SelectTransactionScreen* purchases = open(true);
    EXPECT_EQ(purchases->findChild<AppBar*>()->title(), "Select Purchase Bill");
}

// Twenty-five sales, a sale return and a purchase are seeded. Only the twenty newest sales may
// appear, newest first.
TEST_F(SelectTransactionScreenTest, TheTwentyNewestBillsOfTheSideWithTheirReturns)
{
    addSales();
    SelectTransactionScreen* s = open(false);
    EXPECT_EQ(state(s), StateView::State::Content);
    // Twenty-five sales exist but twenty are read, so the read itself stops at twenty rather than
    // the list hiding rows.
    EXPECT_EQ(s->controller().loadedCount(), 20);
    const QStringList shown = titles(s);
    ASSERT_EQ(shown.size(), 20);
    EXPECT_EQ(shown.first(), "Bill #S/25 - Asha Stores");
    // The return sits an hour after S/24 on the same day. Had it been listed, it would have come
    // second, between S/25 and S/24, which is why the second title is the one checked.
    EXPECT_EQ(shown.at(1), "Bill #S/24 - Asha Stores") << "a sale return is no bill to return against";
    EXPECT_FALSE(shown.contains("Bill #CN/1 - Asha Stores"));
    // Newest first from S/25 down to S/6 is 25 - 6 + 1 = 20 bills. S/5 would be the twenty-first.
    EXPECT_EQ(shown.last(), "Bill #S/6 - Asha Stores");
    EXPECT_FALSE(shown.contains("Bill #S/5 - Asha Stores")) << "older than the twenty newest";
    EXPECT_FALSE(shown.contains("Bill #P/1 - Mill Supplies")) << "the other side";

    // billAt(0) is S/25, saved on kStart plus 25 days at kStart's time of day, with a total of 100
    // × 25 = 2500. The subtitle is that moment formatted, and the trailing text is the total with
    // two decimals.
    const RowCard card = s->controller().card(s->controller().billAt(0));
    EXPECT_EQ(card.subtitle, QStringList{"26 Feb 2026, 09:05 AM"});
    EXPECT_EQ(card.trailing, "₹2500.00");
    EXPECT_TRUE(card.trailingBold);

    // The purchase side sees only the supplier's purchase, with its 900 total in the same format.
    SelectTransactionScreen* p = open(true);
    EXPECT_EQ(titles(p), QStringList{"Bill #P/1 - Mill Supplies"});
    EXPECT_EQ(p->controller().card(p->controller().billAt(0)).trailing, "₹900.00");
}

// Filtering works on the rows already loaded. loadedCount stays at twenty throughout while
// shownCount changes.
TEST_F(SelectTransactionScreenTest, TheSearchNarrowsByBillNumberOrPartyWithoutReading)
{
    addSales();
    h.db().insertParty(Records::party("ravi", "Ravi Traders"));
    // Day 30 makes this the newest sale, so the twenty loaded rows are inv-77 and S/25 down to
    // S/7.
    addBill("rv", "ravi", "inv-77", 30, 10, TransactionType::sale);
    h.db().database().execute("PRAGMA foreign_keys = OFF"); // the party is gone, its bill stays
    h.db().database().execute("DELETE FROM parties WHERE id = 'ravi'");
    h.db().database().execute("PRAGMA foreign_keys = ON");
    SelectTransactionScreen* s = open(false);
    // A bill whose party row no longer exists is still read and listed, with "Unknown" in place of
    // the party name.
    EXPECT_EQ(titles(s).first(), "Bill #inv-77 - Unknown");

    struct Case {
        QString query;
        int shown;
    };
    // Worked through the loaded rows: "INV" matches inv-77 without regard to case (1). "s/2"
    // matches S/20 to S/25 (6), since S/2 itself is not loaded. "asha" and "STORES" match the
    // nineteen sales of the named party. "unknown" matches nothing, so the fallback name is not
    // searched. An empty query shows all twenty.
    for (const Case& k : {Case{"INV", 1}, Case{"s/2", 6}, Case{"asha", 19}, Case{"STORES", 19}, Case{"unknown", 0},
             Case{"nothing like it", 0}, Case{"", 20}}) {
        SCOPED_TRACE(k.query.toStdString());
        h.type("billSearchField", k.query);
        EXPECT_EQ(s->controller().shownCount(), k.shown);
        // An empty result switches the state view to Empty. Any match keeps it on Content.
        EXPECT_EQ(state(s), k.shown ? StateView::State::Content : StateView::State::Empty);
    }
    h.type("billSearchField", "zzz");
    EXPECT_EQ(h.find<QLabel>("stateEmptyText")->text(), "No matching bills found");
    // The clear control empties the search field, which lifts the filter without a new read.
    h.click("clearBillSearch");
    EXPECT_EQ(s->controller().shownCount(), 20) << "clearing brings back every loaded row";
    EXPECT_EQ(s->controller().loadedCount(), 20);
}

TEST_F(SelectTransactionScreenTest, AFailedReadShowsItsErrorAndRetryReadsAgain)
{
    addSales();
    // With the table renamed, the read's query fails, and the screen must show the error state
    // instead of an empty list.
    h.db().database().execute("ALTER TABLE transactions RENAME TO transactions_gone");
    SelectTransactionScreen* s = open(false);
    EXPECT_EQ(state(s), StateView::State::Error);
    EXPECT_TRUE(h.find<QLabel>("stateErrorText")->text().startsWith("Error: "));
    // The error label is "Error: " followed by the database's own message, which names the missing
    // table.
    EXPECT_TRUE(h.find<QLabel>("stateErrorText")->text().contains("transactions"));
    // The table is restored before the retry so that the second read can succeed. The wait is
    // needed because the read runs asynchronously.
    h.db().database().execute("ALTER TABLE transactions_gone RENAME TO transactions");
    h.click("retryButton");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return state(s) == StateView::State::Content; }));
    EXPECT_EQ(s->controller().loadedCount(), 20);
}

TEST_F(SelectTransactionScreenTest, APickedBillStartsAReturnWithItsPartyAndLines)
{
    // S/1 carries two lines, two shirts and one jeans, so the return can be checked for both its
    // party and its line order.
    addBill("s1", "asha", "S/1", 1, 1000, TransactionType::sale,
        {Records::line("l1", "s1", "shirt", 2, 499), Records::line("l2", "s1", "jeans", 1, 1299)});
    addBill("s2", "asha", "S/2", 2, 499, TransactionType::sale, {Records::line("l3", "s2", "shirt", 1, 499)});
    SelectTransactionScreen* s = open(false);
    // S/2 is a day newer, so it comes first and S/1 is row 1.
    ASSERT_EQ(titles(s), (QStringList{"Bill #S/2 - Asha Stores", "Bill #S/1 - Asha Stores"}));
    RowClicks::clickRow(s->list(), 1);
    // The checkout loads the bill's party and lines after the push. checkoutLoaded waits for its
    // ready state before anything is read.
    CheckoutScreen* checkout = checkoutLoaded();
    ASSERT_NE(checkout, nullptr);
    const CheckoutController& c = checkout->controller();
    // Picking from the sale side opens a sale return whose arguments carry the picked bill's id
    // and whose reference is that bill's number.
    EXPECT_EQ(c.type(), TransactionType::saleReturn);
    EXPECT_EQ(c.args().transactionId, QStringLiteral("s1"));
    EXPECT_FALSE(c.isPurchase());
    EXPECT_EQ(c.referenceBillNumber(), QStringLiteral("S/1"));
    ASSERT_TRUE(c.selectedParty());
    EXPECT_EQ(c.selectedParty()->id, "asha");
    // The bill's lines arrive in their saved order with their quantities and rates: the shirt line
    // with 2, the jeans line at 1299.
    ASSERT_EQ(c.cart().size(), 2);
    EXPECT_EQ(c.cart()[0].item.id, "shirt");
    EXPECT_EQ(c.cart()[0].quantity, 2);
    EXPECT_EQ(c.cart()[1].item.id, "jeans");
    EXPECT_EQ(c.cart()[1].rate, 1299);

    // A bill saved meanwhile: the picker comes back as it was, without reading again.
    addBill("s3", "asha", "S/3", 3, 10, TransactionType::sale);
    // Popping the checkout without saving must show the same picker instance.
    h.navigator().pop();
    h.settle();
    EXPECT_EQ(h.top(), s);
    // S/3 was saved before the pop but is absent, so the picker did not read again.
    EXPECT_EQ(titles(s), (QStringList{"Bill #S/2 - Asha Stores", "Bill #S/1 - Asha Stores"}));
}

// The picker offers only bills that can still be returned: no credit or debit note, no bill whose
// goods have all come back (through the checkout or the one-step return from history); DONE after a
// return lands on the picker read again.
TEST_F(SelectTransactionScreenTest, OnlyBillsWithGoodsLeftToReturnAreOfferedAndDoneReadsThemAgain)
{
    // Both passes share one database. The tag keeps each pass's ids and numbers apart, and the
    // side filter keeps the first pass's bills out of the second pass's picker.
    for (const bool purchase : {false, true}) {
        SCOPED_TRACE(purchase ? "purchases" : "sales");
        const QString party = purchase ? "mill" : "asha";
        const QString tag = purchase ? "P" : "S";
        const TransactionType kind = purchase ? TransactionType::purchase : TransactionType::sale;
        const TransactionType back = purchase ? TransactionType::purchaseReturn : TransactionType::saleReturn;
        const QString whose = purchase ? " - Mill Supplies" : " - Asha Stores";
        // Builds the expected card title for a bill number on this pass's side.
        const auto title = [&](const QString& number) { return "Bill #" + number + whose; };
        // The shirt bears 5 % GST, which the bills charged on top, as the returns credit it back.
        addBill(tag + "1", party, tag + "/1", 1, 1047.9, kind, {Records::line(tag + "l1", tag + "1", "shirt", 2, 499)});
        addBill(tag + "2", party, tag + "/2", 2, 523.95, kind, {Records::line(tag + "l2", tag + "2", "shirt", 1, 499)});
        addBill(tag + "3", party, tag + "/3", 3, 1299, kind, {Records::line(tag + "l3", tag + "3", "jeans", 1, 1299)});
        // S/3 fully returned already, by a note that names it.
        QVariantMap note = Records::bill(tag + "n3", party, tag + "N/3", kStart.addDays(4), 1299, 0, back).toMap();
        note.insert("returned_bill_id", tag + "3");
        h.db().saveTransaction(note, {Records::line(tag + "ln3", tag + "n3", "jeans", 1, 1299)});
        // A note without a bill.
        addBill(tag + "n0", party, tag + "N/0", 5, 499, back, {Records::line(tag + "ln0", tag + "n0", "shirt", 1, 499)});

        SelectTransactionScreen* s = open(purchase);
        // Only /2 and /1 remain. /3 is fully returned, and neither note is a bill to return
        // against.
        ASSERT_EQ(titles(s), (QStringList{title(tag + "/2"), title(tag + "/1")}));

        // All of S/2 back through the checkout: DONE shows the picker without it.
        RowClicks::clickRow(s->list(), 0);
        ASSERT_NE(checkoutLoaded(), nullptr);
        // confirmBill saves the return under the given number and waits for the picker to be on
        // top again. The snack text is printed if that never happens.
        ASSERT_TRUE(ScreenSteps::confirmBill(h, tag + "N/2", [&] { return h.top() == s; })) << h.snack().toStdString();
        // After DONE the picker reads again asynchronously, so the titles are read only once
        // loading has ended.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
        h.settle();
        // /2's one shirt has come back, so the fresh read drops it.
        EXPECT_EQ(titles(s), QStringList{title(tag + "/1")});

        // One of the two of S/1 back: it is still offered, with what is left.
        RowClicks::clickRow(s->list(), 0);
        CheckoutScreen* checkout = checkoutLoaded();
        ASSERT_NE(checkout, nullptr);
        ASSERT_EQ(checkout->controller().cart().size(), 1);
        // The cart starts with /1's two shirts in one line. One decrement leaves a return of a
        // single shirt.
        checkout->controller().decrementLine(0);
        ASSERT_EQ(checkout->controller().cart().at(0).quantity, 1);
        ASSERT_TRUE(ScreenSteps::confirmBill(h, tag + "N/1", [&] { return h.top() == s; })) << h.snack().toStdString();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !s->controller().isLoading(); }));
        h.settle();
        EXPECT_EQ(titles(s), QStringList{title(tag + "/1")});
        // The remaining row's return arguments still point at bill /1 by its id.
        EXPECT_EQ(s->controller().returnAgainst(s->controller().billAt(0)).transactionId, tag + "1");
    }
}

TEST_F(SelectTransactionScreenTest, SkipTaggingStartsAReturnWithoutABill)
{
    // The purchase has a line, so an empty cart after skipping shows that no bill's lines are
    // brought in.
    addBill("p1", "mill", "P/1", 1, 900, TransactionType::purchase, {Records::line("l1", "p1", "shirt", 3, 300)});
    SelectTransactionScreen* s = open(true);
    h.click("skipTaggingButton");
    CheckoutScreen* checkout = checkoutLoaded();
    ASSERT_NE(checkout, nullptr);
    const CheckoutController& c = checkout->controller();
    // Skipping opens a return of the picker's side with no bill id, no reference number and
    // nothing in the cart.
    EXPECT_EQ(c.type(), TransactionType::purchaseReturn);
    EXPECT_TRUE(c.isPurchase());
    EXPECT_FALSE(c.args().transactionId);
    EXPECT_FALSE(c.referenceBillNumber());
    EXPECT_TRUE(c.cart().isEmpty());
    h.navigator().pop();
    h.settle();
    EXPECT_EQ(h.top(), s);
    // After the pop the picker still shows its one purchase.
    EXPECT_EQ(s->controller().shownCount(), 1);
}
