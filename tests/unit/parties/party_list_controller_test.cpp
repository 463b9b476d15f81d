// The parties tab's rules on a real store: balances after a run of bills and payments agree in the
// list, the ledger and the cashbook; the filter by type, name and number with its totals; zero
// balances; the selection; the re-sync of stored balances; and a failed read.
#include "features/parties/controllers/cashbook_entry_controller.h"
#include "features/parties/controllers/party_ledger_controller.h"
#include "features/parties/controllers/party_list_controller.h"
#include "party_fixture.h"

namespace {

// Each test runs on five seeded parties whose balances follow one sign rule, shown by the expected
// values: positive is an amount to get and negative an amount to pay. The totals report
// magnitudes, so Chand's -300 counts as 300 to pay.
class PartyListControllerTest : public PartyFixture {
protected:
    // SetUp writes straight through the store and never through a controller, so every balance a
    // controller shows must come from its own read of these rows.
    void SetUp() override
    {
        DatabaseHelper& db = h.db();
        // The fifth argument is the WhatsApp number and the sixth the mobile number, as the filter
        // cases for "98765" and "98123" show. Chand and Eka have neither.
        db.insertParty(party("asha", "Asha Traders", PartyType::customer, 0, QStringLiteral("9876500001")));
        db.insertParty(
            party("bala", "bala stores", PartyType::customer, 250, std::nullopt, QStringLiteral("9812300002")));
        db.insertParty(party("chand", "Chand & Sons", PartyType::customer, -300));
        db.insertParty(party("dev", "Dev Wholesale", PartyType::supplier, 0, QStringLiteral("9000000003")));
        db.insertParty(party("eka", "Eka Paper Mills", PartyType::supplier, -1000));
        // Asha: sale 1000, payment in 400, sale return 150 -> 450 to get.
        db.saveTransaction(bill("s1", TransactionType::sale, "asha", 1000, "2026-03-01T10:00:00.000", "QU/1", 1000,
                               PaymentStatus::pending),
            {});
        db.insertPayment(payment("p1", "asha", 400, "in", "2026-03-02T10:00:00.000"));
        db.saveTransaction(bill("r1", TransactionType::saleReturn, "asha", 150, "2026-03-03T10:00:00.000", "SR/1"), {});
        // Dev: purchase 500 paid out in full -> 0; a purchase return of 80 -> 80 to get.
        db.saveTransaction(bill("b1", TransactionType::purchase, "dev", 500, "2026-03-01T11:00:00.000", "DW-9", 500,
                               PaymentStatus::pending),
            {});
        db.insertPayment(payment("p2", "dev", 500, "out", "2026-03-04T11:00:00.000"));
        db.saveTransaction(
            bill("b2", TransactionType::purchaseReturn, "dev", 80, "2026-03-05T11:00:00.000", "PR/1"), {});
        // Eka: opening -1000, purchase 2000, payment out 1200 -> 1800 to pay.
        db.saveTransaction(bill("b3", TransactionType::purchase, "eka", 2000, "2026-03-02T12:00:00.000", "EPM-1", 2000,
                               PaymentStatus::pending),
            {});
        db.insertPayment(payment("p3", "eka", 1200, "out", "2026-03-06T12:00:00.000"));
    }
    // Pairs start() with loaded(c), so callers look at the list only after the first read has been
    // awaited. The failed-read test calls start() directly because it checks the error that read
    // leaves behind.
    PartyListController& started()
    {
        c.start();
        loaded(c);
        return c;
    }
    // Names are collected in shown order, so comparing them with an expected list checks the order
    // as well as the members.
    QStringList shownNames()
    {
        QStringList names;
        for (int i = 0; i < c.shownCount(); ++i)
            names << c.partyAt(i).name;
        return names;
    }
    // Reads the source model's rows, which hold every party whatever the type filter; the balances
    // test looks up suppliers while customers are shown. With no source model the loop runs over
    // an empty list and reaches the failure below. The returned 0 then also fails the caller's
    // check for any nonzero balance.
    double balanceInList(const QString& id)
    {
        for (const QVariantMap& row : c.shownParties()->sourceModel()
                ? static_cast<RowListModel*>(c.shownParties()->sourceModel())->rows()
                : QList<QVariantMap>())
            if (row.value("id") == id) return row.value("outstanding_balance").toDouble();
        ADD_FAILURE() << "not listed: " << id.toStdString();
        return 0;
    }

    // The controller is built as a member with the fixture's scope, and the tests read through it
    // only after starting or loading it.
    PartyListController c{h.scope()};
};

} // namespace

// Four readers must agree for every party: the list row, the stored running total, a ledger
// rebuilt from history, and the cashbook entry panel.
TEST_F(PartyListControllerTest, BalancesAgreeInTheListTheLedgerAndTheCashbook)
{
    started();
    // Suppliers are listed too although the list starts on customers, since balanceInList reads
    // the unfiltered rows.
    const QList<std::pair<QString, double>> expected
        = {{"asha", 450}, {"bala", 250}, {"chand", -300}, {"dev", 80}, {"eka", -1800}};
    // The cashbook controller gets a party list read directly from the store through an
    // immediately called lambda, separate from the list controller's copy.
    CashbookEntryController entry(h.scope(), [&] {
        QList<Party> parties;
        for (const QVariantMap& row : h.db().queryAllParties())
            parties << Party::fromMap(row);
        return parties;
    }());
    for (const auto& [id, balance] : expected) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_DOUBLE_EQ(balanceInList(id), balance);
        EXPECT_DOUBLE_EQ(stored(id), balance) << "the stored running total agrees";
        // A fresh ledger is built for each party, loaded and awaited before its balance is
        // compared.
        PartyLedgerController ledger(h.scope(), partyRecord(id));
        ledger.load();
        loaded(ledger);
        EXPECT_DOUBLE_EQ(ledger.balance(), balance);
        // ASSERT ends the test when choosing a party yields no panel, so the panel is never
        // dereferenced while empty.
        entry.chooseParty(id);
        ASSERT_TRUE(entry.panel());
        EXPECT_DOUBLE_EQ(entry.panel()->current, balance);
    }
    // Customers shown: Asha 450 and Bala 250 to get, Chand 300 to pay.
    EXPECT_DOUBLE_EQ(c.toGetTotal(), 700);
    // The 700 above is Asha's 450 plus Bala's 250, and Chand's -300 is reported here as a positive
    // 300.
    EXPECT_DOUBLE_EQ(c.toPayTotal(), 300);
    // Switching the type recomputes the totals at once with no wait: suppliers have Dev's 80 to
    // get and Eka's 1800 to pay.
    c.setType(PartyType::supplier);
    EXPECT_DOUBLE_EQ(c.toGetTotal(), 80);
    EXPECT_DOUBLE_EQ(c.toPayTotal(), 1800);
}

// Each case sets both the type and the search, so no filter carries over from one case to the
// next.
TEST_F(PartyListControllerTest, TheFilterAndItsTotalsFollowTypeNameAndNumbers)
{
    started();
    struct Case {
        PartyType type;
        QString search;
        QStringList names;
        double toPay, toGet;
    };
    // The unfiltered customer order puts "bala stores" after the capitalised names, so it is not a
    // case-insensitive alphabetical order, while the search itself ignores case. The "9" case
    // matches Asha and Bala by number and leaves out Chand, who has none.
    const QList<Case> cases = {
        {PartyType::customer, "", {"Asha Traders", "Chand & Sons", "bala stores"}, 300, 700}, // the store's order
        {PartyType::customer, "BALA", {"bala stores"}, 0, 250}, // name, any case
        {PartyType::customer, "98765", {"Asha Traders"}, 0, 450}, // WhatsApp number
        {PartyType::customer, "98123", {"bala stores"}, 0, 250}, // mobile number
        {PartyType::customer, "9", {"Asha Traders", "bala stores"}, 0, 700}, // a missing number never matches
        {PartyType::customer, "&", {"Chand & Sons"}, 300, 0},
        {PartyType::supplier, "", {"Dev Wholesale", "Eka Paper Mills"}, 1800, 80},
        {PartyType::supplier, "paper", {"Eka Paper Mills"}, 1800, 0},
        {PartyType::supplier, "asha", {}, 0, 0}, // a customer is not a supplier
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((toName(k.type) + " / " + k.search).toStdString());
        c.setType(k.type);
        c.setSearch(k.search);
        EXPECT_EQ(shownNames(), k.names);
        EXPECT_DOUBLE_EQ(c.toPayTotal(), k.toPay);
        EXPECT_DOUBLE_EQ(c.toGetTotal(), k.toGet);
    }
}

// 0.1 + 0.2 is 0.30000000000000004 in doubles, so subtracting 0.3 leaves about 5.55e-17. The card
// must still read ₹0 in the positive tone. The totals are compared with EXPECT_EQ, not a
// tolerance, so this residue must reach neither total.
TEST_F(PartyListControllerTest, ZeroIsToGetInGreenAndAddsToNeitherTotal)
{
    // Bills whose totals leave a residue of adding doubles: 0.1 + 0.2 - 0.3 is not exactly 0.
    h.db().insertParty(party("zed", "Zed", PartyType::customer, 0));
    h.db().saveTransaction(bill("z1", TransactionType::sale, "zed", 0.1, "2026-03-01T10:00:00.000"), {});
    h.db().saveTransaction(bill("z2", TransactionType::sale, "zed", 0.2, "2026-03-01T10:01:00.000"), {});
    h.db().insertPayment(payment("zp", "zed", 0.3, "in", "2026-03-01T10:02:00.000"));
    started();
    c.setSearch("zed");
    ASSERT_EQ(c.shownCount(), 1);
    // Cards are built from a row of the filtered view together with the scope's localisation.
    const RowCard card = c.card(c.shownParties()->rowAt(0), h.scope().l10n());
    EXPECT_EQ(card.trailing, "₹0");
    EXPECT_EQ(card.trailingTone, Tone::Positive);
    EXPECT_EQ(card.caption, "To Get");
    EXPECT_EQ(c.toPayTotal(), 0);
    EXPECT_EQ(c.toGetTotal(), 0);

    // "chand" matches only Chand & Sons, whose balance is -300 and who has no number of either
    // kind. Their card therefore shows the to-pay side and the no-contact subtitle.
    c.setSearch("chand");
    const RowCard owed = c.card(c.shownParties()->rowAt(0), h.scope().l10n());
    EXPECT_EQ(owed.trailing, "₹300");
    EXPECT_EQ(owed.trailingTone, Tone::Negative);
    EXPECT_EQ(owed.caption, "To Pay");
    EXPECT_EQ(owed.subtitle, QStringList{"No contact"});
    EXPECT_EQ(owed.icon, AppIcons::Name::Person);
    EXPECT_EQ(owed.actionTip, "Edit Party");
}

TEST_F(PartyListControllerTest, TheSelectionFollowsTheStoredRecordAndIsClearedByTheTypeSwitch)
{
    started();
    // Asha is first in the store's order.
    const Party asha = c.partyAt(0);
    c.select(asha);
    // A payment saved elsewhere: the list reads again by itself, and the selection is the record now.
    h.db().insertPayment(payment("p9", "asha", 50, "in", "2026-03-09T10:00:00.000"));
    // No load() is called here: storing the payment is enough for the list to read again. The wait
    // polls until the selection holds Asha's new balance of 450 - 50 = 400.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.selected() && c.selected()->outstandingBalance == 400; }));
    loaded(c);
    EXPECT_EQ(c.selected()->id, asha.id);
    EXPECT_DOUBLE_EQ(c.partyAt(0).outstandingBalance, 400);
    // Another party chosen, from a list older than the store, while a read runs: the hand-over
    // gives it its own stored record.
    const Party bala = c.partyAt(2);
    ASSERT_DOUBLE_EQ(bala.outstandingBalance, 250);
    h.db().insertPayment(payment("p10", "bala", 100, "in", "2026-03-09T11:00:00.000"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return c.partyAt(2).outstandingBalance == 150; }));
    loaded(c);
    // load() starts a read, and select() receives the stale copy while that read runs. Once the
    // read ends, the selection must be Bala's stored record at 250 - 100 = 150, not the copy that
    // was passed in.
    c.load();
    ASSERT_TRUE(c.isLoading());
    c.select(bala);
    loaded(c);
    ASSERT_TRUE(c.selected());
    EXPECT_EQ(c.selected()->id, bala.id);
    EXPECT_DOUBLE_EQ(c.selected()->outstandingBalance, 150);
    // Changing the type empties the selection.
    c.setType(PartyType::supplier);
    EXPECT_FALSE(c.selected());
}

TEST_F(PartyListControllerTest, ResyncWritesTheLedgerBalanceBackAndSaysSo)
{
    // Stored running totals that have drifted from the ledger.
    h.db().database().execute("UPDATE parties SET outstanding_balance = 12345 WHERE id IN ('asha', 'eka')");
    started();
    QStringList notices;
    QObject::connect(&c, &ScreenController::notice, [&](const QString& text) { notices << text; });
    // Loading is on straight after the call, and the end of the resync is seen only through the
    // notice signal, which the wait polls for.
    c.resync();
    EXPECT_TRUE(c.isLoading());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(notices, QStringList{"All balances synchronized with ledger history."});
    EXPECT_DOUBLE_EQ(stored("asha"), 450);
    EXPECT_DOUBLE_EQ(stored("eka"), -1800);
}

TEST_F(PartyListControllerTest, AFailedReadOrResyncLeavesLoadingAndSaysWhy)
{
    // 'vendor' is not one of the party types, so reading the list fails and the error names the
    // party_type column.
    h.db().database().execute("UPDATE parties SET party_type = 'vendor' WHERE id = 'dev'");
    c.start();
    loaded(c);
    EXPECT_TRUE(c.error().startsWith("Error: ")) << c.error().toStdString();
    EXPECT_TRUE(c.error().contains("party_type")) << c.error().toStdString();

    // Setting the type back and loading again clears the error to an empty string.
    h.db().database().execute("UPDATE parties SET party_type = 'supplier' WHERE id = 'dev'");
    c.load();
    loaded(c);
    ASSERT_EQ(c.error(), "");
    QStringList failures;
    QObject::connect(&c, &ScreenController::failed, [&](const QString& text) { failures << text; });
    // With the payments table gone, resync fails: the failed signal carries an "Error: " message
    // and loading is turned off again.
    h.db().database().execute("DROP TABLE payments");
    c.resync();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(failures[0].startsWith("Error: ")) << failures[0].toStdString();
}
