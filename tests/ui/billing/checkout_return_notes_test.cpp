// Return notes made against a bill, as a shop owner makes them: in the checkout (with or without a
// discount on the return itself) and with "Process Return" in history.
//   - A discount given on one return stays with it: three fans billed at ₹2,767.89 each come back
//     one at a time, one of them with ₹200 off; the others credit what the bill charged for a fan,
//     whichever of them carries the discount and whichever road the last takes, and all of them
//     the bill's total less the ₹236 that discount took off.
//   - A return takes each item back at the rate it was billed at: the add-to-cart dialog offers
//     no rate to change, and a rate that differs is refused, by the cart and by the store.
//   - What a note stores and prints adds up: its lines are the billed lines and its discount what
//     makes them come to its taxable value, tax and total, on the A4 and the thermal documents.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "../../unit/pdf/pdf_probe.h"
#include "core/database/database_helper.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/reports/screens/debit_note_dialog.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

qint64 paise(double rupees)
{
    return qRound64(rupees * 100);
}

// Paise of a printed figure with two decimals ("-5.00" included).
qint64 paise(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + (text.startsWith(QLatin1Char('-')) ? -1 : 1) * parts.value(1).toLongLong();
}

// The figure printed after `label` (a regular expression), or "missing".
QString figure(const QString& text, const QString& label)
{
    const QRegularExpressionMatch m = QRegularExpression(label + QStringLiteral(" (-?\\d+\\.\\d\\d)")).match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("missing");
}

// A shop in Karnataka with one customer and one supplier in the same state.
class ReturnNotesFixture {
protected:
    ReturnNotesFixture()
    {
        h.db().saveBusinessProfile(Records::business(QStringLiteral("biz-1"), QStringLiteral("Sharma General Store")));
        h.db().insertParty(Records::party("cust", "Ravi Traders", PartyType::customer));
        h.db().insertParty(Records::party("supp", "Gupta Wholesale", PartyType::supplier));
    }

    // A bill "bill" as the checkout saved it, unpaid: `quantity` of `item` at `rate`.
    void bill(bool purchase, const char* item, double quantity, double rate, double discount, double tax, double total)
    {
        TransactionRecord b = Records::bill("bill", purchase ? "supp" : "cust", "B/1", h.clock.now().addDays(-3), total, total,
                                            purchase ? TransactionType::purchase : TransactionType::sale);
        b.discountAmount = discount;
        b.discountValue = discount;
        b.taxAmount = tax;
        b.cgst = std::round(tax * 50) / 100;
        b.sgst = tax - b.cgst;
        h.db().saveTransaction(b.toMap(), {Records::line("bill-a", "bill", item, quantity, rate)});
    }

    CheckoutScreen* openReturn(bool purchase = false)
    {
        h.clock.at = h.clock.at.addSecs(60);
        CheckoutArgs args;
        args.isPurchase = purchase;
        args.transactionId = QStringLiteral("bill");
        args.transactionType = purchase ? TransactionType::purchaseReturn : TransactionType::saleReturn;
        return ScreenSteps::openCheckout(h, args, &closed);
    }

    // The return confirmed under `number`, with `discount` (flat, ₹) given on it when not empty;
    // the success dialog is left open. False, with the snack bar's words, when not saved.
    bool confirm(const QString& number, const QString& discount = {})
    {
        h.type(QStringLiteral("billNumberField"), number);
        h.click(QStringLiteral("confirmBillButton"));
        if (!h.dialog<PaymentDialog>()) return false;
        if (!discount.isEmpty()) h.type(QStringLiteral("discountField"), discount);
        h.click(QStringLiteral("confirmPaymentButton"));
        return h.dialog<BillSavedDialog>() != nullptr;
    }
    bool done()
    {
        h.click(QStringLiteral("doneButton"));
        return TestEnv::waitUntil([&] { return closed.isFinished(); });
    }

    // "Process Return" on the bill in history, confirmed; the snack bar's words.
    QString oneStepReturn(bool purchase = false)
    {
        h.clock.at = h.clock.at.addSecs(60);
        const QString said = ScreenSteps::oneStepReturn(h, QStringLiteral("bill"), purchase ? QStringLiteral("DN-9") : QString());
        h.navigator().pop();
        h.settle();
        return said;
    }

    QVariantMap newestReturn()
    {
        return h.db()
            .database()
            .queryFirst("SELECT * FROM transactions WHERE returned_bill_id = 'bill' ORDER BY date DESC LIMIT 1")
            .value_or(QVariantMap());
    }
    qint64 creditedInAll()
    {
        return paise(h.db().database().scalar("SELECT TOTAL(total_amount) FROM transactions WHERE returned_bill_id = 'bill'").toDouble());
    }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> closed;
};

// --- A discount given on one return ----------------------------------------------------------

struct FansCase {
    const char* name;
    int discounted; // which of the three returns carries ₹200 off (1 to 3)
    bool lastInOneStep; // the last fan comes back by "Process Return" in history
};

// 3 fans at 2,345.67 + 18 %: 7,037.01 + 1,266.66 = 8,303.67, a fan 2,767.89 (422.22 GST). A fan
// back with ₹200 off: 2,145.67 + 386.22 = 2,531.89. The three together: 8,303.67 - 236.00.
const FansCase kFans[] = {
    {"DiscountOnTheFirst", 1, false},  {"DiscountOnTheSecond", 2, false},       {"DiscountOnTheLast", 3, false},
    {"DiscountOnTheFirstRestInOneStep", 1, true}, {"DiscountOnTheSecondRestInOneStep", 2, true},
};

void PrintTo(const FansCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThreeFansTest : public ReturnNotesFixture, public ::testing::TestWithParam<FansCase> {
protected:
    void SetUp() override
    {
        h.db().insertItem(Records::item("fan", "Ceiling Fan", 20, 2345.67, 18));
        bill(false, "fan", 3, 2345.67, 0, 1266.66, 8303.67);
    }
};

} // namespace

TEST_P(ThreeFansTest, ADiscountOnOneReturnIsNotPaidOutByTheNext)
{
    const FansCase& c = GetParam();
    const double before = h.db().getAccuratePartyBalance("cust");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(QStringLiteral("return %1").arg(k).toStdString());
        if (k == 3 && c.lastInOneStep) {
            ASSERT_EQ(oneStepReturn(), "Sale Returns processed successfully!");
        } else {
            CheckoutScreen* screen = openReturn();
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(screen->controller().cart().size(), 1);
            ScreenSteps::setCartQuantity(h, 0, QStringLiteral("1"));
            ASSERT_TRUE(confirm(QStringLiteral("R-%1").arg(k), k == c.discounted ? QStringLiteral("200") : QString()))
                << h.snack().toStdString();
            ASSERT_TRUE(done());
        }
        const QVariantMap made = newestReturn();
        const bool off = k == c.discounted;
        EXPECT_EQ(paise(made.value("total_amount").toDouble()), off ? 253189 : 276789);
        EXPECT_EQ(paise(made.value("tax_amount").toDouble()), off ? 38622 : 42222);
        EXPECT_EQ(paise(made.value("cgst").toDouble()) + paise(made.value("sgst").toDouble()), off ? 38622 : 42222);
    }
    EXPECT_EQ(creditedInAll(), 830367 - 23600) << "the bill's total less the discount given on a return";
    EXPECT_TRUE(h.db().isReturnedInFull("bill"));
    EXPECT_NEAR(h.db().getAccuratePartyBalance("cust") - before, -8067.67, 1e-6);
    EXPECT_NEAR(h.db().getAccuratePartyBalance("cust"), 236, 1e-6) << "the customer still owes what the discount took off";
}

INSTANTIATE_TEST_SUITE_P(Table, ThreeFansTest, ::testing::ValuesIn(kFans),
                         [](const ::testing::TestParamInfo<FansCase>& info) { return std::string(info.param.name); });

// --- The rate a return takes an item back at --------------------------------------------------

namespace {

class TypedRateTest : public ReturnNotesFixture, public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // A lamp billed at 1,000 + 5 % (a supplier's at 45.60 + 5 % for the debit note); its rate
        // today is 1,200 (60).
        if (GetParam()) {
            h.db().insertItem(Records::item("lamp", "Desk Lamp", 20, 60, 5));
            bill(true, "lamp", 4, 45.60, 0, 9.12, 191.52);
        } else {
            h.db().insertItem(Records::item("lamp", "Desk Lamp", 20, 1200, 5));
            bill(false, "lamp", 1, 1000, 0, 50, 1050);
        }
    }
    const char* billedRate() const { return GetParam() ? "45.60" : "1000.00"; }
    const char* typedRate() const { return GetParam() ? "60" : "1200"; }
};

} // namespace

TEST_P(TypedRateTest, AReturnTakesTheItemBackAtItsBilledRateOnly)
{
    const bool purchase = GetParam();
    // The store refuses another rate whatever makes the return (here for ₹1, well within the bill).
    QVariantMap other = Records::line("r2-a", "r2", "lamp", 1, QString::fromLatin1(typedRate()).toDouble());
    TransactionRecord r2 = Records::bill("r2", purchase ? "supp" : "cust", "R-2", h.clock.now(), 1, 0,
                                         purchase ? TransactionType::purchaseReturn : TransactionType::saleReturn);
    QVariantMap header = r2.toMap();
    header.insert("returned_bill_id", "bill");
    QString error;
    try {
        h.db().saveTransaction(header, {other});
    } catch (const AppException& e) {
        error = e.message();
    }
    EXPECT_TRUE(error.contains(QStringLiteral("₹") + QLatin1String(billedRate()))) << error.toStdString();

    CheckoutScreen* screen = openReturn(purchase);
    ASSERT_NE(screen, nullptr);
    screen->controller().removeLine(0);
    h.settle();
    ASSERT_TRUE(screen->controller().cart().isEmpty());

    // The dialog shows the billed rate and offers none to change.
    h.type("itemSearchField", "lam");
    auto* list = h.find<QListView>("searchResultsList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    h.settle();
    ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
    auto* rate = h.find<QLineEdit>("rateFieldInput");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(paise(rate->text().toDouble()), paise(QString::fromLatin1(billedRate())));
    EXPECT_TRUE(rate->isReadOnly());
    EXPECT_TRUE(h.find<QLineEdit>("discountFieldInput")->isReadOnly());
    h.click("cancelButton");

    // A rate typed all the same (any road to the cart) is refused with the billed one.
    const Item lamp = screen->controller().items().first();
    CheckoutController::CartEntry entry;
    entry.quantityText = purchase ? QStringLiteral("4") : QStringLiteral("1");
    entry.rateText = QLatin1String(typedRate());
    const QString refused = screen->controller().addToCart(lamp, entry);
    EXPECT_TRUE(refused.contains(QStringLiteral("₹") + QLatin1String(billedRate()))) << refused.toStdString();
    EXPECT_TRUE(screen->controller().cart().isEmpty());
    entry.rateText = QLatin1String(billedRate());
    EXPECT_EQ(screen->controller().addToCart(lamp, entry), QString());
    ASSERT_EQ(screen->controller().cart().size(), 1);

    // The note's line is the billed line, and it adds up to what the note credits.
    ASSERT_TRUE(confirm(QStringLiteral("R-1"))) << h.snack().toStdString();
    h.click(QStringLiteral("a4PrintButton"));
    ASSERT_EQ(h.printing.jobs.size(), 1);
    const QString a4 = PdfProbe::flat(PdfProbe(h.printing.jobs.last().pdf).text());
    const QVariantMap made = newestReturn();
    EXPECT_EQ(paise(made.value("total_amount").toDouble()), purchase ? 19152 : 105000);
    const QVariantMap line = h.db().database().queryFirst("SELECT * FROM transaction_items WHERE transaction_id = ?",
                                                          {made.value("id")}).value_or(QVariantMap());
    EXPECT_EQ(paise(line.value("rate_applied").toDouble()), paise(QString::fromLatin1(billedRate())));
    EXPECT_EQ(figure(a4, QStringLiteral("NET AMOUNT Rs\\.")), purchase ? "191.52" : "1050.00") << qPrintable(a4);
    EXPECT_EQ(figure(a4, QStringLiteral("Gross Total")), purchase ? "182.40" : "1000.00") << qPrintable(a4);
    EXPECT_TRUE(done());

}

INSTANTIATE_TEST_SUITE_P(SaleAndDebitNote, TypedRateTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "DebitNote" : "SaleReturn"; });

// --- What a note prints adds up ----------------------------------------------------------------

namespace {

struct PrintCase {
    const char* name;
    double quantity, rate, taxRate, discount, tax, total;
    const char* cartTotal; // the untouched cart: what the bill charged before tax
    QList<std::pair<const char*, double>> pieces; // quantity back, credit worked by hand
};

// 10 x 33.33 = 333.30, 7 % off (23.33): 309.97 + 18 % (27.90 + 27.90) = 365.77. 3 back credit
// round(30997 x 3 / 10) + round(5580 x 3 / 10) = 92.99 + 16.74 = 109.73; the other 7 the rest,
// 256.04. 3 x 1,866.67 = 5,600.01 with 0.01 off and no GST: 5,600.00.
const PrintCase kPrints[] = {
    {"TenAtThirtyThreeWithSevenPerCentOff", 10, 33.33, 18, 23.33, 55.80, 365.77, "₹309.97", {{"3", 109.73}, {"7", 256.04}}},
    {"UntouchedBillOfFiftySixHundred", 3, 1866.67, 0, 0.01, 0, 5600, "₹5600.00", {{"3", 5600}}},
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

class PrintedNoteTest : public ReturnNotesFixture, public ::testing::TestWithParam<PrintCase> {
protected:
    void SetUp() override
    {
        const PrintCase& c = GetParam();
        h.db().insertItem(Records::item("soap", "Soap", 50, c.rate, c.taxRate));
        bill(false, "soap", c.quantity, c.rate, c.discount, c.tax, c.total);
    }
};

} // namespace

TEST_P(PrintedNoteTest, TheNotesLinesAddUpToItsPrintedTotals)
{
    const PrintCase& c = GetParam();
    int k = 0;
    for (const auto& [quantity, credit] : c.pieces) {
        SCOPED_TRACE(QStringLiteral("return %1").arg(++k).toStdString());
        CheckoutScreen* screen = openReturn();
        ASSERT_NE(screen, nullptr);
        if (k == 1) {
            EXPECT_EQ(h.find<QLabel>("totalAmountLabel")->text(), QString::fromUtf8(c.cartTotal));
        }
        ScreenSteps::setCartQuantity(h, 0, QLatin1String(quantity));
        ASSERT_TRUE(confirm(QStringLiteral("R-%1").arg(k))) << h.snack().toStdString();
        EXPECT_EQ(paise(newestReturn().value("total_amount").toDouble()), paise(credit));

        h.click(QStringLiteral("thermalPrintButton"));
        h.click(QStringLiteral("a4PrintButton"));
        ASSERT_GE(h.printing.jobs.size(), 2);
        const QString a4 = PdfProbe::flat(PdfProbe(h.printing.jobs.last().pdf).text());
        const QString thermal = PdfProbe::flat(PdfProbe(h.printing.jobs.at(h.printing.jobs.size() - 2).pdf).text());
        const QString rate = QString::number(c.rate, 'f', 2);
        const qint64 line = paise(figure(a4, QLatin1String(quantity) + QStringLiteral(" PCS ") + rate));
        const qint64 gross = paise(figure(a4, QStringLiteral("Gross Total")));
        const qint64 off = paise(figure(a4, QStringLiteral("Discount \\(-\\)")));
        const qint64 taxable = paise(figure(a4, QStringLiteral("Taxable Amount")));
        const qint64 tax = paise(figure(a4, QStringLiteral("Total Tax")));
        const qint64 net = paise(figure(a4, QStringLiteral("NET AMOUNT Rs\\.")));
        EXPECT_EQ(line, gross) << "the note's line at its billed rate is its gross total\n" << qPrintable(a4);
        EXPECT_EQ(gross - off, taxable);
        EXPECT_EQ(taxable + tax, net);
        EXPECT_EQ(net, paise(credit));

        const qint64 printed = paise(figure(thermal, QLatin1String(quantity) + QStringLiteral(" x ") + rate));
        const qint64 subtotal = paise(figure(thermal, QStringLiteral("Subtotal:")));
        const QString discount = figure(thermal, QStringLiteral("Discount:")); // with its minus
        const QString gst = figure(thermal, QStringLiteral("GST:"));
        EXPECT_EQ(printed, subtotal) << qPrintable(thermal);
        EXPECT_EQ(subtotal + (discount == QStringLiteral("missing") ? 0 : paise(discount))
                      + (gst == QStringLiteral("missing") ? 0 : paise(gst)),
                  paise(figure(thermal, QStringLiteral("TOTAL: Rs"))));

        // The lines' kept figures (what the cloud's copy carries) add up to the note as well.
        const QVariantMap made = newestReturn();
        const QVariantMap sums = h.db().database().queryFirst(
            "SELECT SUM(taxable_paise) AS taxable, SUM(tax_paise) AS tax FROM transaction_items WHERE transaction_id = ?",
            {made.value("id")}).value_or(QVariantMap());
        EXPECT_EQ(sums.value("taxable").toLongLong(), taxable);
        EXPECT_EQ(sums.value("tax").toLongLong(), tax);
        ASSERT_TRUE(done());
    }
    EXPECT_EQ(creditedInAll(), paise(c.total));
}

INSTANTIATE_TEST_SUITE_P(Table, PrintedNoteTest, ::testing::ValuesIn(kPrints),
                         [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });
