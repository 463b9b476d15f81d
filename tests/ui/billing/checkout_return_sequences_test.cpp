// Returns made in the checkout against a bill, one piece at a time. Each bill is stored as the
// checkout made it (figures worked by hand); an item's GST rate may change after it; each return
// opened against the bill takes back one piece and must credit the hand figure: what the bill
// charged for everything back so far, rounded once, less what the earlier returns credited. The
// credits never run above the bill and add up to its total once everything is back.
#include <QTest>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/checkout_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

struct BillLine {
    const char* item;
    double quantity;
    double rate;
    double taxRate; // the item's GST rate when the bill was made
};
struct Piece {
    const char* item;
    const char* quantity;
    double credit; // worked by hand
    double gst; // the GST in it
};
struct Case {
    const char* name;
    bool inclusive; // the business's prices held the tax when the bill was made (and not today)
    QList<BillLine> lines;
    double discount;
    double tax; // CGST + SGST of the bill, each rounded once
    double total;
    QList<std::pair<const char*, double>> rateAfter;
    QList<Piece> pieces;
};

// 10 x 33.33 = 333.30, 7 % off (23.33), GST 18 % on 309.97 = 27.90 + 27.90: 365.77. After k units
// back the value is round(30997 k / 10) + round(5580 k / 10) paise.
// 0.010 kg at 640/kg, 5 %: 6.40 + 0.32 = 6.72. After k thousandths: round(64 k) + round(3.2 k).
// Soap 10 x 100 at 5 % and a fan 1,000 at 28 %: 2,330; the soap's 1,050 (50 GST) and the fan's
// 1,280 (280 GST) whatever the soap's rate is today.
// Prices holding 18 %: 3 x 100 = 300 holding 45.76; a unit at a time: 100 each, of which 15.25,
// 15.26 and 15.25 GST.
// Rice 3 x 99.99 at 5 % and oil 2 x 150.50 at 12 %: 599.97 + 51.12 GST (rice 15.00, oil 36.12) =
// 652.09; oil 1: 168.56, rice 2: 209.98, oil 1: 168.56, rice 1: 104.99.
const Case kCases[] = {
    {"TenOneUnitReturnsOfADiscountedTaxedLine", false, {{"soap", 10, 33.33, 18}}, 23.33, 55.80, 365.77, {},
     {{"soap", "1", 36.58, 5.58}, {"soap", "1", 36.57, 5.58}, {"soap", "1", 36.58, 5.58}, {"soap", "1", 36.58, 5.58},
      {"soap", "1", 36.58, 5.58}, {"soap", "1", 36.57, 5.58}, {"soap", "1", 36.58, 5.58}, {"soap", "1", 36.58, 5.58},
      {"soap", "1", 36.57, 5.58}, {"soap", "1", 36.58, 5.58}}},
    {"TenThousandthsOfAKilogram", false, {{"rice", 0.010, 640, 5}}, 0, 0.32, 6.72, {},
     {{"rice", "0.001", 0.67, 0.03}, {"rice", "0.001", 0.67, 0.03}, {"rice", "0.001", 0.68, 0.04},
      {"rice", "0.001", 0.67, 0.03}, {"rice", "0.001", 0.67, 0.03}, {"rice", "0.001", 0.67, 0.03},
      {"rice", "0.001", 0.67, 0.03}, {"rice", "0.001", 0.68, 0.04}, {"rice", "0.001", 0.67, 0.03},
      {"rice", "0.001", 0.67, 0.03}}},
    {"RateRaisedAfterTheBill", false, {{"soap", 10, 100, 5}, {"fan", 1, 1000, 28}}, 0, 330, 2330, {{"soap", 28}},
     {{"soap", "10", 1050, 50}, {"fan", "1", 1280, 280}}},
    {"RateLoweredAfterTheBill", false, {{"soap", 10, 100, 5}, {"fan", 1, 1000, 28}}, 0, 330, 2330, {{"soap", 0}},
     {{"fan", "1", 1280, 280}, {"soap", "10", 1050, 50}}},
    {"PricesHoldingTheTax", true, {{"soap", 3, 100, 18}}, 0, 45.76, 300, {{"soap", 12}},
     {{"soap", "1", 100, 15.25}, {"soap", "1", 100, 15.26}, {"soap", "1", 100, 15.25}}},
    {"TwoRatesReturnedCrosswise", false, {{"rice", 3, 99.99, 5}, {"oil", 2, 150.50, 12}}, 0, 51.12, 652.09, {{"oil", 18}},
     {{"oil", "1", 168.56, 18.06}, {"rice", "2", 209.98, 10.00}, {"oil", "1", 168.56, 18.06}, {"rice", "1", 104.99, 5.00}}},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

qint64 paise(double rupees)
{
    return qRound64(rupees * 100);
}

class CheckoutReturnSequencesTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        setInclusive(c.inclusive);
        h.db().insertParty(Records::party("cust", "Ravi Traders", PartyType::customer));
        QList<QVariantMap> lines;
        for (const BillLine& l : c.lines) {
            h.db().insertItem(Records::item(l.item, l.item, 50, l.rate, l.taxRate));
            lines << Records::line(QStringLiteral("bill-%1").arg(l.item), "bill", l.item, l.quantity, l.rate);
        }
        TransactionRecord bill = Records::bill("bill", "cust", "B/1", h.clock.now().addDays(-3), c.total, 0);
        bill.discountAmount = c.discount;
        bill.discountValue = c.discount;
        bill.taxAmount = c.tax;
        bill.cgst = c.tax / 2;
        bill.sgst = c.tax / 2;
        h.db().saveTransaction(bill.toMap(), lines);

        setInclusive(!c.inclusive);
        for (const auto& [item, rate] : c.rateAfter)
            h.db().database().execute("UPDATE items SET tax_rate_percent = ? WHERE id = ?", {rate, QString(item)});
    }

    void setInclusive(bool inclusive)
    {
        QVariantMap profile = Records::business(QStringLiteral("biz-1"), QStringLiteral("Sharma General Store"), "Karnataka");
        profile.insert(QStringLiteral("is_tax_inclusive"), inclusive ? 1 : 0);
        h.db().saveBusinessProfile(profile);
    }

    // The checkout's return against the bill of `quantity` of one item: the other lines are taken
    // out of the cart.
    QVariantMap returnPiece(const Piece& p, int k)
    {
        h.clock.at = h.clock.at.addSecs(60);
        CheckoutArgs args;
        args.transactionId = QStringLiteral("bill");
        args.transactionType = TransactionType::saleReturn;
        QFuture<QVariant> closed;
        CheckoutScreen* screen = ScreenSteps::openCheckout(h, args, &closed);
        if (!screen) return {};
        for (int i = int(screen->controller().cart().size()) - 1; i >= 0; --i)
            if (screen->controller().cart().at(i).item.id != QLatin1String(p.item)) screen->controller().removeLine(i);
        h.settle();
        if (screen->controller().cart().size() != 1) return {};
        ScreenSteps::setCartQuantity(h, 0, QString::fromLatin1(p.quantity));
        const QString number = QStringLiteral("R-%1").arg(k);
        if (!ScreenSteps::confirmBill(h, number, closed)) {
            ADD_FAILURE() << "return " << k << " not saved: " << h.snack().toStdString();
            return {};
        }
        return h.db()
            .database()
            .queryFirst("SELECT * FROM transactions WHERE bill_number = ? AND returned_bill_id = 'bill'", {number})
            .value_or(QVariantMap());
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

} // namespace

TEST_P(CheckoutReturnSequencesTest, EachReturnCreditsItsShareAndAllOfThemTheBill)
{
    const Case& c = GetParam();
    qint64 credited = 0;
    int k = 0;
    for (const Piece& p : c.pieces) {
        SCOPED_TRACE(QStringLiteral("return %1").arg(k + 1).toStdString());
        const QVariantMap made = returnPiece(p, ++k);
        ASSERT_FALSE(made.isEmpty());
        EXPECT_EQ(paise(made.value("total_amount").toDouble()), paise(p.credit));
        EXPECT_EQ(paise(made.value("tax_amount").toDouble()), paise(p.gst));
        EXPECT_EQ(paise(made.value("cgst").toDouble()) + paise(made.value("sgst").toDouble()), paise(p.gst));
        credited += paise(made.value("total_amount").toDouble());
        EXPECT_LE(credited, paise(c.total));
    }
    EXPECT_EQ(credited, paise(c.total));
    EXPECT_TRUE(h.db().isReturnedInFull("bill"));
    EXPECT_NEAR(h.db().getAccuratePartyBalance("cust"), 0, 1e-9) << "the bill's total all credited back";
}

INSTANTIATE_TEST_SUITE_P(Table, CheckoutReturnSequencesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
