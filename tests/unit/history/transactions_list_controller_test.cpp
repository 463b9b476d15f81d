// The history's rules on a real store: the order, chips and lower date bound of the list and its
// pages, the menu by role and by newest bill, the documents it hands on, and the two changes it
// makes (a full return and a deletion) with their stock, balance, pending and audit effects and
// what they report.
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/reports/controllers/transactions_list_controller.h"
#include "history_fixture.h"
#include "services/auth_service.h"

namespace {

using MenuAction = TransactionsListController::MenuAction;
using Document = TransactionsListController::Document;

// Fixture for the history controller on a real store: every test starts from the same seeded shop,
// opens controllers through open(), and inspects what they emitted through the failures, notices
// and destinations lists.
class HistoryControllerTest : public ::testing::Test {
protected:
    // Runs before each test, so every test starts with the same four bills, balances and stock. It
    // also starts with no audit entries, which is why tests can expect exactly one or two.
    void SetUp() override { HistoryShop::seed(h); }

    // Opens a controller for an optional type chip and lower date bound, and returns it already
    // loaded. The caller owns the returned controller; the lambdas capture this fixture, which
    // outlives it.
    std::unique_ptr<TransactionsListController> open(const std::optional<QString>& type = std::nullopt,
                                                     const std::optional<QDateTime>& from = std::nullopt)
    {
        auto c = std::make_unique<TransactionsListController>(h.scope(), type, from);
        // The signals are connected before start(), so a failure or notice raised by the first
        // load is caught too.
        QObject::connect(c.get(), &ScreenController::failed, [this](const QString& m) { failures << m; });
        QObject::connect(c.get(), &ScreenController::notice, [this](const QString& m) { notices << m; });
        QObject::connect(c.get(), &TransactionsListController::navigate,
                         [this](const TransactionsListController::Destination& d) { destinations << d; });
        c->start();
        // Waiting here means callers read the first page's rows without a wait of their own.
        settle(*c);
        return c;
    }
    void settle(TransactionsListController& c)
    {
        // A controller is settled only when both its own load and the model's page fetch have
        // ended. A timed-out wait is recorded as a failure, but the test goes on.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c.isLoading() && !c.model()->isFetching(); }));
        h.settle();
    }
    // Lists only the rows the model holds so far; pages not yet fetched are absent.
    static QStringList ids(TransactionsListController& c)
    {
        QStringList out;
        for (int i = 0; i < c.model()->rowCount(); ++i) out << c.model()->rowAt(i).id;
        return out;
    }
    // Linear search by id. On a miss it records a failure and returns one shared empty row, so the
    // caller's checks fail instead of crashing.
    static const HistoryRow& row(TransactionsListController& c, const QString& id)
    {
        for (int i = 0; i < c.model()->rowCount(); ++i)
            if (c.model()->rowAt(i).id == id) return c.model()->rowAt(i);
        static HistoryRow none;
        ADD_FAILURE() << "no row " << id.toStdString();
        return none;
    }
    // Every audit entry in the store. The counts checked below rely on the seed writing none.
    QList<QVariantMap> audits() { return h.db().getAuditLogs(); }

    // Gives the store, clock, preferences, account and printing that the tests change between
    // steps.
    ScreenHarness h;
    // Filled by the lambdas connected in open(), in the order the signals arrive.
    QStringList failures, notices;
    QList<TransactionsListController::Destination> destinations;
};

} // namespace

TEST_F(HistoryControllerTest, ListsNewestFirstNarrowedByChipAndLowerDateBound)
{
    // A bill dated exactly at the start of today counts as today's.
    h.db().saveTransaction(HistoryShop::bill("p-midnight", TransactionType::purchase, "supp", "PUR-78", "2026-03-15T00:00:00.000", 40),
                           {Records::line("pm", "p-midnight", "rice", 1, 40)});
    // Midnight of the fixed day, used as the "today" lower bound. It matches p-midnight's date
    // exactly.
    const QDateTime today(QDate(2026, 3, 15), QTime(0, 0));
    struct Case {
        std::optional<QString> type;
        std::optional<QDateTime> from;
        QString filter;
        QStringList ids;
    };
    // A type the controller does not know ("nonsense") falls back to the "all" chip and every row.
    // A known type with no bills gives an empty list that still counts as loaded.
    const QList<Case> cases = {
        {std::nullopt, std::nullopt, "all", {"s-today", "p-midnight", "r-1", "p-1", "s-1"}},
        {"purchase", std::nullopt, "purchase", {"p-midnight", "p-1"}},
        {"saleReturn", std::nullopt, "saleReturn", {"r-1"}},
        {"sale", today, "sale", {"s-today"}},
        {std::nullopt, today, "all", {"s-today", "p-midnight"}},
        {"nonsense", std::nullopt, "all", {"s-today", "p-midnight", "r-1", "p-1", "s-1"}},
        {"purchaseReturn", std::nullopt, "purchaseReturn", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or("none").toStdString());
        // Each case opens a controller of its own, so no chip state carries over from the case
        // before.
        auto list = open(c.type, c.from);
        EXPECT_EQ(list->filter(), c.filter);
        EXPECT_EQ(ids(*list), c.ids);
        // Loaded is set even when the list is empty, as in the purchaseReturn case.
        EXPECT_TRUE(list->hasLoaded());
    }
    // Tapping chips narrows and widens the list; tapping the selected one keeps it.
    auto list = open("purchase");
    list->setFilter("all");
    settle(*list);
    EXPECT_EQ(ids(*list).size(), 5);
    // Tapping the chip already selected must leave the sale rows in place, not clear or toggle
    // them.
    list->setFilter("sale");
    list->setFilter("sale");
    settle(*list);
    EXPECT_EQ(ids(*list), (QStringList{"s-today", "s-1"}));
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(HistoryControllerTest, ADateThatDoesNotParseShowsWithoutABoundAndIsDroppedWithOne)
{
    // A date the list cannot parse, on a bill whose real date (1 March, 10:00) would pass a 1
    // March bound.
    h.db().database().execute("UPDATE transactions SET date = 'not a date' WHERE id = 's-1'");
    auto all = open();
    EXPECT_TRUE(ids(*all).contains("s-1"));
    EXPECT_FALSE(row(*all, "s-1").date.has_value());
    // With a bound of 1 March, 00:00, a parsed s-1 would be included. Its absence shows that an
    // unparsable date is dropped once a bound is set.
    auto since = open(std::nullopt, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(ids(*since), (QStringList{"s-today", "r-1", "p-1"}));
}

TEST_F(HistoryControllerTest, PagesFollowOneAnotherWithoutGapOrRepeatAndTheLastChipWins)
{
    // 250 sales, many sharing a date, so the pages meet inside runs of equal dates.
    for (int i = 0; i < 250; ++i) {
        // Zero-padded to three digits ("bulk-007"), so the text order of ids matches their
        // numbers.
        const QString id = QStringLiteral("bulk-%1").arg(i, 3, 10, QLatin1Char('0'));
        // 20 sales share each day: i = 0..19 falls on 2026-02-01, and i = 240..249 on 2026-02-13.
        const QString date = QStringLiteral("2026-02-%1T08:00:00.000").arg(1 + i / 20, 2, 10, QLatin1Char('0'));
        h.db().saveTransaction(HistoryShop::bill(id, TransactionType::sale, "cust", "B" + id, date, 10), {});
    }
    auto list = open("sale");
    // Only the first page arrives when the list opens; the rest come through fetchMore.
    EXPECT_EQ(list->model()->rowCount(), TransactionsListController::kPageSize);
    while (list->model()->canFetchMore({})) {
        list->model()->fetchMore({});
        settle(*list);
    }
    const QStringList shown = ids(*list);
    // 252 = the 250 bulk sales plus the seeded sales s-1 and s-today.
    EXPECT_EQ(shown.size(), 252);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 252) << "no row twice";
    // Newest date first; within a date, the greater id first.
    const QList<QVariantMap> all = h.db().queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{"sale", {}, {}, {}, 1000});
    QStringList expected;
    for (const QVariantMap& r : all) expected << r.value("id").toString();
    EXPECT_EQ(shown, expected);

    // Two chips in a row: only the second one's rows arrive.
    list->setFilter("purchase");
    list->setFilter("saleReturn");
    settle(*list);
    EXPECT_EQ(ids(*list), QStringList{"r-1"});
}

TEST_F(HistoryControllerTest, TheMenuFollowsTheRoleAndTheNewestBillOfEachKind)
{
    // An attachment on p-1 is what makes ViewAttachment appear in its menu.
    h.db().database().execute("UPDATE transactions SET attachment_url = 'https://files.example/bill.pdf' WHERE id = 'p-1'");
    const QList<MenuAction> prints = {MenuAction::PrintA4, MenuAction::PrintThermal, MenuAction::PreviewThermal};
    auto admin = open();
    EXPECT_EQ(admin->role(), "admin");
    // s-today is the newest sale, so it alone of the sales offers Delete.
    EXPECT_EQ(admin->menuFor(row(*admin, "s-today")),
              (QList<MenuAction>{MenuAction::Edit, MenuAction::Return} + prints + QList<MenuAction>{MenuAction::Delete}));
    EXPECT_EQ(admin->menuFor(row(*admin, "s-1")), (QList<MenuAction>{MenuAction::Edit, MenuAction::Return} + prints));
    // A return offers neither Edit nor Return. It offers Delete because r-1 is the newest return.
    EXPECT_EQ(admin->menuFor(row(*admin, "r-1")), prints + QList<MenuAction>{MenuAction::Delete});
    EXPECT_EQ(admin->menuFor(row(*admin, "p-1")),
              (QList<MenuAction>{MenuAction::Edit, MenuAction::Return} + prints +
               QList<MenuAction>{MenuAction::ViewAttachment, MenuAction::Delete}));

    // The newest of a kind is the same with the chips and the date bound: it is read for the kind.
    auto sinceToday = open("sale", QDateTime(QDate(2026, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(sinceToday->isLatest(row(*sinceToday, "s-today")));

    // The role is read from preferences when a controller opens, so a new controller is needed to
    // see it.
    h.prefs.setValue(AuthService::kUserRoleKey, "team");
    auto team = open();
    EXPECT_EQ(team->role(), "team");
    // Team users lose Edit and Delete but keep Return and the print actions.
    EXPECT_EQ(team->menuFor(row(*team, "s-today")), (QList<MenuAction>{MenuAction::Return} + prints));
    EXPECT_EQ(team->menuFor(row(*team, "r-1")), prints);
}

TEST_F(HistoryControllerTest, OfTwoBillsOfOneDateTheGreaterIdIsTheNewest)
{
    // Same date and time as s-today. "s-today-b" compares greater than "s-today", so it becomes
    // the newest sale.
    h.db().saveTransaction(HistoryShop::bill("s-today-b", TransactionType::sale, "cust", "INV/2526/4", "2026-03-15T09:00:00.000", 10),
                           {});
    auto list = open();
    EXPECT_TRUE(list->isLatest(row(*list, "s-today-b")));
    EXPECT_FALSE(list->isLatest(row(*list, "s-today")));
    EXPECT_TRUE(list->menuFor(row(*list, "s-today-b")).contains(MenuAction::Delete));
    EXPECT_FALSE(list->menuFor(row(*list, "s-today")).contains(MenuAction::Delete));
}

TEST_F(HistoryControllerTest, AFullSaleReturnCarriesTheTaxSettlesTheBillAndLeavesAnAuditEntry)
{
    auto list = open();
    const double balance = HistoryShop::balance(h, "cust");
    const double soap = HistoryShop::stock(h, "soap"), rice = HistoryShop::stock(h, "rice");

    list->processReturn(row(*list, "s-1"));
    settle(*list);

    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(notices, QStringList{"Sale Returns processed successfully!"});
    // A return's id is "RTN-" followed by the clock's milliseconds, so two returns in one
    // millisecond would share an id.
    const QString id = QStringLiteral("RTN-%1").arg(h.clock.at.toMSecsSinceEpoch());
    const QVariantMap rtn = h.db().getTransactionById(id).value_or(QVariantMap());
    ASSERT_FALSE(rtn.isEmpty());
    EXPECT_EQ(rtn.value("transaction_type"), "saleReturn");
    // The number follows the latest credit note: CN/2526/1 becomes CN/2526/2.
    EXPECT_EQ(rtn.value("bill_number"), "CN/2526/2") << "after the latest credit note CN/2526/1";
    EXPECT_EQ(rtn.value("party_id"), "cust");
    // The return is dated by the fixed clock, not by the sale's date.
    EXPECT_EQ(rtn.value("date"), "2026-03-15T10:30:00.000");
    EXPECT_DOUBLE_EQ(rtn.value("total_amount").toDouble(), 1180);
    EXPECT_DOUBLE_EQ(rtn.value("tax_amount").toDouble(), 180);
    EXPECT_DOUBLE_EQ(rtn.value("cgst").toDouble(), 90);
    EXPECT_DOUBLE_EQ(rtn.value("sgst").toDouble(), 90);
    EXPECT_DOUBLE_EQ(rtn.value("discount_amount").toDouble(), 20);
    EXPECT_EQ(rtn.value("discount_type"), "flat");
    EXPECT_EQ(rtn.value("payment_status"), "paid");
    EXPECT_DOUBLE_EQ(rtn.value("pending_amount").toDouble(), 0);
    EXPECT_TRUE(rtn.value("due_date").isNull());
    const QList<QVariantMap> lines = h.db().getTransactionItems(id);
    ASSERT_EQ(lines.size(), 2);
    // Line ids are "ITEM-" + return id + "-" + the line's index, in the order of the sale's lines.
    EXPECT_EQ(lines[0].value("id"), "ITEM-" + id + "-0");
    EXPECT_EQ(lines[0].value("item_id"), "soap");
    EXPECT_DOUBLE_EQ(lines[1].value("quantity").toDouble(), 4);

    // The customer's balance drops by the whole sale total, tax included: 1180.
    EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "cust") - balance, -1180);
    // Stock comes back exactly as sold on s-1: 2 soap and 4 rice.
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "soap") - soap, 2);
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "rice") - rice, 4);
    const QVariantMap sale = h.db().getTransactionById("s-1").value_or(QVariantMap());
    // The returned sale itself is settled: pending 1180 becomes 0 and its status becomes paid.
    EXPECT_DOUBLE_EQ(sale.value("pending_amount").toDouble(), 0);
    EXPECT_EQ(sale.value("payment_status"), "paid");

    const QList<QVariantMap> log = audits();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("action_type"), "returnTx");
    EXPECT_EQ(log[0].value("target_type"), "transaction");
    EXPECT_EQ(log[0].value("target_id"), id);
    EXPECT_EQ(log[0].value("description"), h.scope().l10n().processReturnConfirm("INV/2526/1"));
    EXPECT_EQ(log[0].value("user_id"), "uid-1");
    EXPECT_EQ(log[0].value("timestamp"), "2026-03-15T10:30:00.000");

    // Reloaded: the return is the newest bill and offers neither edit nor return.
    EXPECT_EQ(ids(*list).first(), id);
    EXPECT_FALSE(list->menuFor(list->model()->rowAt(0)).contains(MenuAction::Edit));
    EXPECT_FALSE(list->menuFor(list->model()->rowAt(0)).contains(MenuAction::Return));
}

TEST_F(HistoryControllerTest, CreditNotesAreNumberedInTheFinancialYearOfTheirDay)
{
    // Deleted directly in the store, with no audit entry, so no credit note is left before the
    // returns below.
    h.db().database().execute("DELETE FROM transactions WHERE id = 'r-1'");
    // 10 May 2025 lies in the financial year written "2526", so the first return gets CN/2526/1.
    h.clock.at = QDateTime(QDate(2025, 5, 10), QTime(11, 0));
    auto list = open();
    list->processReturn(row(*list, "s-1"));
    settle(*list);
    // A minute later, so the second return gets an id of its own.
    h.clock.at = h.clock.at.addSecs(60);
    list->processReturn(row(*list, "s-today"));
    settle(*list);
    QStringList numbers;
    for (const QVariantMap& r : h.db().queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{"saleReturn", {}, {}, {}, 10}))
        numbers << r.value("bill_number").toString();
    // Newest first: the second return made holds /2, the first holds /1.
    EXPECT_EQ(numbers, (QStringList{"CN/2526/2", "CN/2526/1"}));

    // Dated 11:30, after both returns, so CN/2425/9 becomes the latest credit note.
    h.db().saveTransaction(HistoryShop::bill("r-old", TransactionType::saleReturn, "cust", "CN/2425/9", "2025-05-10T11:30:00.000", 1),
                           {});
    // A bill not returned yet (each bill is returned in full once).
    h.db().saveTransaction(HistoryShop::bill("s-new", TransactionType::sale, "cust", "INV/2526/4", "2025-05-10T11:10:00.000", 100),
                           {Records::line("s-new-a", "s-new", "soap", 1, 100)});
    // Reloaded by hand, because s-new was saved past the controller.
    list->load();
    settle(*list);
    h.clock.at = h.clock.at.addSecs(3600);
    list->processReturn(row(*list, "s-new"));
    settle(*list);
    // The next number continues from the latest credit note, CN/2425/9, not from the CN/2526
    // series.
    EXPECT_EQ(h.db().getLatestBillNumber("saleReturn"), "CN/2425/10");
}

TEST_F(HistoryControllerTest, APurchaseReturnTakesTheTrimmedDebitNoteNumberAndABlankOneIsRefused)
{
    auto list = open();
    const double supplier = HistoryShop::balance(h, "supp"), rice = HistoryShop::stock(h, "rice");
    // Three spaces trim to nothing, so the debit note number counts as blank and no return is
    // stored.
    list->processReturn(row(*list, "p-1"), "   ");
    settle(*list);
    EXPECT_EQ(failures, QStringList{"Failed to process return: Please enter Debit Note number"});
    EXPECT_EQ(h.db().queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{"purchaseReturn", {}, {}, {}, 10}).size(), 0);

    list->processReturn(row(*list, "p-1"), " DN-77 ");
    settle(*list);
    const QList<QVariantMap> returns = h.db().queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{"purchaseReturn", {}, {}, {}, 10});
    ASSERT_EQ(returns.size(), 1);
    EXPECT_EQ(returns[0].value("bill_number"), "DN-77");
    EXPECT_EQ(notices, QStringList{"Purchase Returns processed successfully!"});
    // A purchase return moves the supplier's balance by the purchase total, 800, and takes the 8
    // rice back out of stock.
    EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "supp") - supplier, 800);
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "rice") - rice, -8);
    EXPECT_EQ(h.db().getTransactionById("p-1")->value("payment_status"), "paid");
}

TEST_F(HistoryControllerTest, AReturnOrDeletionWhoseAuditEntryCannotBeWrittenIsNotMadeAtAll)
{
    // The entry is written in the change's own transaction: when it fails, so does the change.
    h.db().database().execute("CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'audit disk full'); END");
    auto list = open();
    const double balance = HistoryShop::balance(h, "cust"), soap = HistoryShop::stock(h, "soap");
    list->processReturn(row(*list, "s-1"));
    settle(*list);
    list->deleteBill(row(*list, "s-today"));
    settle(*list);
    EXPECT_TRUE(notices.isEmpty()) << notices.join('\n').toStdString();
    EXPECT_EQ(failures, (QStringList{"Failed to process return: audit disk full", "Failed to delete transaction: audit disk full"}));
    // The one saleReturn left is the seeded r-1; the refused return left nothing behind.
    EXPECT_EQ(h.db().queryAllTransactionsWithDetails(DatabaseHelper::HistoryPage{"saleReturn", {}, {}, {}, 10}).size(), 1)
        << "only the earlier return";
    EXPECT_TRUE(h.db().getTransactionById("s-today").has_value());
    EXPECT_EQ(h.db().getTransactionById("s-1")->value("payment_status"), "pending");
    EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "cust"), balance);
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "soap"), soap);
    EXPECT_TRUE(h.db().getDeletedBills().isEmpty()) << "no deletion for the next push to carry out";
}

TEST_F(HistoryControllerTest, DeletionRevertsTheBillLeavesAnAuditEntryAndIsRefusedOnceTheRoleIsNoLongerAdmin)
{
    auto list = open();
    const double balance = HistoryShop::balance(h, "cust"), soap = HistoryShop::stock(h, "soap");

    // The role changed since the menu was drawn: the store refuses and nothing changes.
    h.account.role = "team";
    list->deleteBill(row(*list, "s-today"));
    settle(*list);
    EXPECT_EQ(failures, QStringList{"Failed to delete transaction: Access Denied: Only Admin can perform this action."});
    EXPECT_TRUE(h.db().getTransactionById("s-today").has_value());
    EXPECT_TRUE(audits().isEmpty());

    h.account.role = "admin";
    list->deleteBill(row(*list, "s-today"));
    settle(*list);
    EXPECT_EQ(notices, QStringList{"Transaction deleted successfully"});
    EXPECT_FALSE(h.db().getTransactionById("s-today").has_value());
    // Deleting s-today reverses its effects: the customer's balance falls by 500 and the 2 soap go
    // back to stock.
    EXPECT_DOUBLE_EQ(HistoryShop::balance(h, "cust") - balance, -500);
    EXPECT_DOUBLE_EQ(HistoryShop::stock(h, "soap") - soap, 2);
    const QList<QVariantMap> log = audits();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].value("action_type"), "delete");
    EXPECT_EQ(log[0].value("target_id"), "s-today");
    EXPECT_EQ(log[0].value("description"), h.scope().l10n().deleteTransactionConfirm("INV/2526/3"));
    EXPECT_FALSE(ids(*list).contains("s-today"));
    // Once s-today is gone, the newest sale is read again, so s-1 now offers Delete.
    EXPECT_TRUE(list->isLatest(row(*list, "s-1"))) << "the newest sale is read again";

    // A bill that is gone by the time it is deleted.
    list->deleteBill(row(*list, "s-1"));
    // Both calls start before any settle, so the second finds s-1 already deleted and fails.
    list->deleteBill(row(*list, "s-1"));
    settle(*list);
    EXPECT_EQ(failures.last(), "Failed to delete transaction: Transaction not found");
    // Two entries: s-today's deletion and the first deletion of s-1. The failed second one adds
    // none.
    EXPECT_EQ(audits().size(), 2);
}

TEST_F(HistoryControllerTest, AuditEntriesWithinOneMillisecondKeepEachOther)
{
    auto list = open();
    // The clock is not moved between the two changes, so both audit entries share one timestamp.
    list->processReturn(row(*list, "s-1"));
    settle(*list);
    // Row 0 is the return just made, the newest of its kind, so it may be deleted.
    list->deleteBill(row(*list, list->model()->rowAt(0).id)); // the return just made, the newest of its kind
    settle(*list);
    const QList<QVariantMap> log = audits();
    ASSERT_EQ(log.size(), 2);
    EXPECT_NE(log[0].value("id"), log[1].value("id"));
}

TEST_F(HistoryControllerTest, AFailedLoadKeepsTheRowsAndSaysSo)
{
    auto list = open();
    // Renaming the table makes the next load's query fail while the rows already shown stay in the
    // model.
    h.db().database().execute("ALTER TABLE transactions RENAME TO transactions_away");
    list->load();
    settle(*list);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("Failed to restore cloud data: ")) << failures[0].toStdString();
    // The four seeded bills are still shown after the failed reload.
    EXPECT_EQ(ids(*list).size(), 4);
    h.db().database().execute("ALTER TABLE transactions_away RENAME TO transactions");
    list->load();
    settle(*list);
    EXPECT_EQ(ids(*list).size(), 4);
}

TEST_F(HistoryControllerTest, DocumentsGoToThePreviewOrThePrinterUnderTheBillsNames)
{
    auto list = open();
    list->openDocument(row(*list, "s-1"), Document::PreviewA4);
    settle(*list);
    list->openDocument(row(*list, "s-1"), Document::PreviewThermal);
    settle(*list);
    ASSERT_EQ(destinations.size(), 2);
    EXPECT_EQ(destinations[0].route, "PdfPreviewScreen");
    // The preview title keeps the bill number as written, slash included.
    EXPECT_EQ(destinations[0].arguments.value("title"), "Receipt_INV/2526/1.pdf");
    EXPECT_TRUE(destinations[0].arguments.value("pdfBytes").toByteArray().startsWith("%PDF"));
    EXPECT_EQ(destinations[1].arguments.value("title"), "Thermal_INV/2526/1.pdf");
    // The thermal layout yields different bytes from the A4 one.
    EXPECT_NE(destinations[0].arguments.value("pdfBytes"), destinations[1].arguments.value("pdfBytes"));

    list->openDocument(row(*list, "s-1"), Document::PrintA4);
    settle(*list);
    list->openDocument(row(*list, "s-1"), Document::PrintThermal);
    settle(*list);
    ASSERT_EQ(h.printing.jobs.size(), 2);
    // For print jobs each slash in the number becomes a dash.
    EXPECT_EQ(h.printing.jobs[0].jobName, "Receipt_INV-2526-1.pdf") << "a file name, as Print to File offers it";
    EXPECT_EQ(h.printing.jobs[1].jobName, "Thermal_INV-2526-1.pdf");
    // The same document, but for the moment it was written.
    const auto undated = [](const QByteArray& pdf) {
        // Strips the creation stamp, which differs between two renderings of the same bill.
        static const QRegularExpression stamp(QStringLiteral("/CreationDate \\([^)]*\\)"));
        return QString::fromLatin1(pdf).remove(stamp);
    };
    EXPECT_EQ(undated(h.printing.jobs[0].pdf), undated(destinations[0].arguments.value("pdfBytes").toByteArray()));
    // A cancelled job reports nothing; only the failed one adds a failure.
    h.printing.jobs[0].done(PlatformOutcome::cancelled());
    h.printing.jobs[1].done(PlatformOutcome::failed("Printer offline"));
    EXPECT_EQ(failures, QStringList{"Error: Printer offline"});

    // A bill whose party is no longer one of this business is still printed.
    h.db().database().execute("UPDATE parties SET business_id = 'elsewhere' WHERE id = 'supp'");
    list->load();
    settle(*list);
    EXPECT_FALSE(row(*list, "p-1").partyName.has_value());
    list->openDocument(row(*list, "p-1"), Document::PreviewA4);
    settle(*list);
    // The preview still goes out, and the failures stay at the one from the printer.
    EXPECT_EQ(destinations.size(), 3);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(list->isLoading());
}

TEST_F(HistoryControllerTest, EditAndAttachmentLeadToTheirScreensWithTheArgumentsTheyRead)
{
    // attachment_path, not attachment_url, is what the attachment screen is handed.
    h.db().database().execute("UPDATE transactions SET attachment_path = '/x/bill.png' WHERE id = 'p-1'");
    auto list = open();
    const auto purchase = list->editDestination(row(*list, "p-1"));
    EXPECT_EQ(purchase.route, "CheckoutScreen");
    EXPECT_EQ(purchase.arguments, (QVariantMap{{"isPurchase", true}, {"transactionId", "p-1"}}));
    // Returning from the edit screen reloads the list; returning from the attachment viewer does
    // not.
    EXPECT_TRUE(purchase.reloadOnReturn);
    EXPECT_EQ(list->editDestination(row(*list, "s-1")).arguments.value("isPurchase"), false);
    const auto attachment = list->attachmentDestination(row(*list, "p-1"));
    EXPECT_EQ(attachment.route, "AttachmentViewerScreen");
    EXPECT_EQ(attachment.arguments, (QVariantMap{{"attachmentPath", "/x/bill.png"}, {"billNumber", "PUR-77"}}));
    EXPECT_FALSE(attachment.reloadOnReturn);
}
