// A return made in the checkout against a bill takes back the tax as the bill charged it, after the
// item's GST rate, the business's GST switch, its tax-inclusive setting or the party's state have
// changed since the bill was made. Each bill below is stored as the checkout made it then (figures
// worked by hand); the settings then change; the checkout's return of part of the bill must be
// saved, credit exactly that part's share of what the bill charged, take back its share of the
// bill's GST in the bill's split, and move the party's ledger by what it credited.
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/billing/screens/quantity_dialog.h"
#include "features/billing/widgets/cart_delegate.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

struct Settings {
    bool gst;
    bool inclusive;
    double riceRate; // rice's GST rate, per cent
    const char* partyState; // the business is in Karnataka
};

struct Case {
    const char* name;
    bool purchase;
    bool withOil; // 2 oil at 200 with 18 % GST on the bill besides the 10 rice at 100
    double billDiscount; // flat, on the bill
    Settings then;
    Settings now;
    // The bill as the checkout saved it then.
    double billTotal;
    double billTax;
    bool billIgst;
    // The checkout's return of 4 rice (and 1 oil with the oil).
    double credited;
    double gstBack;
};

constexpr const char* kHome = "Karnataka";
constexpr const char* kAway = "Maharashtra";

// Rice 10 x 100 = 1000. Exclusive at 5 %: 1050, of which 50 GST; returning 4 credits 420, 20 of it
// GST. With 100 off the bill: 900 + 45 = 945; 4 credit 4/10 of it, 378, 18 of it GST. Inclusive at
// 5 %: 1000, holding 23.81 + 23.81 GST; 4 credit 400 holding 4/10 of 47.62, 19.048, rounded once
// to 19.05 (9.53 + 9.52). With GST off: no tax, 1000; 4 credit 400 and take back no GST. At 12 %: 1120, of which
// 120 GST; 4 credit 448, 48 of it GST.
// With oil, exclusive: 1000 + 400 + 50 + 72 = 1522; 4 rice and 1 oil credit 400 + 20 + 200 + 36.
const Case kCases[] = {
    {"RiceRateRoseSince", false, false, 0, {true, false, 5, kHome}, {true, false, 12, kHome}, 1050, 50, false, 420, 20},
    {"RiceRateRoseSinceWithBillDiscount", false, false, 100, {true, false, 5, kHome}, {true, false, 12, kHome}, 945, 45, false,
     378, 18},
    {"PurchaseRiceRateFellSince", true, false, 0, {true, false, 12, kHome}, {true, false, 5, kHome}, 1120, 120, false, 448, 48},
    {"GstOffThenOnToday", false, false, 0, {false, false, 5, kHome}, {true, false, 5, kHome}, 1000, 0, false, 400, 0},
    {"GstOnThenOffToday", false, false, 0, {true, false, 5, kHome}, {false, false, 5, kHome}, 1050, 50, false, 420, 20},
    {"InclusiveThenExclusiveToday", true, false, 0, {true, true, 5, kHome}, {true, false, 5, kHome}, 1000, 47.62, false, 400,
     19.05},
    {"ExclusiveThenInclusiveToday", false, false, 0, {true, false, 5, kHome}, {true, true, 5, kHome}, 1050, 50, false, 420, 20},
    {"TwoRatesExclusiveThenInclusiveToday", false, true, 0, {true, false, 5, kHome}, {true, true, 5, kHome}, 1522, 122, false,
     656, 56},
    {"IgstThenPartyMovedInState", false, false, 0, {true, false, 5, kAway}, {true, false, 5, kHome}, 1050, 50, true, 420, 20},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ReturnsAtBilledTaxTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        party = c.purchase ? QStringLiteral("supp") : QStringLiteral("cust");
        apply(c.then);
        h.db().insertItem(Records::item("rice", "Rice", 50, 100, c.then.riceRate));
        if (c.withOil) h.db().insertItem(Records::item("oil", "Oil", 50, 200, 18));

        TransactionRecord bill = Records::bill("bill", party, "B/1", h.clock.now().addDays(-3), c.billTotal, c.billTotal,
                                               c.purchase ? TransactionType::purchase : TransactionType::sale);
        bill.discountAmount = c.billDiscount;
        bill.discountValue = c.billDiscount;
        bill.taxAmount = c.billTax;
        bill.cgst = c.billIgst ? 0 : c.billTax / 2;
        bill.sgst = c.billIgst ? 0 : c.billTax / 2;
        bill.igst = c.billIgst ? c.billTax : 0;
        QList<QVariantMap> lines{Records::line("bill-a", "bill", "rice", 10, 100)};
        if (c.withOil) lines << Records::line("bill-b", "bill", "oil", 2, 200);
        h.db().saveTransaction(bill.toMap(), lines);
        ledgerBefore = h.db().getAccuratePartyBalance(party);

        apply(c.now);
        QVariantMap rice = h.db().database().queryFirst("SELECT * FROM items WHERE id = 'rice'").value_or(QVariantMap());
        rice.insert(QStringLiteral("tax_rate_percent"), c.now.riceRate);
        h.db().insertItem(rice);
    }

    void apply(const Settings& s)
    {
        QVariantMap profile = Records::business(QStringLiteral("biz-1"), QStringLiteral("Sharma General Store"), kHome);
        profile.insert(QStringLiteral("is_gst_enabled"), s.gst ? 1 : 0);
        profile.insert(QStringLiteral("is_tax_inclusive"), s.inclusive ? 1 : 0);
        h.db().saveBusinessProfile(profile);
        QVariantMap row = Records::party(party, GetParam().purchase ? "Gupta Wholesale" : "Ravi Traders",
                                         GetParam().purchase ? PartyType::supplier : PartyType::customer);
        const std::optional<QVariantMap> stored =
            h.db().database().queryFirst("SELECT * FROM parties WHERE id = ?", {party});
        if (stored) row = *stored;
        row.insert(QStringLiteral("state"), QString::fromLatin1(s.partyState));
        h.db().insertParty(row);
    }

    CheckoutScreen* checkoutReturn()
    {
        h.clock.at = h.clock.at.addSecs(60);
        CheckoutArgs args;
        args.isPurchase = GetParam().purchase;
        args.transactionId = QStringLiteral("bill");
        args.transactionType = GetParam().purchase ? TransactionType::purchaseReturn : TransactionType::saleReturn;
        return ScreenSteps::openCheckout(h, args, &closed);
    }
    void setLineQuantity(int row, const QString& quantity) { ScreenSteps::setCartQuantity(h, row, quantity); }
    bool confirm(const QString& number) { return ScreenSteps::confirmBill(h, number, closed); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
    QString party;
    double ledgerBefore = 0;
};

} // namespace

TEST_P(ReturnsAtBilledTaxTest, CreditsTheBillsShareOfWhatItCharged)
{
    const Case& c = GetParam();
    CheckoutScreen* screen = checkoutReturn();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->controller().cart().size(), c.withOil ? 2 : 1);
    setLineQuantity(0, "4");
    if (c.withOil) setLineQuantity(1, "1");
    ASSERT_TRUE(confirm("R-1")) << h.snack().toStdString();

    const QVariantMap made = h.db()
                                 .database()
                                 .queryFirst("SELECT * FROM transactions WHERE returned_bill_id = 'bill'")
                                 .value_or(QVariantMap());
    EXPECT_NEAR(made.value("total_amount").toDouble(), c.credited, 0.005) << "credited";
    EXPECT_NEAR(made.value("tax_amount").toDouble(), c.gstBack, 0.005) << "GST taken back";
    EXPECT_NEAR(made.value("igst").toDouble(), c.billIgst ? c.gstBack : 0, 0.005) << "IGST";
    // CGST and SGST halve the GST, the odd paisa (if any) to CGST.
    const qint64 cgst = qRound64(made.value("cgst").toDouble() * 100), sgst = qRound64(made.value("sgst").toDouble() * 100);
    EXPECT_EQ(cgst + sgst, c.billIgst ? 0 : qRound64(c.gstBack * 100)) << "CGST + SGST";
    EXPECT_LE(cgst - sgst, 1) << "CGST";
    EXPECT_GE(cgst - sgst, 0) << "SGST";
    // The ledger moves by what was credited: a customer owes less, the shop owes a supplier less.
    const double ledger = h.db().getAccuratePartyBalance(party);
    EXPECT_NEAR(ledger - ledgerBefore, c.purchase ? c.credited : -c.credited, 0.005);
    EXPECT_NEAR(h.db().database().scalar("SELECT outstanding_balance FROM parties WHERE id = ?", {party}).toDouble(), ledger,
                1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, ReturnsAtBilledTaxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
