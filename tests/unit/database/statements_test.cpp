// The accounting statements of ReportService on small stores worked out by hand. The fixture's
// items soap (100) and rice (50) sell at 10, so an untouched store holds 1500 of stock.
#include "business_fixture.h"
#include "core/utils/named_amounts.h"
#include "services/report_service.h"

namespace {

// Tests check ReportService's balance sheet, trial balance and profit and loss against hand-worked
// figures, on stores built through the BusinessTest fixture's database helpers. Each test posts
// bills, payments and expenses straight into db and then reads the statements back. trial flattens
// trial-balance rows into newline-joined "name|type|debit|credit" text, so one string comparison
// checks both the values and the row order. debitsLessCredits sums debit minus credit over all
// rows. The service is only created in reports(), after the data is posted.
QString trial(const QList<QVariantMap>& rows)
{
    QStringList out;
    for (const QVariantMap& r : rows)
        out << QStringLiteral("%1|%2|%3|%4")
                   .arg(r.value("name").toString(), r.value("type").toString())
                   .arg(r.value("debit").toDouble())
                   .arg(r.value("credit").toDouble());
    return out.join('\n');
}

// Returns 0 for a balanced set of rows; a positive result means debits exceed credits.
double debitsLessCredits(const QList<QVariantMap>& rows)
{
    double sum = 0;
    for (const QVariantMap& r : rows) sum += r.value("debit").toDouble() - r.value("credit").toDouble();
    return sum;
}

} // namespace

class StatementsTest : public BusinessTest {
protected:
    // Every expense gets the same fixed date, and its description repeats its id.
    void expense(const QString& id, double amount, const QVariant& category)
    {
        db->insertExpense({{"id", id}, {"description", id}, {"amount", amount}, {"category", category},
                           {"date", "2026-03-01T10:00:00.000"}});
    }
    // Builds a new ReportService over the current db on each call and drops the previous one, so a
    // returned reference lasts only until the next call.
    ReportService& reports()
    {
        service = std::make_unique<ReportService>(*db);
        return *service;
    }
    std::unique_ptr<ReportService> service;
};

TEST_F(StatementsTest, AnEmptyBusinessHasZerosAndNoTrialRows)
{
    // Removing the items clears the fixture's 1500 of stock, so every figure should come out as
    // zero.
    db->database().execute("DELETE FROM items");
    const QVariantMap sheet = reports().getBalanceSheet();
    EXPECT_EQ(*NamedAmounts::of(sheet.value("assets")),
              (NamedAmounts{{"Cash in Hand", 0}, {"Stock/Inventory", 0}, {"Accounts Receivable", 0}}));
    EXPECT_EQ(*NamedAmounts::of(sheet.value("liabilities")), (NamedAmounts{{"Accounts Payable", 0}}));
    EXPECT_EQ(*NamedAmounts::of(sheet.value("equity")), (NamedAmounts{{"Owner's Capital", 0}, {"Net Profit/Loss", 0}}));
    EXPECT_DOUBLE_EQ(sheet.value("total_assets").toDouble(), 0);
    EXPECT_DOUBLE_EQ(sheet.value("total_liabilities_equity").toDouble(), 0);
    // With nothing posted, no trial-balance row is produced at all, not even zero rows.
    EXPECT_TRUE(reports().getTrialBalance().isEmpty());
}

TEST_F(StatementsTest, StatementsOfATradingBusiness)
{
    // A customer who owes 700, a supplier owed 1200 and a supplier who owes 80 (an advance).
    addParty("adv", PartyType::supplier);
    // neg gets only the sale return below, so it ends up owed 40 rather than owing.
    addParty("neg", PartyType::customer);
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 1000), {line("sl", "s", "soap", 10, 100)});
    db->insertPayment(payment("in", "cust", 300, "in"));
    db->saveTransaction(bill("p", TransactionType::purchase, "supp", 1500), {line("pl", "p", "rice", 100, 15)});
    db->insertPayment(payment("out", "supp", 300, "out"));
    db->insertPayment(payment("advance", "adv", 80, "out"));
    // A sale return with no lines still moves sales and the party balance by its total.
    db->saveTransaction(bill("r", TransactionType::saleReturn, "neg", 40), {});
    expense("wages", 50, "Wages & Labor");
    expense("rent", 100, "Rent");
    // soap 90 and rice 150 at 10; one item short of stock adds nothing.
    addItem("short", -4);
    // cash 300 - 300 - 80 - 150 = -230; P&L: sales 1000 - 40 = 960, purchases 1500,
    // gross 960 - 1500 - 50 = -590, net -690.
    const QVariantMap sheet = reports().getBalanceSheet();
    const NamedAmounts assets = *NamedAmounts::of(sheet.value("assets"));
    // Receivable 780 is cust's 700 plus the 80 advanced to adv. Cash is negative because payments
    // out exceed the 300 taken in.
    EXPECT_EQ(assets, (NamedAmounts{{"Cash in Hand", -230}, {"Stock/Inventory", 2400}, {"Accounts Receivable", 780}}));
    // Payable 1240 is supp's 1200 plus the 40 owed to neg.
    EXPECT_EQ(*NamedAmounts::of(sheet.value("liabilities")), (NamedAmounts{{"Accounts Payable", 1240}}));
    // A = 780 - 230 + 2400 = 2950; C = (2950 - 1240) - (-690) = 2400.
    EXPECT_EQ(*NamedAmounts::of(sheet.value("equity")), (NamedAmounts{{"Owner's Capital", 2400}, {"Net Profit/Loss", -690}}));
    EXPECT_DOUBLE_EQ(sheet.value("total_assets").toDouble(), 2950);
    EXPECT_DOUBLE_EQ(sheet.value("total_liabilities_equity").toDouble(), 2950);

    const QList<QVariantMap> rows = reports().getTrialBalance();
    // Each party keeps the type of its side (adv is a liability with a debit balance, neg an asset
    // with a credit balance), and the Wages category lands under direct expenses while Rent lands
    // under indirect.
    EXPECT_EQ(trial(rows), QStringLiteral("Cash in Hand|Asset|0|230\n"
                                          "Closing Stock|Asset|2400|0\n"
                                          "adv|Liability|80|0\n"
                                          "cust|Asset|700|0\n"
                                          "neg|Asset|0|40\n"
                                          "supp|Liability|0|1200\n"
                                          "Sales Revenue|Revenue|0|960\n"
                                          "Purchases|Expense|1500|0\n"
                                          "Direct Expenses|Expense|50|0\n"
                                          "Indirect Expenses|Expense|100|0"));
    // Not balanced on purpose: the difference is the owner's capital.
    EXPECT_DOUBLE_EQ(debitsLessCredits(rows), 2400);
    // The statement from the service must match the database's own profit and loss figures
    // exactly.
    EXPECT_EQ(reports().getProfitLossStatement(), db->getProfitLossStats());
}

TEST_F(StatementsTest, ResidueOfSummedPaiseIsZero)
{
    // No items, so stock adds nothing and only the payment residues are left.
    db->database().execute("DELETE FROM items");
    // 0.1 + 0.2 - 0.3 leaves about 5.6e-17 in doubles, on the party and in cash.
    db->saveTransaction(bill("a", TransactionType::sale, "cust", 0.1), {});
    db->saveTransaction(bill("b", TransactionType::sale, "cust", 0.2), {});
    db->insertPayment(payment("in", "cust", 0.3, "in"));
    // Supplier money in totals 0.3 and money out totals 0.6, so the supplier ends 0.3 in debit.
    db->insertPayment(payment("in2", "supp", 0.1, "in"));
    db->insertPayment(payment("in3", "supp", 0.2, "in"));
    db->insertPayment(payment("out", "supp", 0.3, "out"));
    db->insertPayment(payment("out2", "supp", 0.3, "out"));
    // Without a real residue from the doubles, the test would prove nothing about rounding it
    // away.
    ASSERT_NE(db->getCashInHand(), 0.0) << "the fixture must leave a residue";
    ASSERT_NE(computedBalance("cust"), 0.0);

    const QList<QVariantMap> rows = reports().getTrialBalance();
    // No Cash or cust row appears, so their residues are treated as zero.
    EXPECT_EQ(trial(rows), QStringLiteral("supp|Liability|0.3|0\nSales Revenue|Revenue|0|0.3"));
    const QVariantMap sheet = reports().getBalanceSheet();
    // Only the supplier's 0.3 is receivable; the customer's residue counts nowhere.
    EXPECT_NEAR(NamedAmounts::of(sheet.value("assets"))->value("Accounts Receivable", -1), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(NamedAmounts::of(sheet.value("liabilities"))->value("Accounts Payable", -1), 0);
}

TEST_F(StatementsTest, SalesOfZeroOrBelowDropTheRevenueRow)
{
    // Sales of 100 less returns of 150 leave -50, which drops the revenue row, while cust shows
    // the same 50 as a credit.
    db->saveTransaction(bill("s", TransactionType::sale, "cust", 100), {});
    db->saveTransaction(bill("r", TransactionType::saleReturn, "cust", 150), {});
    const QList<QVariantMap> rows = reports().getTrialBalance();
    EXPECT_FALSE(trial(rows).contains("Sales Revenue"));
    EXPECT_TRUE(trial(rows).contains("cust|Asset|0|50"));
}
