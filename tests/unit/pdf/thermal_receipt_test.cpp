// The 58 mm roll receipt read back: one narrow page as tall as its content, the GST switch, the
// optional lines, the bill's currency and fractional quantities.
#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "pdf_probe.h"
#include "services/pdf_service.h"

namespace {

// Builds the 58 mm receipt from a fixture and waits on the result; every test in this file reads
// the receipt back through this call.
QByteArray thermal(const BillFixture& f)
{
    return PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
}

// Drops blank lines and folds each remaining line's runs of blanks to one, so the columns of "2 x
// 95.00    190.00" compare as "2 x 95.00 190.00".
QStringList lines(const QString& text)
{
    QStringList out;
    for (const QString& l : text.split('\n')) {
        if (!l.trimmed().isEmpty()) out << l.simplified();
    }
    return out;
}

} // namespace

TEST(ThermalReceipt, PrintsTheWholeBillOnOneNarrowPage)
{
    BillFixture f;
    PdfProbe doc(thermal(f));
    ASSERT_TRUE(doc.valid());
    EXPECT_EQ(doc.pageCount(), 1);
    // 58 mm is 58 × 72 / 25.4 = 164.41 points; the one-point tolerance allows for rounding of the
    // page size.
    EXPECT_NEAR(doc.pageSize().width(), 164.41, 1.0) << "58 mm";
    // The whole receipt in order, so a line that moves, repeats or disappears fails here. The
    // subtotal is the total less GST plus the discount: 1180 − 180 + 50 = 1050.
    EXPECT_EQ(lines(doc.text()),
              (QStringList{"SHREE TRADERS", "12 Market Road, Pune", "Mob: 9822012345", "GSTIN: 27AAACR4837R1ZP",
                           "Bill: QU/2526/7 05-04-25 10:30", "Cust: Anand Stores", "Mob: 9811122233", "ITEM QTY AMT",
                           "Basmati Rice 5kg", "2 x 95.00 190.00", "Sunflower Oil", "1 x 810.00 810.00",
                           "Subtotal: 1050.00", "Discount: -50.00", "GST: 180.00", "TOTAL: Rs 1180.00",
                           "Pending: 180.00", "Thank You for Shopping!", "Visit Again!"}));
}

TEST(ThermalReceipt, OptionalLinesFollowTheBillAndTheBusiness)
{
    struct Case {
        const char* name;
        std::function<void(BillFixture&)> change;
        QStringList present;
        QStringList absent;
    };
    // Each case changes one thing in a fresh fixture; "present" lines must appear and "absent"
    // ones must not. With no discount the subtotal becomes 1180 − 180 + 0 = 1000.
    const QList<Case> cases{
        {"GST switched off", [](BillFixture& f) { f.profile->isGstEnabled = false; }, {"TOTAL: Rs 1180.00"},
         {"GSTIN:", "GST:"}},
        {"no discount", [](BillFixture& f) { f.bill.discountAmount = 0; }, {"Subtotal: 1000.00"}, {"Discount:"}},
        {"paid in full", [](BillFixture& f) { f.bill.pendingAmount = 0; }, {"TOTAL: Rs 1180.00"}, {"Pending:"}},
        {"no tax", [](BillFixture& f) { f.bill.taxAmount = 0; }, {"GSTIN: 27AAACR4837R1ZP"}, {"GST:"}},
        {"no WhatsApp number", [](BillFixture& f) { f.party.whatsappNumber = QString(); }, {"Cust: Anand Stores"},
         {"Mob: 9811122233"}},
        {"no profile", [](BillFixture& f) { f.profile.reset(); }, {"BUSINESS NAME", "GST: 180.00"},
         {"Mob: 9822012345", "GSTIN:", "12 Market Road"}},
        {"profile without address, phone and GSTIN",
         [](BillFixture& f) { f.profile->address = f.profile->phone = f.profile->gstin = QString(); },
         {"SHREE TRADERS", "GST: 180.00"}, {"Mob: 9822012345", "GSTIN:"}},
    };
    for (const Case& c : cases) {
        BillFixture f;
        c.change(f);
        // Matching against the folded text of the whole page means an absent label is caught on
        // any line, and a phrase is found even where the layout spaced its words apart.
        const QString text = PdfProbe::flat(PdfProbe(thermal(f)).text());
        for (const QString& p : c.present) EXPECT_TRUE(text.contains(p)) << c.name << ": " << qPrintable(p);
        for (const QString& a : c.absent) EXPECT_FALSE(text.contains(a)) << c.name << ": " << qPrintable(a);
    }
}

TEST(ThermalReceipt, ForeignBillNamesItsCurrencyAndDividesEveryAmount)
{
    BillFixture f;
    // Every amount is divided by the rate. The total is 8000 / 80 = 100, GST is 800 / 80 = 10, the
    // discount is 160 / 80 = 2 and the pending amount is 400 / 80 = 5, giving a subtotal of 100 −
    // 10 + 2 = 92.
    f.bill.currencyCode = "USD";
    f.bill.exchangeRate = 80;
    f.bill.totalAmount = 8000;
    f.bill.taxAmount = 800;
    f.bill.discountAmount = 160;
    f.bill.pendingAmount = 400;
    f.lines = {BillFixture::line("i1", 2, 4000, 400)};
    const QStringList text = lines(PdfProbe(thermal(f)).text());
    EXPECT_TRUE(text.contains("TOTAL: $ 100.00")) << qPrintable(text.join('\n'));
    EXPECT_TRUE(text.contains("2 x 45.00 90.00"));
    EXPECT_TRUE(text.contains("Subtotal: 92.00"));
    EXPECT_TRUE(text.contains("Discount: -2.00"));
    EXPECT_TRUE(text.contains("GST: 10.00"));
    EXPECT_TRUE(text.contains("Pending: 5.00"));

    // Only the code changes. USD prints its symbol, while AED prints the code itself.
    f.bill.currencyCode = "AED";
    EXPECT_TRUE(lines(PdfProbe(thermal(f)).text()).contains("TOTAL: AED 100.00"));
}

TEST(ThermalReceipt, QuantitiesPrintAsThemselves)
{
    struct Case {
        double quantity;
        const char* expected;
    };
    // Quantities print without trailing zeros and amounts to two places: 1.125 × 95 = 106.875
    // prints as 106.88, and 10 stays "10", not "10.0".
    const Case cases[] = {
        {1.5, "1.5 x 95.00 142.50"}, {2, "2 x 95.00 190.00"}, {0.25, "0.25 x 95.00 23.75"},
        {1.125, "1.125 x 95.00 106.88"}, {10, "10 x 95.00 950.00"},
    };
    for (const Case& c : cases) {
        BillFixture f;
        f.lines = {BillFixture::line("i1", c.quantity, 100, 5)};
        const QStringList text = lines(PdfProbe(thermal(f)).text());
        EXPECT_TRUE(text.contains(c.expected)) << c.quantity << "\n" << qPrintable(text.join('\n'));
    }
}

TEST(ThermalReceipt, UnknownItemsAndLongBillsStayOnOnePageThatGrows)
{
    BillFixture f;
    f.setLineCount(1);
    // The line names an item id that no fixture item has, so the receipt prints "Unknown" rather
    // than failing.
    f.lines = {BillFixture::line("gone", 1, 10)};
    PdfProbe one(thermal(f));
    EXPECT_TRUE(lines(one.text()).contains("Unknown"));

    // Receipts of 1, 40 and 200 entries. The height one entry adds is measured between 1 and 40
    // entries, then checked against the 200-entry page.
    f.setLineCount(40);
    PdfProbe forty(thermal(f));
    f.setLineCount(200);
    PdfProbe twoHundred(thermal(f));
    EXPECT_EQ(forty.pageCount(), 1);
    EXPECT_EQ(twoHundred.pageCount(), 1);
    EXPECT_NEAR(forty.pageSize().width(), 164.41, 1.0);
    // Every entry adds the same height, so 160 more lines add four times what 40 lines add over one.
    const double perLine = (forty.pageSize().height() - one.pageSize().height()) / 39;
    EXPECT_GT(perLine, 10);
    // Page heights are whole points, so the estimate may be off by a point per 39 lines.
    EXPECT_NEAR(twoHundred.pageSize().height() - forty.pageSize().height(), 160 * perLine, 6.0);
    // The last entry and the greeting are on the page, not cut off.
    const QString text = twoHundred.text();
    EXPECT_TRUE(text.contains("Visit Again!"));
    // The entry count shows that none of the 200 entries was dropped or cut off at the page end.
    EXPECT_EQ(text.count("1 x 10.00"), 200);
    const QRectF greeting = twoHundred.find(0, "Again!");
    // The greeting sits within the last 40 points, so the page ends just after its content instead
    // of leaving a tall blank tail.
    EXPECT_GT(greeting.top(), twoHundred.pageSize().height() - 40);
    EXPECT_LT(greeting.bottom(), twoHundred.pageSize().height());
}

TEST(ThermalReceipt, LongNamesWrapWithinTheRoll)
{
    BillFixture f;
    f.items[0].name = "Premium long grain aged basmati rice, double polished, five kilogram jute bag";
    f.party.name = "Shri Venkateshwara General and Provision Stores";
    f.profile->address = "Shop 4, Laxmi Narayan Complex, Opposite Old Municipal Office, Nashik Road";
    PdfProbe doc(thermal(f));
    // The right margin is 5.67 points (2 mm) in from the roll's edge; every word must end inside
    // it, within half a point.
    const double right = 164.41 - 5.67;
    for (const PdfProbe::Word& w : doc.words(0)) EXPECT_LE(w.box.right(), right + 0.5) << qPrintable(w.text);
    const QString text = PdfProbe::flat(doc.text());
    EXPECT_TRUE(text.contains("Premium long grain")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Provision Stores")) << qPrintable(text);
}

// Each line's amount is the exact product rounded once: 1.5 x 99.99 = 149.985 prints 149.99, and
// the lines add up to the subtotal.
TEST(ThermalReceipt, LineAmountsAreExactProductsAddingUpToTheSubtotal)
{
    BillFixture f;
    // 0.125 × 46.85 = 5.85625 prints as 5.86, and 149.99 + 5.86 = 155.85, the printed subtotal, so
    // the rounded lines add up exactly.
    f.useExactProducts();
    const QStringList printed = lines(PdfProbe(thermal(f)).text());
    for (const char* expected : {"1.5 x 99.99 149.99", "0.125 x 46.85 5.86", "Subtotal: 155.85", "Discount: -15.59", "GST: 25.24"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << qPrintable(printed.join('\n'));
}
