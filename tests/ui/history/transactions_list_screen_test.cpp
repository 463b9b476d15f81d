// The history page driven through its controls: opened by route as the home screen opens it, its
// chips, rows and states, the bill menu by role, the dialogs of a return and a deletion with their
// snack bars, the screens it opens, and a redraw of the list that asks the store nothing.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <future>
#include <utility>

#include <gtest/gtest.h>

#include "../../unit/history/history_fixture.h"
#include "core/database/store_reader.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/state_view.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/reports/screens/attachment_viewer_screen.h"
#include "features/reports/screens/debit_note_dialog.h"
#include "features/reports/screens/pdf_preview_screen.h"
#include "screen_steps.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "features/reports/widgets/history_row_delegate.h"
#include "services/auth_service.h"

namespace {

class HistoryScreenTest : public ::testing::Test {
protected:
    // Every test starts from the shop HistoryShop::seed writes; the tests rely on its four bills
    // s-today, r-1, p-1 and s-1, the customer cust, the supplier supp and the item soap.
    void SetUp() override { HistoryShop::seed(h); }

    // The page as the home screen opens it: by route, on top of a root.
    TransactionsListScreen* open(const QVariantMap& arguments = {}) { return ScreenSteps::openHistory(h, arguments); }
    // Used after any step that makes the screen read the store again, so the list and the snack
    // bar are final before the test looks at them.
    void settle(TransactionsListScreen* screen) { ScreenSteps::settleHistory(h, screen); }
    // Reads the ids through the view's model rather than the controller's rows, so the order is
    // exactly the order on screen, newest first.
    static QStringList ids(TransactionsListScreen* screen)
    {
        QStringList out;
        for (int i = 0; i < screen->list()->model()->rowCount(); ++i)
            out << screen->list()->model()->index(i, 0).data(HistoryListModel::IdRole).toString();
        return out;
    }
    // -1 when the id is not listed, since QStringList::indexOf gives -1 for a missing entry; the
    // narrowing to int keeps the helpers' row type.
    static int rowOf(TransactionsListScreen* screen, const QString& id) { return int(ids(screen).indexOf(id)); }
    // Object names in the order the menu shows them, so a comparison checks both which entries are
    // offered and their order; a null menu gives an empty list and the comparison fails instead of
    // crashing.
    static QStringList menuEntries(QMenu* menu)
    {
        QStringList out;
        if (menu)
            for (QAction* a : menu->actions()) out << a->objectName();
        return out;
    }
    // Opens the row's menu, triggers the entry by object name and closes the menu, as a tap would;
    // a failed ASSERT here ends only this helper, so the calling test goes on with whatever screen
    // is on top.
    void choose(TransactionsListScreen* screen, const QString& id, const QString& entry)
    {
        QMenu* menu = screen->openMenu(rowOf(screen, id));
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString() << " not offered";
        action->trigger();
        menu->close();
        // Lets the triggered action put up its dialog, snack bar or next screen before the caller
        // looks for it.
        h.settle();
    }

    ScreenHarness h;
};

} // namespace

TEST_F(HistoryScreenTest, OpensByRouteWithTheTypeAndDateTheHomeScreenPasses)
{
    // initialType preselects a chip, so only the one purchase, p-1, is listed.
    TransactionsListScreen* screen = open({{"initialType", "purchase"}});
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), "Transaction History");
    EXPECT_TRUE(h.find<QPushButton>("chip_purchase")->isChecked());
    EXPECT_TRUE(h.find<QPushButton>("chip_purchase")->font().bold());
    EXPECT_FALSE(h.find<QPushButton>("chip_all")->isChecked());
    EXPECT_EQ(ids(screen), QStringList{"p-1"});
    h.click("chip_all");
    settle(screen);
    // With every type shown, the rows come newest first: s-today on 15 March, r-1 on 12 March, p-1
    // on 5 March, s-1 on 1 March.
    EXPECT_EQ(ids(screen), (QStringList{"s-today", "r-1", "p-1", "s-1"}));
    EXPECT_TRUE(h.find<QPushButton>("chip_all")->isChecked());
    // Chips act as a single choice: tapping the chosen one does not clear it and leave nothing
    // chosen.
    h.click("chip_all"); // the selected chip stays selected
    EXPECT_TRUE(h.find<QPushButton>("chip_all")->isChecked());

    // The type and fromDate filters combine: sales from 1 March onward are s-today and s-1, but
    // not the purchase or the return.
    screen = open({{"initialType", "sale"}, {"fromDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
    EXPECT_EQ(ids(screen), (QStringList{"s-today", "s-1"}));
    // Without initialType every type is shown, so fromDate 15 March alone leaves just s-today.
    screen = open({{"fromDate", QDateTime(QDate(2026, 3, 15), QTime(0, 0))}});
    EXPECT_EQ(ids(screen), QStringList{"s-today"});
}

TEST_F(HistoryScreenTest, RowsShowTheirPartyDueLineAndKind)
{
    // The supplier is no longer a party of this business; the paid sale has a due date in the past.
    h.db().database().execute("UPDATE parties SET business_id = 'elsewhere' WHERE id = 'supp'");
    // A past due date on a bill that is already paid must show no due line and must not count as
    // overdue; the s-today case below checks this.
    h.db().database().execute("UPDATE transactions SET due_date = '2026-03-01T00:00:00.000' WHERE id = 's-today'");
    TransactionsListScreen* screen = open();
    const auto& model = *screen->controller().model();
    // The controller's clock is used so that the date lines and the overdue test agree with the
    // screen's own "now".
    const QDateTime now = screen->controller().now();
    struct Case {
        QString id;
        QString title;
        QString date;
        QString due;
        bool overdue;
        QString kind;
        QString amount;
    };
    // s-1 is overdue because its due date of 10 March is before the clock, while p-1's due date of
    // 20 March is still ahead; kind is the transaction type in capitals, and the amount has a
    // rupee sign and two decimals.
    const QList<Case> cases = {
        {"s-1", "Ravi Traders", "01 Mar 2026, 10:00 AM", "Due: 10 Mar", true, "SALE", "₹1180.00"},
        {"p-1", "Unknown", "05 Mar 2026, 12:00 PM", "Due: 20 Mar", false, "PURCHASE", "₹800.00"},
        {"s-today", "Ravi Traders", "15 Mar 2026, 09:00 AM", "", false, "SALE", "₹500.00"},
        {"r-1", "Ravi Traders", "12 Mar 2026, 04:45 PM", "", false, "SALERETURN", "₹236.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const HistoryRow& row = model.rowAt(rowOf(screen, c.id));
        EXPECT_EQ(HistoryRowDelegate::title(row), c.title);
        EXPECT_EQ(HistoryRowDelegate::dateLine(row, now), c.date);
        EXPECT_EQ(HistoryRowDelegate::dueLine(row), c.due);
        EXPECT_EQ(HistoryRowDelegate::isOverdue(row, now), c.overdue);
        EXPECT_EQ(HistoryRowDelegate::kindLabel(row), c.kind);
        EXPECT_EQ(HistoryRowDelegate::amount(row), c.amount);
    }
    // The model's display text for a row is the same title the delegate draws.
    EXPECT_EQ(screen->list()->model()->index(rowOf(screen, "p-1"), 0).data().toString(), "Unknown");
    EXPECT_EQ(h.find<StateView>("stateView")->state(), StateView::State::Content);
}

TEST_F(HistoryScreenTest, EmptyBusinessOrChipShowsNoTransactionsFound)
{
    // The seeded shop has no purchase return, so this chip is empty.
    open({{"initialType", "purchaseReturn"}});
    EXPECT_EQ(h.find<StateView>("stateView")->state(), StateView::State::Empty);
    EXPECT_EQ(h.find<QLabel>("stateEmptyText")->text(), "No transactions found");
    EXPECT_NE(h.find<QLabel>("emptyIcon"), nullptr);
    h.click("chip_saleReturn");
    // The reload after a chip tap runs off the event loop, so the test waits for the content state
    // rather than checking right away.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return h.find<StateView>("stateView")->state() == StateView::State::Content; }));
}

TEST_F(HistoryScreenTest, TheMenuOffersEditAndDeleteToTheAdminOnly)
{
    TransactionsListScreen* screen = open();
    const QStringList prints = {"menuPrintA4", "menuPrintThermal", "menuPreviewThermal"};
    // Only the newest bill of a kind offers Delete: s-today, the newest sale, has it and s-1 does
    // not; the return r-1 offers neither Edit nor Return.
    EXPECT_EQ(menuEntries(screen->openMenu(rowOf(screen, "s-today"))),
              QStringList({"menuEdit", "menuReturn"}) + prints + QStringList{"menuDelete"});
    EXPECT_EQ(menuEntries(screen->openMenu(rowOf(screen, "s-1"))), QStringList({"menuEdit", "menuReturn"}) + prints);
    EXPECT_EQ(menuEntries(screen->openMenu(rowOf(screen, "r-1"))), prints + QStringList{"menuDelete"});
    QMenu* menu = screen->openMenu(rowOf(screen, "s-1"));
    EXPECT_EQ(menu->findChild<QAction*>("menuEdit")->text(), "Edit");
    EXPECT_EQ(menu->findChild<QAction*>("menuPrintA4")->text(), "Print Receipt (A4)");
    menu->close();

    // Under the team role the same newest sale loses both Edit and Delete and keeps Return and the
    // print entries.
    h.prefs.setValue(AuthService::kUserRoleKey, "team");
    screen = open();
    EXPECT_EQ(menuEntries(screen->openMenu(rowOf(screen, "s-today"))), QStringList{"menuReturn"} + prints);
    // openMenu leaves the menu open; closing it keeps it from catching input in whatever runs
    // next.
    screen->menu()->close();
}

TEST_F(HistoryScreenTest, EditOpensTheCheckoutOnTheBillAndTheListIsReadAgainWhenItCloses)
{
    TransactionsListScreen* screen = open();
    choose(screen, "p-1", "menuEdit");
    auto* checkout = qobject_cast<CheckoutScreen*>(h.top());
    ASSERT_NE(checkout, nullptr) << (h.top() ? h.top()->metaObject()->className() : "none") << h.snack().toStdString();
    EXPECT_TRUE(checkout->controller().args().isEdit());
    // Editing a purchase passes isPurchase with the bill's id and nothing else, no
    // transactionType, which the checkout reads as an edit.
    EXPECT_EQ(checkout->controller().args().toMap(), (QVariantMap{{"isPurchase", true}, {"transactionId", "p-1"}}));
    // What the checkout saved shows once it closes.
    h.db().database().execute("UPDATE transactions SET total_amount = 900 WHERE id = 'p-1'");
    h.navigator().pop();
    EXPECT_EQ(h.top(), screen);
    // The reload starts once the closed screen's result is delivered, so wait for its rows.
    EXPECT_TRUE(TestEnv::waitUntil([&] {
        const int row = rowOf(screen, "p-1");
        return row >= 0 && !screen->controller().isLoading() && screen->controller().model()->rowAt(row).totalAmount == 900;
    }));
}

// Cancel on the confirmation must write nothing; only Confirm creates the return, which lists
// first as the newest row.
TEST_F(HistoryScreenTest, ASaleReturnIsConfirmedSavedReportedAndListed)
{
    TransactionsListScreen* screen = open();
    choose(screen, "s-1", "menuReturn");
    auto* dialog = h.dialog<ConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Confirm Return");
    EXPECT_EQ(h.find<QLabel>("dialogMessage")->text(),
              "This will create a new return entry for bill INV/2526/1 and adjust stock/balance accordingly. Continue?");
    h.click("cancelButton");
    h.settle();
    EXPECT_EQ(ids(screen).size(), 4) << "cancelled: nothing changes";

    choose(screen, "s-1", "menuReturn");
    h.click("confirmButton");
    settle(screen);
    EXPECT_EQ(h.snack(), "Sale Returns processed successfully!");
    EXPECT_EQ(ids(screen).size(), 5);
    EXPECT_EQ(screen->controller().model()->rowAt(0).billNumber, "CN/2526/2");
}

// A purchase return asks for its own debit note number instead of the sale's yes-or-no
// confirmation.
TEST_F(HistoryScreenTest, APurchaseReturnAsksForTheDebitNoteNumber)
{
    TransactionsListScreen* screen = open();
    choose(screen, "p-1", "menuReturn");
    auto* dialog = h.dialog<DebitNoteDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Purchase Return");
    EXPECT_TRUE(dialog->numberField()->lineEdit()->hasFocus());
    // Spaces alone count as no number: the save is refused with a snack bar and the dialog stays
    // open.
    h.type("debitNoteField", "   ");
    h.click("confirmButton");
    EXPECT_EQ(h.snack(), "Please enter Debit Note number");
    EXPECT_TRUE(dialog->isVisible());
    // The number is trimmed before it is stored, and Return in the field submits just as the
    // confirm button does.
    h.type("debitNoteField", " DN-77 ");
    h.key("debitNoteField", Qt::Key_Return);
    settle(screen);
    EXPECT_EQ(h.dialog<DebitNoteDialog>(), nullptr);
    EXPECT_EQ(h.snack(), "Purchase Returns processed successfully!");
    EXPECT_EQ(screen->controller().model()->rowAt(0).billNumber, "DN-77");
}

// Undoing a one-step return: deleting the return gives the returned bill back exactly what it
// owed and its status, so the list shows it due again and the customer's balance and the stock are
// as before the return. Run twice on one shop: a bill nothing was paid on, then one paid in part.
TEST_F(HistoryScreenTest, DeletingAReturnGivesTheReturnedBillBackItsPendingAmountAndStatus)
{
    // The two passes share one shop: before each pass s-1's pending amount and status are written
    // afresh, and the balance and stock are read only after that.
    const struct {
        const char* name;
        double pending; // of s-1 (total 1180) before the return
        const char* status;
    } cases[] = {
        {"nothing paid", 1180, "pending"},
        {"paid in part", 780, "partial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.db().database().execute("UPDATE transactions SET pending_amount = ?, payment_status = ? WHERE id = 's-1'",
                                  {c.pending, c.status});
        const double balance = HistoryShop::balance(h, "cust");
        const double soap = HistoryShop::stock(h, "soap");
        TransactionsListScreen* screen = open();
        choose(screen, "s-1", "menuReturn");
        h.click("confirmButton");
        settle(screen);
        ASSERT_EQ(h.snack(), "Sale Returns processed successfully!");
        // A full return settles the bill, so it shows no due line while the return stands.
        EXPECT_EQ(h.db().database().scalar("SELECT payment_status FROM transactions WHERE id = 's-1'").toString(), "paid");
        EXPECT_EQ(HistoryRowDelegate::dueLine(screen->controller().model()->rowAt(rowOf(screen, "s-1"))), "");

        // The return just made is the newest row, and as the newest return it is the one offered
        // for deletion.
        const HistoryRow returned = screen->controller().model()->rowAt(0);
        ASSERT_TRUE(returned.isReturn());
        choose(screen, returned.id, "menuDelete");
        h.click("confirmButton");
        settle(screen);
        ASSERT_EQ(h.snack(), "Transaction deleted successfully");

        // Deleting the return must restore exactly what was set before this pass, not some amount
        // worked out again from the total.
        const QVariantMap s1 = *h.db().getTransactionById("s-1");
        EXPECT_DOUBLE_EQ(s1.value("pending_amount").toDouble(), c.pending);
        EXPECT_EQ(s1.value("payment_status").toString(), c.status);
        EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "cust"), balance);
        EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "soap"), soap);
        const HistoryRow row = screen->controller().model()->rowAt(rowOf(screen, "s-1"));
        EXPECT_EQ(row.paymentStatus, c.status);
        EXPECT_EQ(HistoryRowDelegate::dueLine(row), "Due: 10 Mar");
        EXPECT_TRUE(HistoryRowDelegate::isOverdue(row, screen->controller().now()));
    }
    // Owed again, the bill is what the customer's next payment settles.
    h.db().insertPayment(Records::payment("pay-1", "cust", 780, h.clock.now()));
    EXPECT_EQ(h.db().database().scalar("SELECT payment_status FROM transactions WHERE id = 's-1'").toString(), "paid");
}

// A bill returned in full is not returned again: the action says so before asking anything, and
// stock and balance move once. A purchase is refused before its debit note is asked for.
TEST_F(HistoryScreenTest, ABillReturnedInFullIsNotReturnedAgain)
{
    TransactionsListScreen* screen = open();
    choose(screen, "s-1", "menuReturn");
    h.click("confirmButton");
    settle(screen);
    const double balance = HistoryShop::balance(h, "cust");
    const double soap = HistoryShop::stock(h, "soap");

    choose(screen, "s-1", "menuReturn");
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr) << "nothing to confirm";
    EXPECT_EQ(h.snack(), "Bill INV/2526/1 has already been returned in full.");
    settle(screen);
    // Two sale returns: the seeded r-1 and the one made above; the refused second attempt added
    // none.
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'saleReturn'").toInt(), 2);
    EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "cust"), balance);
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "soap"), soap);

    // The first purchase return of p-1 goes through the debit note dialog; the second is refused
    // before that dialog opens.
    choose(screen, "p-1", "menuReturn");
    h.type("debitNoteField", "DN-1");
    h.click("confirmButton");
    settle(screen);
    choose(screen, "p-1", "menuReturn");
    EXPECT_EQ(h.dialog<DebitNoteDialog>(), nullptr);
    EXPECT_EQ(h.snack(), "Bill PUR-77 has already been returned in full.");
    EXPECT_EQ(h.db().database().scalar("SELECT COUNT(*) FROM transactions WHERE transaction_type = 'purchaseReturn'").toInt(), 1);
}

TEST_F(HistoryScreenTest, TheNewestBillIsDeletedAfterARedConfirmation)
{
    TransactionsListScreen* screen = open();
    choose(screen, "s-today", "menuDelete");
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    EXPECT_EQ(h.find<QLabel>("dialogTitle")->text(), "Delete Transaction?");
    EXPECT_EQ(h.find<QLabel>("dialogMessage")->text(),
              "Are you sure you want to delete bill INV/2526/3? This will revert stock and party balance.");
    // The confirm button carries the "destructive" property, which is what marks it red.
    EXPECT_TRUE(h.find<QPushButton>("confirmButton")->property("destructive").toBool());
    EXPECT_EQ(h.find<QPushButton>("confirmButton")->text(), "Delete");
    h.click("confirmButton");
    settle(screen);
    EXPECT_EQ(h.snack(), "Transaction deleted successfully");
    EXPECT_FALSE(ids(screen).contains("s-today"));
    // Now the older sale is the newest of its kind.
    EXPECT_TRUE(menuEntries(screen->openMenu(rowOf(screen, "s-1"))).contains("menuDelete"));
    screen->menu()->close();
}

TEST_F(HistoryScreenTest, ATapPreviewsTheInvoiceAndTheMenuOpensTheThermalPreviewEachPrintedUnderItsBillsName)
{
    const QString picture = QDir(h.folder()).filePath("bill.png");
    // A real image file in the harness folder, so that the attachment viewer has a local path to
    // open.
    QImage(40, 30, QImage::Format_RGB32).save(picture);
    h.db().database().execute("UPDATE transactions SET attachment_path = ? WHERE id = 'p-1'", {picture});
    TransactionsListScreen* screen = open();

    const QRect rect = screen->list()->visualRect(screen->list()->model()->index(rowOf(screen, "s-1"), 0));
    // The tap lands left of the row's centre, away from the menu button at the row's end, so it
    // opens the bill rather than its menu.
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rect.center() - QPoint(rect.width() / 4, 0));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<PdfPreviewScreen*>(h.top()) != nullptr; }));
    EXPECT_EQ(qobject_cast<PdfPreviewScreen*>(h.top())->title(), "Receipt_INV/2526/1.pdf");
    // Printed from the preview, the job is named after the bill, so "Print to File" never offers
    // one name for every bill.
    h.click("printButton");
    h.navigator().pop();
    h.settle();

    choose(screen, "s-1", "menuPreviewThermal");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return qobject_cast<PdfPreviewScreen*>(h.top()) != nullptr; }));
    EXPECT_EQ(qobject_cast<PdfPreviewScreen*>(h.top())->title(), "Thermal_INV/2526/1.pdf");
    h.click("printButton");
    QStringList jobs;
    for (const FakePrinting::Job& job : h.printing.jobs) jobs << job.jobName;
    // The job names swap each "/" of the bill number for "-", while the preview titles keep the
    // bill number as it is.
    EXPECT_EQ(jobs, (QStringList{"Receipt_INV-2526-1.pdf", "Thermal_INV-2526-1.pdf"}));
    h.navigator().pop();
    h.settle();

    // p-1 has an attachment, so its menu offers View Attachment, an entry that does not appear in
    // the menus checked above.
    choose(screen, "p-1", "menuViewAttachment");
    auto* viewer = qobject_cast<AttachmentViewerScreen*>(h.top());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->controller().title(), "Bill: PUR-77");
    EXPECT_EQ(viewer->controller().localPath(), picture);
}

TEST_F(HistoryScreenTest, TheMenuButtonOfARowOpensItsMenu)
{
    TransactionsListScreen* screen = open();
    const QModelIndex index = screen->list()->model()->index(rowOf(screen, "r-1"), 0);
    const QRect rect = screen->list()->visualRect(index);
    auto* delegate = qobject_cast<HistoryRowDelegate*>(screen->list()->itemDelegate());
    // The click goes to the centre of the button's area as the delegate itself works it out for a
    // left-to-right row.
    QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, delegate->menuRect(rect, Qt::LeftToRight).center());
    h.settle();
    ASSERT_NE(screen->menu(), nullptr);
    EXPECT_FALSE(menuEntries(screen->menu()).contains("menuReturn"));
    screen->menu()->close();
    // The menu button opens only the menu; if it opened the bill as well, a preview screen would
    // be on top.
    EXPECT_EQ(h.top(), screen) << "the menu button does not open the bill";
}

TEST_F(HistoryScreenTest, DrawingTheListAsksTheStoreNothing)
{
    TransactionsListScreen* screen = open();
    ASSERT_EQ(ids(screen).size(), 4);
    // Without a store or a reader in the scope, a query while drawing would throw.
    AppScope& scope = h.scope();
    // std::exchange removes the store and the reader from the scope and keeps them, so any query
    // made during the paint would fail.
    DatabaseHelper* store = std::exchange(scope.database, nullptr);
    StoreReader* reader = std::exchange(scope.reader, nullptr);
    const QImage image = h.grab();
    screen->list()->viewport()->repaint();
    // Both are put back before the checks, so a failed check cannot leave the scope without them
    // for the teardown.
    scope.database = store;
    scope.reader = reader;
    EXPECT_FALSE(image.isNull());
}

TEST_F(HistoryScreenTest, RefreshShowsWhatChangedElsewhereAndALanguageChangeRetranslates)
{
    TransactionsListScreen* screen = open();
    // Saved behind the screen's back, the bill stays hidden until Refresh; being dated 10:00 on 15
    // March, after s-today, it then lists first.
    h.db().saveTransaction(HistoryShop::bill("s-new", TransactionType::sale, "cust", "INV/2526/9", "2026-03-15T10:00:00.000", 70),
                           {});
    EXPECT_FALSE(ids(screen).contains("s-new"));
    h.click("refreshButton");
    settle(screen);
    EXPECT_EQ(ids(screen).first(), "s-new");

    h.setLanguage("hi");
    const AppLocalizations hi = h.scope().l10n();
    EXPECT_EQ(h.find<QLabel>("appBarTitle")->text(), hi.transactionHistory());
    EXPECT_EQ(h.find<QPushButton>("chip_sale")->text(), hi.sales());
    // This guards the check above: if Hindi fell back to English, matching the localized text
    // would prove nothing.
    EXPECT_NE(hi.sales(), "Sales");
}

// A row's menu opens inside the window and just under its button (never over the party names at
// the other end of the row), on a phone and on a desktop, in a left-to-right and a right-to-left
// language: the menu button stands at a row's end, and a menu opened outward from it would be cut
// off by the window's edge.
TEST(HistoryRowMenu, OpensUnderItsButtonInsideTheWindow)
{
    // Each pass builds its own harness and shop, so the size and the language are fixed from the
    // start rather than switched on a live screen.
    for (const auto& [language, size] : {std::pair{"en", ScreenHarness::kPhone}, std::pair{"ur", ScreenHarness::kPhone},
                                         std::pair{"en", ScreenHarness::kDesktop}, std::pair{"ur", ScreenHarness::kDesktop}}) {
        SCOPED_TRACE(std::string(language) + (size == ScreenHarness::kPhone ? " phone" : " desktop"));
        ScreenHarness h(HarnessOptions{size, false, QLatin1String(language)});
        HistoryShop::seed(h);
        // Built and shown directly instead of by route, with waits of up to five seconds for the
        // first load and for the menu to appear.
        auto* screen = new TransactionsListScreen(h.scope());
        h.show(screen);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }, 5000));
        h.settle();
        QMenu* menu = screen->openMenu(0);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return menu->isVisible(); }, 5000));
        const QRect window = h.window().geometry();
        EXPECT_GE(menu->geometry().left(), window.left());
        EXPECT_LE(menu->geometry().right(), window.right());
        auto* list = h.find<QListView>("transactionsList");
        ASSERT_NE(list, nullptr);
        const QRect row = list->visualRect(list->model()->index(0, 0));
        // The button: the end of the row that is nearest the menu's side of the window.
        const QRect shownRow(list->viewport()->mapToGlobal(row.topLeft()), row.size());
        const bool rtl = QLatin1String(language) == QLatin1String("ur");
        // The button is taken to sit 30 pixels in from the row's end, at the left in Urdu and at
        // the right in English.
        const int buttonEdge = rtl ? shownRow.left() + 30 : shownRow.right() - 30;
        // Together with the next check, this requires the menu to span the button's x position, so
        // it opens under the button and not off at the other end of the row.
        EXPECT_LE(menu->geometry().left(), buttonEdge) << "the menu stands away from its button";
        EXPECT_GE(menu->geometry().right(), buttonEdge) << "the menu stands away from its button";
        // The menu's top must be within one row height of the row's centre, so it hangs from this
        // row and not from some other.
        EXPECT_LE(std::abs(menu->geometry().top() - shownRow.center().y()), row.height()) << "the menu is not by its row";
        menu->close();
    }
}

// The bill document for print is built beside the event loop, and the loading view stays until it
// has gone to the printer: the first moment the page stops showing loading, the job is there.
TEST_F(HistoryScreenTest, APrintedBillIsBuiltBesideTheEventLoopWhileTheLoadingViewShows)
{
    TransactionsListScreen* screen = open();
    auto* state = screen->findChild<StateView*>();
    ASSERT_NE(state, nullptr);
    qsizetype jobsWhenShownAgain = -1;
    // Records how many print jobs exist the first time the controller reports that it is no longer
    // loading.
    QObject::connect(&screen->controller(), &ScreenController::changed, screen, [&] {
        if (jobsWhenShownAgain < 0 && !screen->controller().isLoading()) jobsWhenShownAgain = h.printing.jobs.size();
    });
    // The read waits on the gate and so holds the store reader; the test expects the print's work
    // to wait behind it until release.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    QFuture<int> held = h.scope().storeReader().read<int>([gate](DatabaseHelper&) {
        gate.wait();
        return 0;
    });
    // Chosen without waiting for rest: the held reader keeps the application busy on purpose.
    QMenu* menu = screen->openMenu(rowOf(screen, "s-1"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>("menuPrintA4")->trigger();
    menu->close();
    EXPECT_TRUE(screen->controller().isLoading());
    EXPECT_EQ(state->state(), StateView::State::Loading);
    EXPECT_TRUE(h.printing.jobs.isEmpty());
    // Cleared again so that only the first end of loading after the release counts, not a change
    // reported before the print began.
    jobsWhenShownAgain = -1;
    release.set_value();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
    h.settle();
    EXPECT_EQ(jobsWhenShownAgain, 1) << "the loading view cleared before the document was ready";
    ASSERT_EQ(h.printing.jobs.size(), 1);
    // A PDF file starts with "%PDF", so the job carries a real document and not an empty buffer.
    EXPECT_TRUE(h.printing.jobs[0].pdf.startsWith("%PDF"));
    EXPECT_NE(state->state(), StateView::State::Loading);
    (void)held;
}
