// Steps the screen tests take the way the shop owner does, shared so that each is written once:
// opening the checkout or the history by route over a root screen (as the dashboard does) and
// waiting until it has read what it shows, choosing a party in the checkout's drop-down, filling
// the cart and confirming the bill.
#pragma once

#include <functional>

#include <QAction>
#include <QComboBox>
#include <QFuture>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/widgets/navigator.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/cart_delegate.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/screens/debit_note_dialog.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "screen_harness.h"

namespace ScreenSteps {

// The checkout pushed by route with `args`, loaded; its result (the saved bill, or nothing) in
// `closed` when given.
inline CheckoutScreen* openCheckout(ScreenHarness& h, const CheckoutArgs& args = {}, QFuture<QVariant>* closed = nullptr)
{
    h.show(new QWidget);
    const QFuture<QVariant> result = h.navigator().pushNamed(QLatin1String(CheckoutArgs::kRoute), args.toMap());
    if (closed) *closed = result;
    h.settle();
    auto* screen = qobject_cast<CheckoutScreen*>(h.top());
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    EXPECT_TRUE(TestEnv::waitUntil([&] { return screen->controller().loadState() == CheckoutController::LoadState::ready; }));
    h.settle();
    return screen;
}

// The party of that name chosen in the checkout's drop-down, as a click on it does.
inline void choosePartyNamed(ScreenHarness& h, const QString& partyName)
{
    auto* combo = h.find<QComboBox>(QStringLiteral("partyCombo"));
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(partyName);
    ASSERT_GE(index, 0) << partyName.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    h.settle();
}

// A party added on the spot from the checkout's "+" with its name and credit days, and the
// checkout once it has chosen it.
inline void quickAddParty(ScreenHarness& h, const QString& name, const QString& creditDays)
{
    h.click(QStringLiteral("addPartyButton"));
    h.type(QStringLiteral("partyNameField"), name);
    h.type(QStringLiteral("creditDaysField"), creditDays);
    h.click(QStringLiteral("savePartyButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        auto* screen = qobject_cast<CheckoutScreen*>(h.top());
        return screen && screen->controller().selectedParty() && screen->controller().selectedParty()->name == name;
    }));
    h.settle();
}

// The history once it has read its first page.
inline void settleHistory(ScreenHarness& h, TransactionsListScreen* screen)
{
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
    h.settle();
}

// The history pushed by route with `arguments`, as the home screen opens it, read.
inline TransactionsListScreen* openHistory(ScreenHarness& h, const QVariantMap& arguments = {})
{
    h.show(new QWidget);
    h.navigator().pushNamed(QStringLiteral("TransactionsListScreen"), arguments);
    auto* screen = qobject_cast<TransactionsListScreen*>(h.top());
    EXPECT_NE(screen, nullptr);
    if (screen) settleHistory(h, screen);
    return screen;
}

// "Process Return" on the bill `billId` in the history, confirmed (with `debitNote` as the debit
// note's number when the bill is a purchase); the snack bar's words, or why it could not be asked.
inline QString oneStepReturn(ScreenHarness& h, const QString& billId, const QString& debitNote)
{
    TransactionsListScreen* screen = openHistory(h);
    int row = -1;
    for (int i = 0; i < screen->controller().model()->rowCount(); ++i)
        if (screen->controller().model()->rowAt(i).id == billId) row = i;
    if (row < 0) return QStringLiteral("not listed");
    QMenu* menu = screen->openMenu(row);
    QAction* action = menu ? menu->findChild<QAction*>(QStringLiteral("menuReturn")) : nullptr;
    if (!action) return QStringLiteral("not offered");
    action->trigger();
    menu->close();
    h.settle();
    if (h.dialog<DebitNoteDialog>()) h.type(QStringLiteral("debitNoteField"), debitNote);
    h.click(QStringLiteral("confirmButton"));
    settleHistory(h, screen);
    return h.snack();
}

// The first item the checkout's search finds for `search` put in the cart, `quantity` of it, by
// its add-to-cart dialog.
inline void addFound(ScreenHarness& h, const QString& search, const QString& quantity)
{
    h.type(QStringLiteral("itemSearchField"), search);
    auto* list = h.find<QListView>(QStringLiteral("searchResultsList"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    h.settle();
    ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
    h.type(QStringLiteral("quantityField"), quantity);
    h.click(QStringLiteral("addToCartButton"));
}

// The quantity of the cart's line `row` set through the dialog its quantity opens.
inline void setCartQuantity(ScreenHarness& h, int row, const QString& quantity)
{
    auto* view = h.find<QListView>(QStringLiteral("cartList"));
    const QRect part = CartDelegate::partRect(view->visualRect(view->model()->index(row, 0)), CartDelegate::Part::quantity,
                                              view->layoutDirection());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, part.center());
    h.settle();
    ASSERT_NE(h.dialog<QuantityDialog>(), nullptr);
    h.type(QStringLiteral("quantityField"), quantity);
    h.click(QStringLiteral("updateButton"));
}

// The bill confirmed under `number` with its payment as the dialog proposes; true when the
// success dialog came and, after DONE, `closed` came true (the checkout gone). On false the snack
// bar or the refusal says why.
inline bool confirmBill(ScreenHarness& h, const QString& number, const std::function<bool()>& closed)
{
    h.type(QStringLiteral("billNumberField"), number);
    h.click(QStringLiteral("confirmBillButton"));
    if (!h.dialog<PaymentDialog>()) return false;
    h.click(QStringLiteral("confirmPaymentButton"));
    if (!h.dialog<BillSavedDialog>()) return false;
    h.click(QStringLiteral("doneButton"));
    return TestEnv::waitUntil(closed);
}

// The same for a checkout opened by route, whose result `closed` finishes as it closes.
inline bool confirmBill(ScreenHarness& h, const QString& number, const QFuture<QVariant>& closed)
{
    return confirmBill(h, number, [&] { return closed.isFinished(); });
}

// The balance the ledger page of the party `partyId` shows once it has read its entries; the page
// is closed again.
inline double ledgerBalance(ScreenHarness& h, const QString& partyId)
{
    const Party party = Party::fromMap(
        h.db().database().queryFirst(QStringLiteral("SELECT * FROM parties WHERE id = ?"), {partyId}).value_or(QVariantMap()));
    auto* page = new PartyLedgerScreen(h.scope(), party);
    h.show(new QWidget);
    h.push(page);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !page->view()->controller().isLoading(); }));
    const double balance = page->view()->controller().balance();
    h.navigator().pop();
    h.settle();
    return balance;
}

} // namespace ScreenSteps
