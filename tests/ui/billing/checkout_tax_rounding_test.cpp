// Bills whose tax falls on half paise, made in the checkout and printed from the success dialog:
// each of CGST, SGST and IGST is rounded to the paisa once, halves away from zero, and every total
// is the sum of the rounded parts, so the payment dialog, the stored bill, the A4 bill, the thermal
// receipt and the GST summary read the same figures, and every printed figure adds up.
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include "../../unit/pdf/pdf_probe.h"
#include "core/database/database_helper.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

struct Line {
    const char* item; // the item's name: its GST rate is set up below
    const char* quantity;
    const char* rate;
    const char* amount; // quantity x rate, to the paisa, as printed
};

struct Case {
    const char* name;
    const char* party; // "Ravi Traders" in the business's state, "Mumbai Mart" in another
    bool taxInclusive;
    QList<Line> lines;
    const char* discountPercent; // "" for none
    // Hand-worked: the items total, the bill discount, the taxable value, the parts, the tax and
    // the final total.
    const char* gross;
    const char* discount;
    const char* taxable;
    const char* cgst;
    const char* sgst;
    const char* igst;
    const char* tax;
    const char* net;
};

// Paise of a text with two decimals.
qint64 paise(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.at(0).toLongLong() * 100 + (text.startsWith(QLatin1Char('-')) ? -1 : 1) * parts.value(1).toLongLong();
}

qint64 paise(double stored)
{
    return qRound64(stored * 100);
}

// The figure printed after `label` (a regular expression), or "missing".
QString figure(const QString& text, const QString& label)
{
    const QRegularExpressionMatch m = QRegularExpression(label + QStringLiteral(" (-?\\d+\\.\\d\\d)")).match(text);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("missing");
}

class CheckoutTaxRoundingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVariantMap ravi = Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"));
        ravi.insert(QStringLiteral("state"), QStringLiteral("Karnataka"));
        h.db().insertParty(ravi);
        QVariantMap mumbai = Records::party(QStringLiteral("mh"), QStringLiteral("Mumbai Mart"));
        mumbai.insert(QStringLiteral("state"), QStringLiteral("Maharashtra"));
        h.db().insertParty(mumbai);
        h.db().insertItem(Records::item(QStringLiteral("ghee"), QStringLiteral("Ghee"), 100, 1250.50, 5));
        h.db().insertItem(Records::item(QStringLiteral("dates"), QStringLiteral("Dates"), 100, 50.10, 12));
    }

    void addLine(const Line& l)
    {
        h.type(QStringLiteral("itemSearchField"), QLatin1String(l.item));
        auto* found = h.find<QListView>(QStringLiteral("searchResultsList"));
        ASSERT_NE(found, nullptr);
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
        h.settle();
        ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
        h.type(QStringLiteral("quantityField"), QLatin1String(l.quantity));
        h.type(QStringLiteral("rateField"), QLatin1String(l.rate));
        h.click(QStringLiteral("addToCartButton"));
    }
    QString label(const char* name) { return h.find<QLabel>(QLatin1String(name))->text(); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
};

} // namespace

TEST_F(CheckoutTaxRoundingTest, EachTaxPartIsRoundedOnceAndEveryTotalIsTheSumOfTheRoundedParts)
{
    const Line ghee{"Ghee", "0.75", "1250.50", "937.88"}; // 937.875; GST 46.89375
    const Line dates{"Dates", "2.5", "50.10", "125.25"}; // GST 15.03: CGST 7.515
    const QList<Case> cases{
        {"one line within the state", "Ravi Traders", false, {ghee}, "", "937.88", "0.00", "937.88", "23.45", "23.45",
         "0.00", "46.90", "984.78"},
        // 23.446875 + 7.515 = 30.961875: rounded once, not line by line (23.45 + 7.52).
        {"two lines within the state", "Ravi Traders", false, {ghee, dates}, "", "1063.13", "0.00", "1063.13", "30.96",
         "30.96", "0.00", "61.92", "1125.05"},
        {"to another state", "Mumbai Mart", false, {ghee}, "", "937.88", "0.00", "937.88", "0.00", "0.00", "46.89",
         "46.89", "984.77"},
        // 5 % of 937.88 is 46.894: 46.89 off, 890.99 taxable, GST 44.5495.
        {"a bill discount", "Ravi Traders", false, {ghee}, "5", "937.88", "46.89", "890.99", "22.27", "22.27", "0.00",
         "44.54", "935.53"},
        // 10 % of 937.88 is 93.788: 93.79 off (still the 10 % that needs no PIN), GST 42.2045.
        {"a bill discount of ten percent", "Ravi Traders", false, {ghee}, "10", "937.88", "93.79", "844.09", "21.10",
         "21.10", "0.00", "42.20", "886.29"},
        // 937.88 holds 937.88 - 937.88 / 1.05 = 44.6609... of GST: 22.33 each.
        {"prices with tax", "Ravi Traders", true, {ghee}, "", "893.22", "0.00", "893.22", "22.33", "22.33", "0.00",
         "44.66", "937.88"},
    };
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.db().database().execute(
            QStringLiteral("UPDATE business_profile SET is_tax_inclusive = ?"), {c.taxInclusive ? 1 : 0});
        QFuture<QVariant> closed;
        ASSERT_NE(ScreenSteps::openCheckout(h, {}, &closed), nullptr);
        ScreenSteps::choosePartyNamed(h, QLatin1String(c.party));
        for (const Line& l : c.lines) ASSERT_NO_FATAL_FAILURE(addLine(l));

        // The payment dialog.
        h.click(QStringLiteral("confirmBillButton"));
        ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << h.snack().toStdString();
        if (*c.discountPercent) {
            h.click(QStringLiteral("discountPercentButton"));
            h.type(QStringLiteral("discountField"), QLatin1String(c.discountPercent));
        }
        EXPECT_EQ(label("gstLine"), QStringLiteral("Total GST: ₹") + c.tax);
        if (paise(QString(c.cgst)) > 0) {
            EXPECT_EQ(label("gstSplitLine"), QStringLiteral("CGST: ₹%1 | SGST: ₹%2").arg(c.cgst, c.sgst));
        }
        if (paise(QString(c.igst)) > 0) {
            EXPECT_EQ(label("igstLine"), QStringLiteral("IGST: ₹") + c.igst);
        }
        EXPECT_EQ(label("finalTotalLine"), QStringLiteral("FINAL TOTAL: ₹") + c.net);
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr) << h.snack().toStdString();

        // The stored bill: each part to the paisa, the tax their sum, the total taxable + tax.
        const QVariantMap bill
            = h.db().database().query(QStringLiteral("SELECT * FROM transactions ORDER BY rowid")).last();
        for (const auto& [column, expected] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"cgst", c.cgst}, {"sgst", c.sgst}, {"igst", c.igst}, {"tax_amount", c.tax}, {"total_amount", c.net},
                 {"discount_amount", c.discount}}) {
            const double stored = bill.value(QLatin1String(column)).toDouble();
            EXPECT_EQ(paise(stored), paise(QString(expected))) << column;
            EXPECT_NEAR(stored * 100, double(paise(stored)), 1e-6) << column << " is a whole number of paise";
        }

        // The A4 bill and the thermal receipt, as printed from the success dialog.
        h.click(QStringLiteral("thermalPrintButton"));
        h.click(QStringLiteral("a4PrintButton"));
        ASSERT_EQ(h.printing.jobs.size(), saved * 2 + 2);
        const QString a4 = PdfProbe::flat(PdfProbe(h.printing.jobs.last().pdf).text());
        EXPECT_EQ(figure(a4, QStringLiteral("Gross Total")), c.gross) << qPrintable(a4);
        EXPECT_EQ(figure(a4, QStringLiteral("Discount \\(-\\)")), c.discount);
        EXPECT_EQ(figure(a4, QStringLiteral("Taxable Amount")), c.taxable);
        EXPECT_EQ(figure(a4, QStringLiteral("Total Tax")), c.tax);
        EXPECT_EQ(figure(a4, QStringLiteral("NET AMOUNT Rs\\.")), c.net);
        EXPECT_TRUE(a4.contains(QStringLiteral("%1 %2 %3 %4 %5").arg(c.taxable, c.cgst, c.sgst, c.igst, c.tax)))
            << "the GST summary\n" << qPrintable(a4);
        qint64 lines = 0;
        for (const Line& l : c.lines) {
            EXPECT_TRUE(a4.contains(QStringLiteral("%1 %2").arg(QLatin1String(l.rate), QLatin1String(l.amount))))
                << l.item;
            lines += paise(QString(l.amount));
        }
        // Every printed figure adds up.
        const qint64 gross = paise(figure(a4, QStringLiteral("Gross Total")));
        const qint64 taxable = paise(figure(a4, QStringLiteral("Taxable Amount")));
        const qint64 tax = paise(figure(a4, QStringLiteral("Total Tax")));
        EXPECT_EQ(gross - paise(figure(a4, QStringLiteral("Discount \\(-\\)"))), taxable);
        EXPECT_EQ(taxable + tax, paise(figure(a4, QStringLiteral("NET AMOUNT Rs\\."))));
        EXPECT_EQ(paise(QString(c.cgst)) + paise(QString(c.sgst)) + paise(QString(c.igst)), tax);
        if (!c.taxInclusive) {
            EXPECT_EQ(lines, gross) << "the lines add up to the gross total";
        }

        const QString thermal = PdfProbe::flat(PdfProbe(h.printing.jobs.at(h.printing.jobs.size() - 2).pdf).text());
        const qint64 subtotal = paise(figure(thermal, QStringLiteral("Subtotal:")));
        EXPECT_EQ(subtotal, gross) << qPrintable(thermal);
        EXPECT_EQ(figure(thermal, QStringLiteral("GST:")), c.tax);
        EXPECT_EQ(figure(thermal, QStringLiteral("TOTAL: Rs")), c.net);
        const QString off = figure(thermal, QStringLiteral("Discount:")); // printed with its minus
        EXPECT_EQ(subtotal + (off == QStringLiteral("missing") ? 0 : paise(off)) + tax, paise(QString(c.net)));
        if (!c.taxInclusive) {
            qint64 printedLines = 0;
            for (const Line& l : c.lines)
                printedLines += paise(figure(thermal, QStringLiteral("%1 x %2").arg(l.quantity, l.rate)));
            EXPECT_EQ(printedLines, subtotal);
        }

        h.click(QStringLiteral("doneButton"));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return closed.isFinished(); }));
        ++saved;
    }

    // The GST summary adds up the same stored parts: its figures are the sums of those printed.
    qint64 taxable = 0, cgst = 0, sgst = 0, igst = 0, tax = 0;
    for (const Case& c : cases) {
        taxable += paise(QString(c.taxable));
        cgst += paise(QString(c.cgst));
        sgst += paise(QString(c.sgst));
        igst += paise(QString(c.igst));
        tax += paise(QString(c.tax));
    }
    const QVariantMap sales = h.db().getGstSummary().value(QStringLiteral("sales")).toMap();
    EXPECT_EQ(paise(sales.value(QStringLiteral("taxable_value")).toDouble()), taxable);
    EXPECT_EQ(paise(sales.value(QStringLiteral("cgst")).toDouble()), cgst);
    EXPECT_EQ(paise(sales.value(QStringLiteral("sgst")).toDouble()), sgst);
    EXPECT_EQ(paise(sales.value(QStringLiteral("igst")).toDouble()), igst);
    EXPECT_EQ(paise(sales.value(QStringLiteral("total_tax")).toDouble()), tax);
    EXPECT_EQ(cgst + sgst + igst, tax);
}
