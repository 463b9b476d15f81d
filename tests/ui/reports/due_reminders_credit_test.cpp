// The due reminders of a party that holds a credit with the shop (an advance, a return worth more
// than its bill had pending), driven through the reminders page and the party's ledger page: the
// reminders ask no more than the ledger says the party owes, the credit counting against its
// oldest bills first, and nobody the shop owes is asked to pay. Bills are written as the checkout
// and the cashbook write them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "core/database/database_helper.h"
#include "core/widgets/navigator.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "features/parties/widgets/party_ledger_view.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

// A reminder as the test sees it: the bill's number and the amount asked; amounts match within
// 0.005, below the smallest currency step, so sums carried as doubles still compare equal.
struct Reminder {
    QString billNumber;
    double asked;
    bool operator==(const Reminder& other) const
    {
        return billNumber == other.billNumber && std::abs(asked - other.asked) < 0.005;
    }
};

// Lets gtest print a reminder in failure messages as its number and amount.
void PrintTo(const Reminder& r, std::ostream* os)
{
    *os << r.billNumber.toStdString() << " " << r.asked;
}

// A fresh harness on a tablet-sized window holding a customer (meera), a supplier (gupta) and one
// item, soap, which the helpers below bill at 100 a piece.
class Shop {
public:
    Shop()
    {
        h.db().insertParty(Records::party("meera", "Meera Textiles"));
        h.db().insertParty(Records::party("gupta", "Gupta Wholesale", PartyType::supplier));
        h.db().insertItem(Records::item("soap", "Soap", 100, 100, 0));
    }
    // Relative to the harness clock, so every case keeps the same spacing between its dates.
    QDateTime daysAgo(int days) { return h.clock.now().addDays(-days); }
    // A bill of `quantity` soap at 100 with `paid` received (or paid out) with it.
    void bill(const QString& id, const QString& party, TransactionType type, int days, double quantity, double paid = 0)
    {
        // Pending is written as total minus paid: 10 soap with 900 paid is a total of 1000 and 100
        // pending. The payment goes "in" for a sale and "out" for anything else, dated with the
        // bill.
        const double total = 100 * quantity;
        const QVariantMap row = Records::bill(id, party, "B/" + id, daysAgo(days), total, total - paid, type).toMap();
        std::optional<QVariantMap> payment;
        if (paid > 0)
            payment = Records::payment("pay-" + id, party, paid, daysAgo(days),
                                       type == TransactionType::sale ? QStringLiteral("in") : QStringLiteral("out"));
        // With nothing paid the payment stays empty and the bill is saved alone.
        h.db().saveTransaction(row, {Records::line(id + "-a", id, "soap", quantity, 100)}, payment);
    }
    // A return of `quantity` soap against the sale, as the checkout writes it.
    void returnAgainst(const QString& saleId, const QString& party, int days, double quantity)
    {
        // The return is a saleReturn worth 100 a piece with nothing pending, numbered CN/<sale id>
        // and tied to the sale through returned_bill_id.
        const QString id = "ret-" + saleId;
        QVariantMap row = Records::bill(id, party, "CN/" + saleId, daysAgo(days), 100 * quantity, 0, TransactionType::saleReturn).toMap();
        row.insert("returned_bill_id", saleId);
        h.db().saveTransaction(row, {Records::line(id + "-a", id, "soap", quantity, 100)});
    }
    // A payment with no bill: "in" is money received from the party, "out" money paid to it.
    void advance(const QString& party, double amount, int days, const QString& type = QStringLiteral("in"))
    {
        h.db().insertPayment(Records::payment("adv-" + party + QString::number(days), party, amount, daysAgo(days), type));
    }

    // Opens the reminders page through the navigator, waits for its controller to finish loading,
    // checks the list shows one row per controller row, reads each row's bill number and pending
    // amount, then pops back so the page can be opened again.
    QList<Reminder> reminders()
    {
        h.show(new QWidget);
        h.navigator().pushNamed(QStringLiteral("DueRemindersScreen"), {});
        auto* screen = qobject_cast<DueRemindersScreen*>(h.top());
        EXPECT_NE(screen, nullptr);
        QList<Reminder> rows;
        // Without a screen there is nothing to read; the expectation above has already recorded
        // the failure.
        if (!screen) return rows;
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
        h.settle();
        EXPECT_EQ(screen->list()->model()->rowCount(), screen->controller().rows().size());
        for (const DueReminder& row : screen->controller().rows()) rows.append({row.billNumber, row.pendingAmount});
        h.navigator().pop();
        h.settle();
        return rows;
    }
    double ledgerOf(const QString& id) { return ScreenSteps::ledgerBalance(h, id); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

struct Case {
    const char* name;
    void (*shop)(Shop&);
    const char* party;
    double ledger; // what the party's ledger shows: it owes (+) or is owed (-)
    QList<Reminder> asked;
};

// Each case seeds the shop, then names the party, its ledger balance and the reminders expected,
// in order.
const Case kCases[] = {
    {"AnAdvanceThenASaleOnCredit",
     [](Shop& t) {
         // Advance 500, then a sale of 6 × 100 = 600 on credit: the ledger shows 600 − 500 = 100
         // owed, and that is all the bill asks.
         t.advance("meera", 500, 20);
         t.bill("s1", "meera", TransactionType::sale, 10, 6);
     },
     "meera", 100, {{"B/s1", 100}}},
    {"AReturnWorthMoreThanItsBillHadPendingThenASaleOnCredit",
     [](Shop& t) {
         // s1 is 1000 with 900 paid, so 100 pending; returning 5 soap credits 500, 400 more than
         // s1 had pending. s2 of 600 then asks 600 − 400 = 200, matching the ledger's 1000 − 900 −
         // 500 + 600.
         t.bill("s1", "meera", TransactionType::sale, 20, 10, 900);
         t.returnAgainst("s1", "meera", 15, 5);
         t.bill("s2", "meera", TransactionType::sale, 10, 6);
     },
     "meera", 200, {{"B/s2", 200}}},
    {"TheCreditCountsAgainstTheOldestOpenBillsFirst",
     [](Shop& t) {
         // Pending 100 on s1, 300 on s2, 500 on s3; the 500 return covers s1 (100) and s2 (300)
         // and takes 100 off s3, leaving B/s3 at 400.
         t.bill("s1", "meera", TransactionType::sale, 20, 10, 900);
         t.bill("s2", "meera", TransactionType::sale, 18, 3);
         t.bill("s3", "meera", TransactionType::sale, 16, 5);
         t.returnAgainst("s1", "meera", 15, 5);
     },
     "meera", 400, {{"B/s3", 400}}},
    {"ACreditAboveEverythingPendingAsksNothing",
     [](Shop& t) {
         // An advance of 2000 against a sale of 600 leaves the shop owing 1400, so no reminder at
         // all.
         t.advance("meera", 2000, 20);
         t.bill("s1", "meera", TransactionType::sale, 10, 6);
     },
     "meera", -1400, {}},
    {"ASupplierPaidInAdvanceIsPaidOnlyTheRest",
     [](Shop& t) {
         // The shop paid the supplier 500 ahead; a purchase of 600 leaves 100 to pay, shown in the
         // ledger as −100 and as one reminder of 100.
         t.advance("gupta", 500, 20, "out");
         t.bill("p1", "gupta", TransactionType::purchase, 10, 6);
     },
     "gupta", -100, {{"B/p1", 100}}},
    {"WithoutACreditEveryPendingBillIsAskedInFull",
     [](Shop& t) {
         // s1 is 300 with 100 paid and s2 is 500 unpaid: 200 and 500, together the ledger's 700.
         t.bill("s1", "meera", TransactionType::sale, 20, 3, 100);
         t.bill("s2", "meera", TransactionType::sale, 10, 5);
     },
     "meera", 700, {{"B/s1", 200}, {"B/s2", 500}}},
};

// Names each parameter by its case name in gtest output.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class DueRemindersCreditTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(DueRemindersCreditTest, AskNoMoreThanTheLedgerSaysIsOwed)
{
    const Case& c = GetParam();
    Shop shop;
    c.shop(shop);
    // The ledger page is checked first, so the reminders are compared against a balance already
    // known to be right.
    EXPECT_NEAR(shop.ledgerOf(c.party), c.ledger, 1e-9);
    const QList<Reminder> asked = shop.reminders();
    EXPECT_EQ(asked, c.asked);
    double sum = 0;
    for (const Reminder& r : asked) sum += r.asked;
    // For the supplier the ledger's minus sign means the shop owes, so it is flipped; max with 0
    // lets a party in credit (−1400) allow a sum of 0 only, and 0.005 is the same allowance as
    // Reminder's comparison.
    EXPECT_LE(sum, std::max(0.0, c.party == QLatin1String("gupta") ? -c.ledger : c.ledger) + 0.005)
        << "never more than the ledger says is owed";
}

// Each instance is named after its case, so case names must stay distinct and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DueRemindersCreditTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

