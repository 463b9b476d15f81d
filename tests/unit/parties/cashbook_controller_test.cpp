// The cashbook on a real store: the mixed list newest first with its signs and colours, only the
// business's own payments, and the entry dialog's rules: income stored as a negative amount, a
// category's narration, a party's payment settling bills oldest first, the balance panel, amounts
// that save nothing, the date, and a write that fails; after every reload the parties named as
// stored then, and the old ones freed off the UI thread.
#include <QThreadPool>

#include "features/parties/controllers/cashbook_controller.h"
#include "features/parties/controllers/cashbook_entry_controller.h"
#include "core/widgets/row_list_model.h"
#include "held_workers.h"
#include "party_fixture.h"

namespace {

using Direction = CashbookEntryController::Direction;

// Seeds a customer, ravi, with a balance of 1000 and a supplier, sup, with 0; the panel and
// settlement tests start from these figures.
class CashbookTest : public PartyFixture {
protected:
    void SetUp() override
    {
        h.db().insertParty(party("ravi", "Ravi", PartyType::customer, 1000));
        h.db().insertParty(party("sup", "Supplier One", PartyType::supplier, 0));
    }
    // Reads every stored party row back through Party::fromMap, giving an entry controller the
    // parties as the store holds them now.
    QList<Party> parties()
    {
        QList<Party> out;
        for (const QVariantMap& row : h.db().queryAllParties())
            out << Party::fromMap(row);
        return out;
    }
    // Saves and waits for the outcome: "saved", "failed: <reason>" or "" when nothing happened.
    QString save(CashbookEntryController& e)
    {
        // outcome stays empty when neither signal fires.
        QString outcome;
        QMetaObject::Connection a = QObject::connect(&e, &CashbookEntryController::saved, [&] { outcome = "saved"; });
        QMetaObject::Connection b = QObject::connect(
            &e, &CashbookEntryController::saveFailed, [&](const QString& r) { outcome = "failed: " + r; });
        // When save starts no work, isSaving is false right after it returns and the helper skips
        // the wait, leaving "" unless a signal has already fired.
        e.save();
        const bool started = e.isSaving();
        if (started) EXPECT_TRUE(TestEnv::waitUntil([&] { return !outcome.isEmpty(); }));
        h.settle();
        // The lambdas capture this call's local by reference; disconnecting keeps a later save on
        // the same controller from writing to a dead variable.
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_FALSE(e.isSaving());
        return outcome;
    }
    QList<QVariantMap> expenses() { return h.db().queryAllExpenses(); }
};

} // namespace

TEST_F(CashbookTest, TheBookListsEveryKindNewestFirstWithItsSign)
{
    // A negative expense is income: it is listed as "Income" with a plus sign. A zero expense, as
    // e3 shows, is still listed as an expense.
    h.db().insertExpense(expense("e1", "Scrap", -500, "2026-03-03T10:00:00.000"));
    h.db().insertExpense(expense("e2", "Tea", 120.4, "2026-03-01T09:15:00.000"));
    h.db().insertExpense(expense("e3", "Nothing", 0, "2026-02-01T09:15:00.000"));
    // Figures are rounded to whole rupees: 700.5 shows as ₹701 and 120.4 as ₹120.
    h.db().insertPayment(payment("p1", "ravi", 700.5, "in", "2026-03-04T17:45:00.000", QStringLiteral("Online/UPI")));
    // A payment with no stored mode is shown as Cash.
    h.db().insertPayment(payment("p2", "sup", 300, "out", "2026-03-02T11:00:00.000", QVariant()));
    // Another business's payment is not this cashbook's.
    h.db().saveBusinessProfile(Records::business("biz-2", "Other Shop"));
    h.db().setActiveBusinessId("biz-2");
    h.db().insertParty(party("far", "Far Away", PartyType::customer, 0));
    h.db().insertPayment(payment("p3", "far", 99, "in", "2026-03-05T10:00:00.000"));
    h.db().setActiveBusinessId("biz-1");

    CashbookController c(h.scope());
    c.load();
    loaded(c);
    ASSERT_EQ(c.error(), "");
    struct Row {
        QString title, subtitle, figure;
        Tone tone;
        AppIcons::Name icon;
    };
    // Payments and expenses are merged into one list by date, newest first; a payment is titled by
    // its party and an expense by its description.
    const QList<Row> expected = {
        {"Ravi", "Online/UPI • 04 Mar 2026, 05:45 PM", "+ ₹701", Tone::Positive, AppIcons::Name::ArrowIn},
        {"Scrap", "Income • 03 Mar 2026, 10:00 AM", "+ ₹500", Tone::Positive, AppIcons::Name::ArrowIn},
        {"Supplier One", "Cash • 02 Mar 2026, 11:00 AM", "- ₹300", Tone::Negative, AppIcons::Name::ArrowOut},
        {"Tea", "Expense • 01 Mar 2026, 09:15 AM", "- ₹120", Tone::Negative, AppIcons::Name::ArrowOut},
        {"Nothing", "Expense • 01 Feb 2026, 09:15 AM", "- ₹0", Tone::Negative, AppIcons::Name::ArrowOut},
    };
    // Five rows: p3, which belongs to biz-2, is left out.
    ASSERT_EQ(c.entryCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        const RowCard card = c.card(c.entries()->rowAt(i), h.scope().l10n());
        EXPECT_EQ(card.title, expected[i].title);
        EXPECT_EQ(card.subtitle, QStringList{expected[i].subtitle});
        EXPECT_EQ(card.trailing, expected[i].figure);
        EXPECT_EQ(card.trailingTone, expected[i].tone);
        EXPECT_EQ(card.icon, expected[i].icon);
    }
    // Only the active business's two parties come with the book, not Far Away.
    EXPECT_EQ(c.parties().list.size(), 2);
}

// A payment saved anywhere reloads the book; the parties come with that read, so one added or
// renamed since the book was opened is named as stored, in the list and in the entry dialog.
TEST_F(CashbookTest, EachReloadNamesThePartiesAsStoredThen)
{
    h.db().insertPayment(payment("p1", "ravi", 100, "in", "2026-03-01T10:00:00.000"));
    CashbookController c(h.scope());
    c.load();
    loaded(c);
    ASSERT_EQ(c.entryCount(), 1);
    // The new party and the raw SQL rename do not reload the book by themselves; the payment that
    // follows does, and that reload reads the parties afresh.
    h.db().insertParty(party("neha", "Neha", PartyType::customer, 0));
    h.db().database().execute("UPDATE parties SET name = 'Ravi Kumar' WHERE id = 'ravi'");
    h.db().insertPayment(payment("p2", "neha", 50, "out", "2026-03-02T10:00:00.000"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.entryCount() == 2; }));
    loaded(c);
    QStringList titles;
    for (int i = 0; i < c.entryCount(); ++i)
        titles << c.card(c.entries()->rowAt(i), h.scope().l10n()).title;
    EXPECT_EQ(titles, QStringList({"Neha", "Ravi Kumar"}));

    CashbookEntryController e(h.scope(), c.parties());
    // The entry dialog lists the parties by name, not in the order they were stored (ravi, sup,
    // neha).
    EXPECT_EQ(e.parties().names, QStringList({"Neha", "Ravi Kumar", "Supplier One"}));
    // Each id selects its own row in names, and money in (the default) makes the narration read
    // "from".
    for (const auto& [id, row, narration] : {std::tuple{"neha", 0, "Advance/Payment from Neha"},
             std::tuple{"sup", 2, "Advance/Payment from Supplier One"}, std::tuple{"ravi", 1, "Advance/Payment from Ravi Kumar"}}) {
        SCOPED_TRACE(id);
        e.chooseParty(QString(id));
        EXPECT_EQ(e.partyRow(), row);
        EXPECT_EQ(e.narration(), narration);
        ASSERT_TRUE(e.party());
        EXPECT_EQ(e.party()->id, id);
    }
    // An unknown id clears any earlier choice instead of keeping it.
    e.chooseParty(QStringLiteral("gone"));
    EXPECT_FALSE(e.partyId()) << "an id no party has chooses none";
    EXPECT_FALSE(e.partyRow());
    EXPECT_EQ(e.narration(), "");
}

// The book is read a page at a time, newest first, an expense before a payment of the same
// moment, then by id: scrolled to its end, every entry comes once and in that order. A save reads
// the first page again, never the whole book (a shop's years of payments, after every bill).
TEST_F(CashbookTest, TheBookIsReadAPageAtATimeAndASaveReadsTheFirstPageAgain)
{
    // 130 payments and 120 expenses over 40 moments, so that pages end inside runs of the same date.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 130) "
        "INSERT INTO payments (id, party_id, amount, payment_type, date, payment_mode, business_id) "
        "SELECT printf('p%03d', n), CASE n % 2 WHEN 0 THEN 'ravi' ELSE 'sup' END, n, 'in', "
        "printf('2026-03-%02dT10:00:00.000', n % 40 / 2 + 1), 'Cash', 'biz-1' FROM k");
    // Day is n % 40 / 2 + 1, so days run 1 to 20 with several rows on each: n = 39 gives 39 / 2 =
    // 19, day 20, and n = 40 gives day 1.
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 120) "
        "INSERT INTO expenses (id, description, amount, date, business_id) "
        "SELECT printf('e%03d', n), 'Tea', n, printf('2026-03-%02dT10:00:00.000', n % 40 / 2 + 1), 'biz-1' FROM k");
    // A payment of a party that is not the business's own is not listed.
    h.db().database().execute("PRAGMA foreign_keys = OFF");
    // Foreign keys are off so that a payment can name a party that does not exist.
    h.db().database().execute("INSERT INTO payments (id, party_id, amount, payment_type, date, business_id) "
                              "VALUES ('stray', 'nobody', 5, 'in', '2026-03-05T10:00:00.000', 'biz-1')");
    // The order the book must keep, computed directly in SQL: date descending, an expense (k 0)
    // before a payment (k 1), then id descending. The 130 payments and 120 expenses make 250; the
    // stray row is left out.
    QStringList expected;
    const QList<QVariantMap> everything = h.db().database().query(
        "SELECT id FROM (SELECT id, date, 0 AS k FROM expenses UNION ALL SELECT id, date, 1 FROM payments "
        "WHERE party_id <> 'nobody') ORDER BY date DESC, k, id DESC");
    for (const QVariantMap& row : everything) expected << row.value("id").toString();
    ASSERT_EQ(expected.size(), 250);

    CashbookController c(h.scope());
    c.load();
    loaded(c);
    ASSERT_EQ(c.error(), "");
    EXPECT_EQ(c.entryCount(), 100) << "the first page only";
    RowListModel* entries = c.entries();
    // Each fetch waits for the count to grow; the last page holds 50, so the loop stops at 250
    // once canFetchMore says no more.
    while (entries->canFetchMore({})) {
        const int before = c.entryCount();
        entries->fetchMore({});
        ASSERT_TRUE(TestEnv::waitUntil([&] { return c.entryCount() > before; })); // 250 is no whole number of pages
    }
    QStringList ids;
    for (int i = 0; i < c.entryCount(); ++i) ids << entries->rowAt(i).value("id").toString();
    EXPECT_EQ(ids.join(',').toStdString(), expected.join(',').toStdString());
    // Day 20 has n % 40 of 38 or 39: among expenses that is e038, e039, e078, e079, e118 and e119,
    // and by expense-first then id descending, e119 comes first.
    EXPECT_EQ(ids.first(), "e119");
    // p119 has an odd n, so its party is sup.
    EXPECT_EQ(c.card(entries->rowAt(int(ids.indexOf("p119"))), h.scope().l10n()).title, "Supplier One")
        << "named by the read";

    // A payment dated later than every other goes first. The count falling back to 100 shows the
    // reload read only the first page.
    h.db().insertPayment(payment("late", "ravi", 75, "out", "2026-04-01T10:00:00.000"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.entryCount() == 100; }));
    loaded(c);
    EXPECT_EQ(entries->rowAt(0).value("id").toString().toStdString(), "late");
    EXPECT_EQ(entries->rowAt(1).value("id").toString().toStdString(), expected[0].toStdString());
    EXPECT_TRUE(entries->canFetchMore({}));
}

// The parties the book held before a reload are freed on a pool thread: freeing thousands of
// records on the UI thread after every bill saved with a payment held it for milliseconds.
TEST_F(CashbookTest, TheOldPartiesAreFreedOffTheUiThreadOnReload)
{
    h.db().database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 1200) "
        "INSERT INTO parties (id, business_id, party_type, name) "
        "SELECT 'bulk-' || n, 'biz-1', 'customer', printf('Bulk %04d', n) FROM k");
    CashbookController c(h.scope());
    c.load();
    loaded(c);
    ASSERT_EQ(c.parties().list.size(), 1202);
    // Shares its text with the old parties until they are freed.
    const QString witness = c.parties().list.last().name;
    ASSERT_FALSE(witness.isDetached());
    {
        // While the workers are held, the old party list queued for freeing cannot run, so the
        // copy stays shared even after the reload.
        HeldWorkers workers(row_release_detail::pool()); // a set queued there cannot be freed yet
        h.db().insertPayment(payment("p1", "sup", 75, "out", "2026-03-01T10:00:00.000"));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return c.entryCount() == 1; }));
        EXPECT_EQ(c.card(c.entries()->rowAt(0), h.scope().l10n()).title, "Supplier One");
        EXPECT_FALSE(witness.isDetached());
    }
    // Once the workers are released the old list is freed and the copy becomes the buffer's only
    // owner; the new read made its own strings.
    EXPECT_TRUE(TestEnv::waitUntil([&] { return witness.isDetached(); })) << "the old parties are freed in the end";
}

TEST_F(CashbookTest, EntriesWithoutAPartyAreExpenseOrIncomeRows)
{
    // No party and the default money in: saved as an expense row with a negative amount and
    // "Income" as description.
    CashbookEntryController in(h.scope(), parties());
    in.setAmountText("500");
    EXPECT_EQ(save(in), "saved");
    ASSERT_EQ(expenses().size(), 1);
    EXPECT_DOUBLE_EQ(expenses()[0].value("amount").toDouble(), -500) << "income is stored negative";
    EXPECT_EQ(expenses()[0].value("description"), "Income");
    EXPECT_TRUE(expenses()[0].value("category").isNull());

    CashbookEntryController out(h.scope(), parties());
    out.setDirection(Direction::MoneyOut);
    // Money out offers twelve categories, against three for money in.
    EXPECT_EQ(out.categories().size(), 12);
    out.chooseCategory(QStringLiteral("Tea & Snacks"));
    EXPECT_EQ(out.narration(), "Tea & Snacks");
    out.setAmountText("120");
    EXPECT_EQ(save(out), "saved");
    CashbookController book(h.scope());
    book.load();
    loaded(book);
    ASSERT_EQ(book.entryCount(), 2);
    QVariantMap tea;
    // The tea expense is the only row with a positive amount.
    for (const QVariantMap& e : expenses())
        if (e.value("amount").toDouble() > 0) tea = e;
    EXPECT_DOUBLE_EQ(tea.value("amount").toDouble(), 120);
    EXPECT_EQ(tea.value("category"), "Tea & Snacks");
    EXPECT_EQ(tea.value("description"), "Tea & Snacks");

    // A narration of blanks only counts as none.
    CashbookEntryController plain(h.scope(), parties());
    plain.setDirection(Direction::MoneyOut);
    plain.setNarration("   ");
    plain.setAmountText("15");
    EXPECT_EQ(save(plain), "saved");
    bool found = false;
    for (const QVariantMap& e : expenses())
        found = found || (e.value("description") == "Expense" && e.value("amount") == 15.0);
    EXPECT_TRUE(found) << "a blank narration becomes \"Expense\"";
}

TEST_F(CashbookTest, ChoicesClearEachOther)
{
    CashbookEntryController e(h.scope(), parties());
    // A new dialog starts with money in, Cash and the three income categories.
    EXPECT_EQ(e.direction(), Direction::MoneyIn);
    EXPECT_EQ(e.mode(), "Cash");
    EXPECT_EQ(e.categories(), QStringList({"Scrap Sales", "Interest / Refund", "Other Income"}));
    e.chooseCategory(QStringLiteral("Scrap Sales"));
    e.setDirection(Direction::MoneyOut);
    EXPECT_FALSE(e.category()) << "a new direction clears the category";
    EXPECT_EQ(e.narration(), "Scrap Sales") << "and keeps the narration";
    EXPECT_EQ(e.categories().first(), "Wages & Labor");
    // A name not in the current direction's list is ignored, leaving no category.
    e.chooseCategory(QStringLiteral("Scrap Sales")); // not a category of money out
    EXPECT_FALSE(e.category());

    // Choosing a party clears the category, replaces the narration with the party text ("to" for
    // money out) and opens the balance panel.
    e.chooseCategory(QStringLiteral("Rent"));
    e.chooseParty(QStringLiteral("ravi"));
    EXPECT_FALSE(e.category());
    EXPECT_EQ(e.narration(), "Advance/Payment to Ravi");
    EXPECT_TRUE(e.panel());
    e.setDirection(Direction::MoneyIn);
    // The party is chosen again after the direction changes, and the narration then reads "from".
    e.chooseParty(QStringLiteral("ravi"));
    EXPECT_EQ(e.narration(), "Advance/Payment from Ravi");

    // Choosing a category drops the chosen party, and with it the panel.
    e.chooseCategory(QStringLiteral("Other Income"));
    EXPECT_FALSE(e.partyId());
    EXPECT_FALSE(e.panel()) << "no party, no balance panel";
    // Clearing the category also clears the narration it set.
    e.chooseCategory(std::nullopt);
    EXPECT_EQ(e.narration(), "");
    e.chooseParty(QStringLiteral("ravi"));
    e.chooseParty(std::nullopt);
    EXPECT_FALSE(e.partyId());
    EXPECT_EQ(e.narration(), "");
}

TEST_F(CashbookTest, TheBalancePanelShowsTheEffectOfTheEntry)
{
    CashbookEntryController e(h.scope(), parties());
    e.chooseParty(QStringLiteral("ravi"));
    struct Case {
        Direction direction;
        QString amount;
        QString after;
        Tone tone;
    };
    // Ravi stands at 1000: money in lowers it and money out raises it. Exactly 0 is Positive,
    // below 0 is Negative, anything else is Accent. An amount that is not a number counts as 0.
    const QList<Case> cases = {
        {Direction::MoneyIn, "300", "₹700.00", Tone::Accent},
        {Direction::MoneyOut, "300", "₹1300.00", Tone::Accent},
        {Direction::MoneyIn, "1000", "₹0.00", Tone::Positive},
        {Direction::MoneyIn, "1500", "₹-500.00", Tone::Negative},
        {Direction::MoneyIn, "NaN", "₹1000.00", Tone::Accent},
        {Direction::MoneyIn, "", "₹1000.00", Tone::Accent},
    };
    // One controller for every row; each row sets both direction and amount, so nothing from the
    // row before remains.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.amount.toStdString());
        e.setDirection(k.direction);
        e.setAmountText(k.amount);
        ASSERT_TRUE(e.panel());
        EXPECT_EQ(CashbookEntryController::rupees(e.panel()->current), "₹1000.00");
        EXPECT_EQ(CashbookEntryController::rupees(e.panel()->after), k.after);
        EXPECT_EQ(e.panel()->afterTone, k.tone);
    }
}

TEST_F(CashbookTest, APartyEntryIsAPaymentThatSettlesBillsOldestFirst)
{
    // Two pending sales to ravi, 600 on 1 March and 400 on 2 March, so the older one is settled
    // first.
    h.db().saveTransaction(
        bill("old", TransactionType::sale, "ravi", 600, "2026-03-01T10:00:00.000", "A", 600, PaymentStatus::pending),
        {});
    h.db().saveTransaction(
        bill("new", TransactionType::sale, "ravi", 400, "2026-03-02T10:00:00.000", "B", 400, PaymentStatus::pending),
        {});
    CashbookEntryController e(h.scope(), parties());
    e.chooseParty(QStringLiteral("ravi"));
    e.setMode(QStringLiteral("Bank Transfer"));
    e.setAmountText("700");
    EXPECT_EQ(save(e), "saved");
    const QList<QVariantMap> payments = h.db().queryPaymentsByParty("ravi");
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments[0].value("payment_type"), "in");
    EXPECT_EQ(payments[0].value("payment_mode"), "Bank Transfer");
    EXPECT_DOUBLE_EQ(payments[0].value("amount").toDouble(), 700);
    EXPECT_TRUE(expenses().isEmpty()) << "the narration is not stored anywhere";
    // 700 covers old's 600 and leaves 100 for new: 400 - 100 = 300 pending, so new is partial.
    EXPECT_EQ(h.db().getTransactionById("old")->value("payment_status"), "paid");
    EXPECT_EQ(h.db().getTransactionById("new")->value("payment_status"), "partial");
    EXPECT_DOUBLE_EQ(h.db().getTransactionById("new")->value("pending_amount").toDouble(), 300);
    // Opening 1000, plus 1000 of bills, minus the 700 received: 1300.
    EXPECT_DOUBLE_EQ(stored("ravi"), 1000 + 1000 - 700);

    CashbookController book(h.scope());
    book.load();
    loaded(book);
    const RowCard card = book.card(book.entries()->rowAt(0), h.scope().l10n());
    EXPECT_EQ(card.title, "Ravi");
    EXPECT_EQ(card.subtitle, QStringList{"Bank Transfer • 15 Mar 2026, 10:30 AM"});
}

TEST_F(CashbookTest, AmountsThatAreNotAPositiveNumberSaveNothing)
{
    // Blanks, words, non-finite values, exponent form such as "1e3", zero and negatives are all
    // refused before any write starts.
    for (const QString& amount : {"", "   ", "abc", "NaN", "nan", "Infinity", "-Infinity", "1e3", "0", "0.00", "-5"}) {
        SCOPED_TRACE(amount.toStdString());
        CashbookEntryController e(h.scope(), parties());
        e.setAmountText(amount);
        EXPECT_EQ(save(e), "");
        // A refused amount stays in the field exactly as it was typed.
        EXPECT_EQ(e.amountText(), amount);
    }
    EXPECT_TRUE(expenses().isEmpty());
    EXPECT_TRUE(h.db().queryAllPayments().isEmpty());
}

TEST_F(CashbookTest, APickedDayIsTakenAtMidnightElseTheOpeningTimeStays)
{
    // The dialog opens at 18:42:07 and the clock moves on before the save; the saved entry still
    // carries the time the dialog opened.
    h.clock.at = QDateTime(QDate(2026, 3, 15), QTime(18, 42, 7));
    CashbookEntryController kept(h.scope(), parties());
    h.clock.at = QDateTime(QDate(2026, 3, 15), QTime(19, 0));
    kept.setAmountText("10");
    EXPECT_EQ(save(kept), "saved");
    CashbookEntryController picked(h.scope(), parties());
    picked.pickDay(QDate(2026, 2, 28));
    picked.setAmountText("20");
    EXPECT_EQ(save(picked), "saved");
    QStringList dates;
    for (const QVariantMap& e : expenses())
        dates << e.value("date").toString();
    EXPECT_EQ(dates, QStringList({"2026-03-15T18:42:07.000", "2026-02-28T00:00:00.000"}));
}

TEST_F(CashbookTest, AFailedWriteKeepsEverythingAndSaysWhy)
{
    // A trigger aborts every insert into payments.
    h.db().database().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON payments BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    CashbookEntryController e(h.scope(), parties());
    e.setDirection(Direction::MoneyOut);
    e.chooseParty(QStringLiteral("sup"));
    e.setMode(QStringLiteral("Online/UPI"));
    e.setAmountText("250");
    // Here the reason comes through bare, without an "Error: " before it.
    EXPECT_EQ(save(e), "failed: disk is full");
    // The choices, amount, mode and narration all survive the failure, so the same dialog can be
    // saved again.
    EXPECT_EQ(e.partyId(), QStringLiteral("sup"));
    EXPECT_EQ(e.amountText(), "250");
    EXPECT_EQ(e.mode(), "Online/UPI");
    EXPECT_EQ(e.narration(), "Advance/Payment to Supplier One");
    // The supplier's balance is untouched, so nothing was written.
    EXPECT_DOUBLE_EQ(stored("sup"), 0);
    h.db().database().execute("DROP TRIGGER refuse");
    EXPECT_EQ(save(e), "saved") << "and it can be saved again";
    EXPECT_DOUBLE_EQ(stored("sup"), 250);
}

TEST(CashbookWithoutBusiness, TheStoresMessageIsTheReason)
{
    // The harness stores no business, so no business is active.
    ScreenHarness h(HarnessOptions{ScreenHarness::kTablet, false, "en", /*seedBusiness=*/false});
    CashbookEntryController e(h.scope(), {});
    QString reason;
    QObject::connect(&e, &CashbookEntryController::saveFailed, [&](const QString& r) { reason = r; });
    e.setAmountText("50");
    e.save();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !reason.isEmpty(); }));
    EXPECT_EQ(reason, "No Active Business Found. Please set up your business profile first.");
    // errorBusinessProfileSetup puts "Error: " before the reason and adds a hint after a blank
    // line.
    EXPECT_EQ(h.scope().l10n().errorBusinessProfileSetup(reason),
        "Error: No Active Business Found. Please set up your business profile first.\n\n"
        "Please ensure your business profile is set up correctly.");
}
