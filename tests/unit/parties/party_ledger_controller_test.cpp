// A party's ledger on a real store: the opening row, the rows of bills and payments with their
// titles, signs and colours, the running balance and its direction, the search, a record of the
// same or another party, a search or a record given while a read runs, and a failed read.
#include <QAbstractProxyModel>
#include <QSemaphore>
#include <QTimer>

#include <random>

#include "core/database/store_changes.h"
#include "core/database/store_reader.h"
#include "features/parties/controllers/party_ledger_controller.h"
#include "party_fixture.h"

namespace {

struct Shown {
    QString title, subtitle, figure;
    Tone tone;
};

class PartyLedgerControllerTest : public PartyFixture {
protected:
    QList<Shown> shown(PartyLedgerController& c)
    {
        QList<Shown> out;
        for (int i = 0; i < c.shownEntries()->rowCount(); ++i) {
            const RowCard card = PartyLedgerController::card(c.shownEntries()->rowAt(i));
            out << Shown{card.title, card.subtitle.join("|"), card.trailing, card.trailingTone};
        }
        return out;
    }
    PartyLedgerController* open(const QString& id)
    {
        auto* c = new PartyLedgerController(h.scope(), partyRecord(id));
        owned.emplace_back(c);
        c->load();
        loaded(*c);
        return c;
    }
    // A search is matched off the UI thread: the rows shown follow once the match has come.
    static void searched(PartyLedgerController& c, const QString& text)
    {
        c.setSearch(text);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c.isSearching() && !c.isLoading(); }));
    }
    std::vector<std::unique_ptr<PartyLedgerController>> owned;
};

void expectRows(const QList<Shown>& actual, const QList<std::tuple<QString, QString, QString, Tone>>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].title, std::get<0>(expected[i]));
        EXPECT_EQ(actual[i].subtitle, std::get<1>(expected[i]));
        EXPECT_EQ(actual[i].figure, std::get<2>(expected[i]));
        EXPECT_EQ(actual[i].tone, std::get<3>(expected[i]));
    }
}

} // namespace

TEST_F(PartyLedgerControllerTest, TheRunningBalanceAndItsDirection)
{
    DatabaseHelper& db = h.db();
    db.insertParty(party("none", "Nobody", PartyType::customer, 0));
    db.insertParty(party("owed", "Owed", PartyType::supplier, -300));
    db.insertParty(party("cust", "Customer", PartyType::customer, 0, QStringLiteral("")));
    db.saveTransaction(bill("s1", TransactionType::sale, "cust", 1000, "2025-03-05T14:30:00.000", "QU/1"), {});
    db.insertPayment(payment("p1", "cust", 400, "in", "2025-03-06T09:05:00.000", QStringLiteral("Online/UPI")));
    db.insertParty(party("supp", "Supplier", PartyType::supplier, 0));
    db.saveTransaction(bill("b1", TransactionType::purchase, "supp", 500, "2025-03-05T10:00:00.000", "X-1"), {});
    db.insertPayment(payment("p2", "supp", 500, "out", "2025-03-07T10:00:00.000", QVariant()));

    PartyLedgerController* none = open("none");
    EXPECT_TRUE(shown(*none).isEmpty());
    EXPECT_EQ(none->balanceText(), "0 To Receive");
    EXPECT_FALSE(none->isToPay());
    EXPECT_EQ(none->phoneText(), "");

    PartyLedgerController* owed = open("owed");
    expectRows(shown(*owed), {{"Opening Balance", "Initial set balance", "- ₹300", Tone::Negative}});
    EXPECT_EQ(owed->balanceText(), "300 To Pay");
    EXPECT_TRUE(owed->isToPay());

    PartyLedgerController* cust = open("cust");
    expectRows(shown(*cust),
        {{"Sale Bill (QU/1)", "05 Mar 2025, 02:30 PM", "+ ₹1000", Tone::Positive},
            {"Payment Received", "06 Mar 2025, 09:05 AM • Online/UPI", "- ₹400", Tone::Negative}});
    EXPECT_EQ(cust->balanceText(), "600 To Receive");
    EXPECT_EQ(cust->phoneText(), "Phone: ") << "an empty number still counts as one";

    PartyLedgerController* supp = open("supp");
    expectRows(shown(*supp),
        {{"Purchase Bill (X-1)", "05 Mar 2025, 10:00 AM", "- ₹500", Tone::Negative},
            {"Payment Made", "07 Mar 2025, 10:00 AM • Cash", "+ ₹500", Tone::Positive}});
    EXPECT_EQ(supp->balanceText(), "0 To Receive");
}

TEST_F(PartyLedgerControllerTest, ReturnsAndTheOpeningRowOfAPositiveBalance)
{
    h.db().insertParty(party("mix", "Mix", PartyType::customer, 250));
    // A bill dated before the opening row's 1 January 2000: the opening row still comes first.
    h.db().saveTransaction(bill("old", TransactionType::sale, "mix", 100, "1999-12-31T23:00:00.000", "OLD"), {});
    h.db().saveTransaction(bill("sr", TransactionType::saleReturn, "mix", 40, "2026-01-02T10:00:00.000", "SR/7"), {});
    h.db().saveTransaction(
        bill("pr", TransactionType::purchaseReturn, "mix", 60, "2026-01-03T10:00:00.000", "PR/8"), {});
    PartyLedgerController* c = open("mix");
    expectRows(shown(*c),
        {{"Opening Balance", "Initial set balance", "+ ₹250", Tone::Positive},
            {"Sale Bill (OLD)", "31 Dec 1999, 11:00 PM", "+ ₹100", Tone::Positive},
            {"Sale Return (SR/7)", "02 Jan 2026, 10:00 AM", "- ₹40", Tone::Negative},
            {"Purchase Return (PR/8)", "03 Jan 2026, 10:00 AM", "+ ₹60", Tone::Positive}});
    EXPECT_DOUBLE_EQ(c->balance(), 370);
    EXPECT_DOUBLE_EQ(c->balance(), partyRecord("mix").outstandingBalance) << "the store's SQL balance agrees";
}

TEST_F(PartyLedgerControllerTest, TheBalanceDoesNotDependOnTheOrderOfTheRows)
{
    const QList<QVariantMap> rows = {
        {{"ledger_type", "transaction"}, {"transaction_type", "sale"}, {"total_amount", 1000.0}},
        {{"ledger_type", "transaction"}, {"transaction_type", "purchase"}, {"total_amount", 300.0}},
        {{"ledger_type", "transaction"}, {"transaction_type", "saleReturn"}, {"total_amount", 50.0}},
        {{"ledger_type", "transaction"}, {"transaction_type", "purchaseReturn"}, {"total_amount", 20.0}},
        {{"ledger_type", "transaction"}, {"transaction_type", "estimate"},
            {"total_amount", 7.0}}, // any other bill subtracts
        {{"ledger_type", "payment"}, {"payment_type", "in"}, {"amount", 400.0}},
        {{"ledger_type", "payment"}, {"payment_type", "out"}, {"amount", 90.0}},
        {{"ledger_type", "payment"}, {"payment_type", "refund"}, {"amount", 10.0}}, // any other payment adds
    };
    const double expected = -100 + 1000 - 300 - 50 + 20 - 7 - 400 + 90 + 10;
    QList<QVariantMap> shuffled = rows;
    std::mt19937 random(7);
    for (int i = 0; i < 5; ++i) {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        EXPECT_DOUBLE_EQ(PartyLedgerController::runningBalance(-100, shuffled), expected);
    }
    const RowCard unknown = PartyLedgerController::card(rows[4]);
    EXPECT_EQ(unknown.title, "");
    EXPECT_EQ(unknown.trailing, "₹7");
    EXPECT_EQ(unknown.trailingTone, Tone::Normal);
}

TEST_F(PartyLedgerControllerTest, SearchFiltersTheRowsButNotTheBalance)
{
    h.db().insertParty(party("p", "P", PartyType::customer, -75));
    h.db().saveTransaction(bill("s1", TransactionType::sale, "p", 500, "2026-01-01T10:00:00.000", "QU/2526/11"), {});
    h.db().saveTransaction(bill("s2", TransactionType::sale, "p", 700, "2026-01-02T10:00:00.000", "QU/2526/12"), {});
    h.db().saveTransaction(bill("sr", TransactionType::saleReturn, "p", 40, "2026-01-03T10:00:00.000", "SR/1"), {});
    h.db().saveTransaction(bill("pr", TransactionType::purchaseReturn, "p", 60, "2026-01-04T10:00:00.000", "PR/1"), {});
    h.db().insertPayment(payment("y1", "p", 100, "in", "2026-01-05T10:00:00.000"));
    PartyLedgerController* c = open("p");
    const double balance = c->balance();
    const auto titles = [&] {
        QStringList out;
        for (const Shown& s : shown(*c))
            out << s.title;
        return out;
    };
    struct Case {
        QString search;
        QStringList titles;
    };
    const QList<Case> cases = {
        {"return", {"Sale Return (SR/1)", "Purchase Return (PR/1)"}},
        {"PAY", {"Payment Received"}},
        {"open", {"Opening Balance"}},
        {"2526/1", {"Sale Bill (QU/2526/11)", "Sale Bill (QU/2526/12)"}},
        {"sale", {"Sale Bill (QU/2526/11)", "Sale Bill (QU/2526/12)", "Sale Return (SR/1)"}},
        {"zzz", {}},
        {"",
            {"Opening Balance", "Sale Bill (QU/2526/11)", "Sale Bill (QU/2526/12)", "Sale Return (SR/1)",
                "Purchase Return (PR/1)", "Payment Received"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.search.toStdString());
        searched(*c, k.search);
        EXPECT_EQ(titles(), k.titles);
        EXPECT_DOUBLE_EQ(c->balance(), balance);
    }
}

TEST_F(PartyLedgerControllerTest, TheSamePartyKeepsItsEntriesAnotherIsReadAnew)
{
    h.db().insertParty(party("a", "Amar", PartyType::customer, 100, QStringLiteral("911")));
    h.db().insertParty(party("b", "Bina", PartyType::customer, 0));
    h.db().saveTransaction(bill("s1", TransactionType::sale, "b", 300, "2026-01-01T10:00:00.000"), {});
    QCoreApplication::processEvents(); // the store has told of those saves before the ledger opens
    PartyLedgerController* c = open("a");
    ASSERT_EQ(c->loads(), 1);
    Party renamed = partyRecord("a");
    renamed.name = "Amar & Co";
    renamed.whatsappNumber = QStringLiteral("922");
    renamed.openingBalance = 5000;
    c->setParty(renamed);
    EXPECT_EQ(c->party().name, "Amar & Co");
    EXPECT_EQ(c->phoneText(), "Phone: 922");
    EXPECT_DOUBLE_EQ(c->balance(), 5000) << "the balance follows the new opening balance at once";
    EXPECT_EQ(c->loads(), 2) << "and the entries are laid out again behind the new opening row";
    loaded(*c);
    ASSERT_EQ(c->allEntries()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(c->allEntries()->rowAt(0).value("amount").toDouble(), 5000);
    EXPECT_DOUBLE_EQ(c->balance(), 5000);
    renamed.name = "Amar Traders";
    c->setParty(renamed);
    EXPECT_EQ(c->loads(), 2) << "a new name alone reads nothing";

    c->setParty(partyRecord("b"));
    EXPECT_EQ(c->loads(), 3);
    loaded(*c);
    EXPECT_DOUBLE_EQ(c->balance(), 300);
    EXPECT_EQ(c->allEntries()->rowCount(), 1);
}

TEST_F(PartyLedgerControllerTest, AFailedReadLeavesLoadingAndSaysWhy)
{
    h.db().insertParty(party("a", "Amar", PartyType::customer, 100));
    h.db().saveTransaction(bill("s1", TransactionType::sale, "a", 300, "2026-01-01T10:00:00.000"), {});
    h.db().database().execute("UPDATE transactions SET date = 'someday' WHERE id = 's1'");
    PartyLedgerController* c = open("a");
    EXPECT_TRUE(c->error().startsWith("Error: ")) << c->error().toStdString();
    EXPECT_TRUE(c->error().contains("someday")) << c->error().toStdString();
}

// The reader lays the entries out for the opening balance held when the read is asked and lowers
// what the search looks at; what the user types, or a record of the party given, before the
// entries arrive must still apply to them, row for row.
TEST_F(PartyLedgerControllerTest, ASearchOrAnOpeningBalanceGivenWhileAReadRunsAppliesToTheEntriesItBrings)
{
    struct Case {
        double openingAsked, openingHeld; // when the read is asked, and when its entries arrive
        QString search; // typed while it runs
        QStringList shown; // title and figure
        double balance;
    };
    // The entries read move the balance by 500 - 100 + 300 - 40 = 660.
    const QList<Case> cases = {
        {250, 250, "QU/2", {"Sale Bill (QU/2) + ₹300"}, 910},
        {250, 250, "OPEN", {"Opening Balance + ₹250"}, 910},
        {0, 0, "pay", {"Payment Received - ₹100"}, 660},
        {0, 250, "",
            {"Opening Balance + ₹250", "Sale Bill (QU/1) + ₹500", "Payment Received - ₹100",
                "Sale Bill (QU/2) + ₹300", "Sale Return (SR/2) - ₹40"},
            910},
        {0, -80, "sale", {"Sale Bill (QU/1) + ₹500", "Sale Bill (QU/2) + ₹300", "Sale Return (SR/2) - ₹40"}, 580},
        {250, 0, "sale", {"Sale Bill (QU/1) + ₹500", "Sale Bill (QU/2) + ₹300", "Sale Return (SR/2) - ₹40"}, 660},
        {250, 0, "o", {}, 660},
        {250, -100, "o", {"Opening Balance - ₹100"}, 560},
        {250, -100, "pay", {"Payment Received - ₹100"}, 560},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(i);
        const QString id = QStringLiteral("p%1").arg(i);
        h.db().insertParty(party(id, "P", PartyType::customer, k.openingAsked));
        h.db().saveTransaction(bill(id + "s1", TransactionType::sale, id, 500, "2026-01-01T10:00:00.000", "QU/1"), {});
        h.db().insertPayment(payment(id + "y1", id, 100, "in", "2026-01-02T10:00:00.000"));
        QCoreApplication::processEvents(); // the store has told of those saves before the ledger opens
        PartyLedgerController* c = open(id);
        {
            // Saved untold, so that only the read asked below brings them.
            StoreChanges::Quiet quiet(&h.db().changes());
            h.db().saveTransaction(
                bill(id + "s2", TransactionType::sale, id, 300, "2026-01-03T10:00:00.000", "QU/2"), {});
            h.db().saveTransaction(
                bill(id + "r2", TransactionType::saleReturn, id, 40, "2026-01-04T10:00:00.000", "SR/2"), {});
        }
        const auto shownNow = [&] {
            QStringList out;
            for (const Shown& s : shown(*c))
                out << s.title + " " + s.figure;
            return out;
        };
        // A view reads the rows as soon as they are reset.
        QObject view;
        QStringList atReset;
        QObject::connect(c->shownEntries(), &QAbstractItemModel::modelReset, &view, [&] { atReset = shownNow(); });
        c->load();
        ASSERT_TRUE(c->isLoading());
        c->setSearch(k.search);
        Party held = partyRecord(id);
        held.openingBalance = k.openingHeld;
        c->setParty(held);
        loaded(*c);
        ASSERT_EQ(c->loads(), 2);
        const std::string expected = k.shown.join(" | ").toStdString();
        EXPECT_EQ(shownNow().join(" | ").toStdString(), expected);
        EXPECT_EQ(atReset.join(" | ").toStdString(), expected);
        EXPECT_DOUBLE_EQ(c->balance(), k.balance);
        searched(*c, "");
        EXPECT_EQ(c->shownEntries()->rowCount(), 4 + (k.openingHeld != 0 ? 1 : 0));
    }
}

// The walk-in customer's ledger holds bills and payments interleaved by the tens of thousands: a
// search typed there is matched off the UI thread, and the list shown is then replaced in one go,
// never taken apart a stretch of rows at a time. The reads of the store are held until a timer has
// run on the UI thread: the search must not have been matched before it.
TEST_F(PartyLedgerControllerTest, ASearchIsMatchedOffTheUiThreadAndShownInOneGo)
{
    h.db().insertParty(party("walkin", "Walk-in", PartyType::customer, 0));
    {
        StoreChanges::Quiet quiet(&h.db().changes());
        for (int i = 0; i < 150; ++i) {
            const QString date = QStringLiteral("2026-01-01T10:%1:00.000").arg(i % 60, 2, 10, QChar('0'));
            h.db().saveTransaction(bill(QStringLiteral("s%1").arg(i), TransactionType::sale, "walkin", 100, date,
                                        QStringLiteral("QU/%1").arg(i)), {});
            h.db().insertPayment(payment(QStringLiteral("y%1").arg(i), "walkin", 100, "in", date));
        }
    }
    PartyLedgerController* c = open("walkin");
    ASSERT_EQ(c->shownEntries()->rowCount(), 300);

    struct Case {
        QString search;
        int shown;
    };
    // "qu/1": QU/1, QU/10-19, QU/100-149; "pay": every payment; then every entry again.
    const QList<Case> cases = {{"qu/1", 61}, {"PAY", 150}, {"zzz", 0}, {"", 300}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.search.toStdString());
        QSemaphore gate;
        h.scope().storeReader().read<int>([&gate](DatabaseHelper&) {
            gate.acquire();
            return 0;
        });
        bool ticked = false;
        QTimer::singleShot(0, [&] {
            ticked = true;
            gate.release();
        });
        int removals = 0, replacements = 0;
        bool tickedFirst = true;
        QObject watcher;
        QAbstractItemModel* proxy = c->shownEntries();
        QObject::connect(proxy, &QAbstractItemModel::rowsRemoved, &watcher, [&] { ++removals; });
        QObject::connect(proxy, &QAbstractItemModel::rowsInserted, &watcher, [&] { ++removals; });
        const auto replaced = [&] {
            ++replacements;
            tickedFirst = tickedFirst && ticked;
        };
        QObject::connect(proxy, &QAbstractItemModel::modelReset, &watcher, replaced);
        QObject::connect(proxy, &QAbstractItemModel::layoutChanged, &watcher, replaced);
        c->setSearch(k.search);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return ticked && proxy->rowCount() == k.shown; }))
            << proxy->rowCount() << " shown";
        if (!ticked) gate.release();
        EXPECT_TRUE(tickedFirst) << "the search was matched on the UI thread";
        EXPECT_EQ(removals, 0) << "the rows shown were taken apart a stretch at a time";
        EXPECT_EQ(replacements, 1);
        EXPECT_TRUE(TestEnv::runQueued());
        EXPECT_EQ(proxy->rowCount(), k.shown);
    }
}

// Opened, the walk-in customer's ledger of tens of thousands of entries is handed to the view as
// the very rows to show, made on the store reader with the read (the opening row, and only the
// entries a search typed before matches): a list filtered from all the entries on the UI thread
// walked every entry there whenever the view first asked for its rows. The read is held until a
// timer has run on the UI thread, and the rows shown arrive in one reset after it.
TEST_F(PartyLedgerControllerTest, OpenedTheRowsShownAreMadeOnTheReaderAndHandedOverInOneGo)
{
    h.db().insertParty(party("walkin", "Walk-in", PartyType::customer, 250));
    {
        StoreChanges::Quiet quiet(&h.db().changes());
        for (int i = 0; i < 150; ++i) {
            const QString date = QStringLiteral("2026-01-01T10:%1:00.000").arg(i % 60, 2, 10, QChar('0'));
            h.db().saveTransaction(bill(QStringLiteral("s%1").arg(i), TransactionType::sale, "walkin", 100, date,
                                       QStringLiteral("QU/%1").arg(i)),
                {});
            h.db().insertPayment(payment(QStringLiteral("y%1").arg(i), "walkin", 100, "in", date));
        }
    }
    struct Case {
        QString search;
        int shown;
    };
    // The opening row, then every entry; "qu/1": QU/1, QU/10-19, QU/100-149; "opening": its row alone.
    const QList<Case> cases = {{"", 301}, {"qu/1", 61}, {"OPENING", 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.search.toStdString());
        auto* c = new PartyLedgerController(h.scope(), partyRecord("walkin"));
        owned.emplace_back(c);
        QAbstractItemModel* model = c->shownEntries();
        EXPECT_EQ(qobject_cast<QAbstractProxyModel*>(model), nullptr)
            << "the rows shown are filtered from the ledger's entries on the UI thread";
        c->setSearch(k.search);
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !c->isSearching(); }));
        QSemaphore gate;
        h.scope().storeReader().read<int>([&gate](DatabaseHelper&) {
            gate.acquire();
            return 0;
        });
        bool ticked = false;
        QTimer::singleShot(0, [&] {
            ticked = true;
            gate.release();
        });
        int resets = 0, pieces = 0, atReset = -1;
        bool tickedFirst = true;
        QObject watcher;
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &watcher, [&] { ++pieces; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &watcher, [&] { ++pieces; });
        QObject::connect(model, &QAbstractItemModel::modelReset, &watcher, [&] {
            ++resets;
            atReset = model->rowCount();
            tickedFirst = tickedFirst && ticked;
        });
        c->load();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return ticked && !c->isLoading(); }));
        if (!ticked) gate.release();
        EXPECT_TRUE(tickedFirst) << "the ledger was read on the UI thread";
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(pieces, 0);
        EXPECT_EQ(atReset, k.shown);
        EXPECT_EQ(model->rowCount(), k.shown);
        EXPECT_EQ(c->allEntries()->rowCount(), 301);
        EXPECT_DOUBLE_EQ(c->balance(), 250);
    }
}
