// The A4 bill document read back as a reader sees it: text, amounts, tax split, words, page size
// and page count for the four kinds of bill, and the cases where fields are missing.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "bill_fixture.h"
#include "core/utils/app_exception.h"
#include "pdf_probe.h"
#include "services/pdf_service.h"

namespace {

// Builds the A4 document from the fixture's parts. As the failing-line test shows, result()
// rethrows the AppException raised while building it.
QByteArray a4(const BillFixture& f)
{
    return PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill).result();
}

} // namespace

TEST(A4Document, SaleWithinTheStatePrintsEveryFieldOnOneA4Page)
{
    BillFixture f;
    PdfProbe doc(a4(f));
    ASSERT_TRUE(doc.valid());
    EXPECT_EQ(doc.pageCount(), 1);
    // 595.28 by 841.89 pt is A4, and the 1 pt tolerance allows for rounding in the reader.
    EXPECT_NEAR(doc.pageSize().width(), 595.28, 1.0);
    EXPECT_NEAR(doc.pageSize().height(), 841.89, 1.0);

    // Every check below is a substring search of the flattened text, so each expected phrase must
    // be printed as one contiguous run.
    const QString text = PdfProbe::flat(doc.text());
    // The gross total of 1050 is the taxable 1000 plus the bill's discount of 50. The tax lines
    // come from the bill's fields: 90 + 90 = 180, and 1000 + 180 = 1180.
    for (const char* expected : {
             "TAX INVOICE", "Original for Recipient", "SHREE TRADERS", "12 Market Road, Pune",
             "GSTIN: 27AAACR4837R1ZP", "Despatch Details:", "Carrier: -", "L.R. No: -", "E-Invoice QR",
             "Invoice No: QU/2526/7", "Date: 05-Apr-2025", "Ack No: -", "Ack Date: -", "IRN: -",
             "E-Way Bill No: -", "E-Way Date: -", "Type of Supply: B2B", "Bill To (Buyer)", "Ship To (Consignee)",
             "ANAND STORES", "4 Station Lane, Nashik", "GSTIN: 27ABCDE1234F1Z5", "State Code: 27",
             "Cases: 0 | Pkgs: 0", "GWT: 0.0 | NWT: 0.0", "Transporter: - | Veh: -",
             // qty 2, rate 100, discount 5 a unit; then qty 1 at 810
             "1 1006 BASMATI RICE 5KG 2 BAG 95.00 190.00", "2 1512 SUNFLOWER OIL 1 LTR 810.00 810.00",
             "Gross Total 1050.00", "Discount (-) 50.00", "Taxable Amount 1000.00", "Total Tax 180.00",
             "Round Off 0.00", "NET AMOUNT Rs. 1180.00", "Amount in Words:",
             "RUPEES ONE THOUSAND ONE HUNDRED AND EIGHTY ONLY /- ONLY",
             "Bank: State Bank | A/c No: 001122334455 | IFSC: SBIN0000123", "Terms & Conditions:",
             "1. Goods once sold will not be taken back.", "2. Interest @ 18% p.a. will be charged after 15 days.",
             "3. Subject to local jurisdiction.", "For SHREE TRADERS", "Authorised Signatory", "UPI SCAN TO PAY",
             "This is a Computer Generated Document"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    }
    // The GST summary: taxable, CGST, SGST, IGST, total tax.
    EXPECT_TRUE(text.contains("Taxable CGST SGST IGST Total Tax")) << qPrintable(text);
    // Within the state the summary row prints the bill's CGST and SGST of 90 each, with IGST 0.
    EXPECT_TRUE(text.contains("1000.00 90.00 90.00 0.00 180.00")) << qPrintable(text);
}

TEST(A4Document, EachKindOfBillHasItsTitleAndTaxSplit)
{
    struct Case {
        TransactionType type;
        const char* title;
        double cgst, sgst, igst;
        const char* summary;
    };
    // The printed split comes from the bill's cgst, sgst and igst fields, not from the states. The
    // party stays in the seller's state, yet the purchases here print the whole 180 as IGST.
    const Case cases[] = {
        {TransactionType::sale, "TAX INVOICE", 90, 90, 0, "1000.00 90.00 90.00 0.00 180.00"},
        {TransactionType::purchase, "TAX INVOICE", 0, 0, 180, "1000.00 0.00 0.00 180.00 180.00"},
        {TransactionType::saleReturn, "CREDIT NOTE", 90, 90, 0, "1000.00 90.00 90.00 0.00 180.00"},
        {TransactionType::purchaseReturn, "DEBIT NOTE", 0, 0, 180, "1000.00 0.00 0.00 180.00 180.00"},
    };
    for (const Case& c : cases) {
        BillFixture f;
        f.bill.transactionType = c.type;
        f.bill.cgst = c.cgst;
        f.bill.sgst = c.sgst;
        f.bill.igst = c.igst;
        PdfProbe doc(a4(f));
        const QString text = PdfProbe::flat(doc.text());
        EXPECT_EQ(doc.pageCount(), 1) << c.title;
        EXPECT_TRUE(text.contains(c.title)) << c.title;
        // Exactly one title appears, because every other title is checked to be absent.
        for (const char* other : {"TAX INVOICE", "CREDIT NOTE", "DEBIT NOTE"}) {
            EXPECT_EQ(text.contains(other), QString(other) == c.title) << c.title << " shows " << other;
        }
        EXPECT_TRUE(text.contains("Original for Recipient")) << c.title;
        EXPECT_TRUE(text.contains("Invoice No: QU/2526/7")) << c.title;
        EXPECT_TRUE(text.contains(c.summary)) << c.title << "\n" << qPrintable(text);
        EXPECT_TRUE(text.contains("NET AMOUNT Rs. 1180.00")) << c.title;
    }
}

TEST(A4Document, AmountsAreDividedByTheExchangeRateAndForeignBillsNameTheirCurrency)
{
    struct Case {
        QString currency;
        double rate;
        double total;
        QStringList expected;
    };
    // Taxable is the total less the tax. In the USD case that is (8000 - 180) / 80 = 97.75, with
    // tax 180 / 80 = 2.25. Gross is (7820 + 50) / 80 = 98.375, printed 98.38, and the discount 50
    // / 80 = 0.625 prints 0.63. Fractions read as paisa in rupees (100.5 gives FIFTY PAISA) but as
    // n/100 in other currencies (9045 / 90 = 100.50 gives AND 50/100).
    const QList<Case> cases{
        // A rate that is not above 0 counts as 1.
        {"INR", 0, 1180, {"NET AMOUNT Rs. 1180.00", "Gross Total 1050.00", "RUPEES ONE THOUSAND ONE HUNDRED AND EIGHTY ONLY /- ONLY"}},
        {"INR", -3, 1180, {"NET AMOUNT Rs. 1180.00"}},
        {"INR", 1, 0, {"NET AMOUNT Rs. 0.00", "ZERO /- ONLY"}},
        {"INR", 1, 100.5, {"RUPEES ONE HUNDRED AND FIFTY PAISA ONLY /- ONLY"}},
        // 8000 at 80 rupees a dollar: every amount divided by 80.
        {"USD", 80, 8000, {"NET AMOUNT $ 100.00", "USD ONE HUNDRED ONLY /- ONLY", "Taxable Amount 97.75",
                           "Total Tax 2.25", "Gross Total 98.38", "Discount (-) 0.63"}},
        {"EUR", 90, 9045, {"NET AMOUNT EUR 100.50", "EUR ONE HUNDRED AND 50/100 ONLY /- ONLY"}},
        {"AED", 22.5, 11.25, {"NET AMOUNT AED 0.50", "AED ZERO AND 50/100 ONLY /- ONLY"}},
    };
    for (const Case& c : cases) {
        BillFixture f;
        f.bill.currencyCode = c.currency;
        f.bill.exchangeRate = c.rate;
        f.bill.totalAmount = c.total;
        const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
        for (const QString& e : c.expected) {
            EXPECT_TRUE(text.contains(e)) << qPrintable(c.currency) << " " << c.rate << ": " << qPrintable(e);
        }
        // A foreign bill must show neither "Rs." nor "RUPEES" anywhere.
        if (c.currency != "INR") {
            EXPECT_FALSE(text.contains("Rs.")) << qPrintable(c.currency);
            EXPECT_FALSE(text.contains("RUPEES")) << qPrintable(c.currency);
        }
    }
}

TEST(A4Document, LineAmountsUseTheDiscountPerUnitAndTheExchangeRate)
{
    BillFixture f;
    f.bill.exchangeRate = 2;
    f.lines = {BillFixture::line("i1", 2, 100, 5), BillFixture::line("i2", 1.5, 40), // no discount key
               BillFixture::line("i3", 3, 10, 0)};
    const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
    EXPECT_TRUE(text.contains("1 1006 BASMATI RICE 5KG 2 BAG 47.50 95.00")) << qPrintable(text);
    EXPECT_TRUE(text.contains("2 1512 SUNFLOWER OIL 1.5 LTR 20.00 30.00")) << qPrintable(text);
    EXPECT_TRUE(text.contains("3 - TEA DUST 3 PCS 5.00 15.00")) << qPrintable(text);
}

TEST(A4Document, MissingProfileItemsAndDespatchDataPrintTheirPlaceholders)
{
    BillFixture f;
    f.profile.reset();
    // An item id missing from the item list prints as UNKNOWN, with "-" for the HSN and PCS for
    // the unit.
    f.lines = {BillFixture::line("gone", 1, 10)};
    f.party.address.reset();
    f.party.gstin.reset();
    const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
    for (const char* expected :
         {"BUSINESS NAME", "LOGO", "GSTIN: -", "For BUSINESS NAME", "Bank: - | A/c No: - | IFSC: -",
          "1. Goods once sold will not be taken back.", "1 - UNKNOWN 1 PCS 10.00 10.00", "Type of Supply: B2B",
          "Cases: 0 | Pkgs: 0", "GWT: 0.0 | NWT: 0.0", "Transporter: - | Veh: -", "Carrier: -", "L.R. No: -"}) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << qPrintable(text);
    }
    // Buyer and consignee both fall back to "-" for the address.
    EXPECT_EQ(text.count("ANAND STORES"), 2);
}

TEST(A4Document, DespatchAndEInvoiceFieldsPrintAsGiven)
{
    BillFixture f;
    f.bill.carrier = QStringLiteral("Blue Dart");
    f.bill.lrNo = QStringLiteral("LR-77");
    f.bill.ackNo = QStringLiteral("112233");
    // Ack and e-way dates print as two-digit day-month-year (06-04-25), unlike the bill date's
    // 05-Apr-2025 form.
    f.bill.ackDate = QDateTime(QDate(2025, 4, 6), QTime(9, 0));
    f.bill.irn = QStringLiteral("a1b2c3d4e5");
    f.bill.ewayBillNo = QStringLiteral("EWB-9");
    f.bill.ewayBillDate = QDateTime(QDate(2025, 12, 31), QTime(23, 0));
    f.bill.supplyType = QStringLiteral("B2C");
    f.bill.cases = 12;
    f.bill.pkgs = 3;
    f.bill.grossWeight = 12.5;
    f.bill.netWeight = 12.0;
    f.bill.transportName = QStringLiteral("VRL");
    f.bill.vehicleNo = QStringLiteral("MH12AB1234");
    // The ship-to name prints upper-cased (ANAND GODOWN), as the party name does.
    f.bill.shipToName = QStringLiteral("Anand Godown");
    f.bill.shipToAddress = QStringLiteral("Plot 9, MIDC");
    f.profile->termsAndConditions = QStringLiteral("Payment within 7 days.");
    const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
    for (const char* expected :
         {"Carrier: Blue Dart", "L.R. No: LR-77", "Ack No: 112233", "Ack Date: 06-04-25", "IRN: a1b2c3d4e5",
          "E-Way Bill No: EWB-9", "E-Way Date: 31-12-25", "Type of Supply: B2C", "Cases: 12 | Pkgs: 3",
          "GWT: 12.5 | NWT: 12.0", "Transporter: VRL | Veh: MH12AB1234", "ANAND GODOWN", "Plot 9, MIDC",
          "Payment within 7 days."}) {
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << qPrintable(text);
    }
    EXPECT_FALSE(text.contains("Goods once sold")) << "stored terms replace the default ones";

    // Empty stored terms differ from no profile. The missing-profile test prints the default first
    // term, while an empty text keeps only the heading.
    f.profile->termsAndConditions = QString(); // an empty stored text prints nothing
    const QString none = PdfProbe::flat(PdfProbe(a4(f)).text());
    EXPECT_TRUE(none.contains("Terms & Conditions:"));
    EXPECT_FALSE(none.contains("Goods once sold"));
}

TEST(A4Document, ConsigneeStateCodeComesFromTheShipToOrThePartyState)
{
    struct Case {
        std::optional<QString> shipTo;
        std::optional<QString> partyState;
        const char* expected;
    };
    // A ship-to value that is already a code prints as given, and a state name turns into its
    // code. An empty ship-to falls back to the party's state just as a missing one does. A name
    // with no code, or no state at all, prints "-".
    const Case cases[] = {
        {QStringLiteral("29"), QStringLiteral("Maharashtra"), "State Code: 29"},
        {QStringLiteral("Karnataka"), QStringLiteral("Maharashtra"), "State Code: 29"},
        {std::nullopt, QStringLiteral("Maharashtra"), "State Code: 27"},
        {QString(), QStringLiteral("Tamil Nadu"), "State Code: 33"},
        {std::nullopt, QStringLiteral("Atlantis"), "State Code: -"},
        {std::nullopt, std::nullopt, "State Code: -"},
    };
    for (const Case& c : cases) {
        BillFixture f;
        f.bill.shipToState = c.shipTo;
        f.party.state = c.partyState;
        const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
        EXPECT_TRUE(text.contains(c.expected)) << c.expected << " for " << qPrintable(c.shipTo.value_or("none"));
        EXPECT_FALSE(text.contains("State Code: 19")) << "no state's code stands in for a missing one";
    }
}

TEST(A4Document, ShortBillsFillTheItemTableToTenRows)
{
    // Below ten lines, empty 15 pt rows make up the difference; from ten lines on, the table
    // grows by one row per line. The summary's position shows which rows stand in the table.
    auto grossTotalTop = [](int lines) {
        BillFixture f;
        f.setLineCount(lines);
        PdfProbe doc(a4(f));
        EXPECT_EQ(doc.pageCount(), 1) << lines;
        return doc.find(0, "Gross").top();
    };
    const double three = grossTotalTop(3);
    const double ten = grossTotalTop(10);
    const double twelve = grossTotalTop(12);
    ASSERT_GT(three, 0);
    // From ten lines on, each extra line moves the summary down one row, so half the shift between
    // ten and twelve lines is the height of a printed item row. Tops grow downward in this
    // reader's coordinates.
    const double itemRow = (twelve - ten) / 2;
    EXPECT_GT(itemRow, 10);
    // Three lines leave seven rows empty at 15 pt each instead of itemRow each, so the summary
    // sits 7 x (itemRow - 15) higher. With 18 pt rows, for example, that is 21 pt above the
    // ten-line position.
    EXPECT_NEAR(three, ten - 7 * (itemRow - 15), 0.5) << "three lines and seven empty rows of 15 pt";
}

TEST(A4Document, LongBillContinuesItsItemTableOnFurtherPages)
{
    BillFixture f;
    f.setLineCount(120);
    PdfProbe doc(a4(f));
    ASSERT_GE(doc.pageCount(), 3);
    QSet<int> seen;
    for (int p = 0; p < doc.pageCount(); ++p) {
        EXPECT_NEAR(doc.pageSize(p).height(), 841.89, 1.0);
        const QString page = PdfProbe::flat(doc.text(p + 1));
        const bool first = p == 0, last = p + 1 == doc.pageCount();
        EXPECT_TRUE(page.contains("TAX INVOICE")) << "page " << p + 1;
        EXPECT_TRUE(page.contains("Sl HSN Item Description Qty Unit Rate Amount")) << "page " << p + 1;
        EXPECT_EQ(page.contains("Invoice No: QU/2526/7"), first) << "page " << p + 1;
        // 120 lines of 10 each give 1200, printed only with the summary on the last page.
        EXPECT_EQ(page.contains("NET AMOUNT Rs. 1200.00"), last) << "page " << p + 1;
        EXPECT_EQ(page.contains("Authorised Signatory"), last) << "page " << p + 1;
        EXPECT_EQ(page.contains("This is a Computer Generated Document"), last) << "page " << p + 1;
        // The pattern captures the serial number of each item row (HSN 1006, 1512 or "-", one unit
        // at 10.00). The set then catches rows printed twice or dropped across page breaks.
        static const QRegularExpression row(R"(^\s*(\d+) (?:1006|1512|-) .*? 1 (?:BAG|LTR|PCS) 10\.00 10\.00)");
        for (const QString& line : page.split('\n')) {
            const auto m = row.match(line);
            if (!m.hasMatch()) continue;
            EXPECT_FALSE(seen.contains(m.captured(1).toInt())) << "row printed twice";
            seen.insert(m.captured(1).toInt());
        }
    }
    EXPECT_EQ(seen.size(), 120) << "every line appears once";
    EXPECT_TRUE(seen.contains(1) && seen.contains(120));
}

TEST(A4Document, TheLastRowNeverLeavesTheSummaryAloneAndAFittingBillStaysOnOnePage)
{
    // Grow the bill a line at a time: while it fits it is one page; the first bill that does not
    // fit has two pages, and its last page still starts with item rows before the summary.
    int firstTwoPage = 0;
    // The search stops at the first line count that needs a second page, or after 40.
    for (int n = 10; n <= 40 && firstTwoPage == 0; ++n) {
        BillFixture f;
        f.setLineCount(n);
        PdfProbe doc(a4(f));
        if (doc.pageCount() > 1) firstTwoPage = n;
    }
    ASSERT_GT(firstTwoPage, 25) << "a bill of the usual length fits one page";
    BillFixture f;
    f.setLineCount(firstTwoPage);
    PdfProbe doc(a4(f));
    EXPECT_EQ(doc.pageCount(), 2);
    const QString last = PdfProbe::flat(doc.text(2));
    // The last serial number, surrounded by spaces, must be on page two, so at least that row
    // moved with the summary.
    EXPECT_TRUE(last.contains(QStringLiteral(" %1 ").arg(firstTwoPage))) << qPrintable(last);
    EXPECT_TRUE(last.contains("NET AMOUNT"));
}

TEST(A4Document, LogoIsDrawnWhenReadableAndCappedInSize)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("logo.png");
    // 3000 x 1500 is far above the 600 cap checked below, so an unscaled image would fail the size
    // check.
    QImage big(3000, 1500, QImage::Format_RGB32);
    big.fill(QColor("#00897b"));
    ASSERT_TRUE(big.save(good));
    const QString broken = dir.filePath("broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with the PNG signature but holds no image data, so it exists yet cannot
        // be decoded.
        f.write("\x89PNG\r\n\x1a\n this is not an image");
    }

    struct Case {
        std::optional<QString> path;
        bool drawn;
    };
    const Case cases[] = {
        {good, true},
        {broken, false},                  // exists but cannot be decoded: no logo, no failure
        {dir.filePath("deleted.png"), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        BillFixture f;
        f.profile->logoPath = c.path;
        QByteArray bytes;
        ASSERT_NO_THROW(bytes = a4(f)) << qPrintable(c.path.value_or("none"));
        PdfProbe doc(bytes);
        const QString text = doc.text();
        EXPECT_EQ(text.contains("LOGO"), !c.drawn) << qPrintable(c.path.value_or("none"));
        // The listing's first two lines are its header, and each further line is one image.
        const QStringList images = doc.images().split('\n', Qt::SkipEmptyParts).mid(2); // after the header
        EXPECT_EQ(images.size(), c.drawn ? 1 : 0) << qPrintable(doc.images());
        if (c.drawn && images.size() == 1) {
            // Columns 3 and 4 of the row are taken as the embedded image's pixel width and height,
            // and both must be at most 600.
            const QStringList cols = images.first().simplified().split(' ');
            EXPECT_LE(cols.value(3).toInt(), 600) << "decoded no wider than the cap: " << qPrintable(images.first());
            EXPECT_LE(cols.value(4).toInt(), 600);
        }
    }
}

TEST(A4Document, ALineWithoutANumericQuantityOrRateFailsTheDocument)
{
    // The four lines lack a quantity, lack a rate, give the quantity as a string, and give a null
    // rate. Each must fail both the A4 and the thermal document.
    const QList<QVariantMap> bad{
        {{"item_id", "i1"}, {"rate_applied", 10.0}},
        {{"item_id", "i1"}, {"quantity", 1.0}},
        {{"item_id", "i1"}, {"quantity", "2"}, {"rate_applied", 10.0}},
        {{"item_id", "i1"}, {"quantity", 1.0}, {"rate_applied", QVariant()}},
    };
    for (const QVariantMap& line : bad) {
        BillFixture f;
        f.lines = {line};
        auto future = PdfService::generateReceipt(f.items, f.profile, f.lines, f.party, f.bill);
        // The future has already finished when it is returned, and the error surfaces only when
        // result() is read.
        EXPECT_TRUE(future.isFinished());
        EXPECT_THROW(future.result(), AppException);
        auto thermal = PdfService::generateThermalReceipt(f.items, f.profile, f.lines, f.party, f.bill);
        EXPECT_THROW(thermal.result(), AppException);
    }
}

TEST(A4Document, EmbedsItsFonts)
{
    BillFixture f;
    const QString fonts = PdfProbe(a4(f)).fonts();
    EXPECT_TRUE(fonts.contains("NimbusSans-Regular")) << qPrintable(fonts);
    EXPECT_TRUE(fonts.contains("NimbusSans-Bold")) << qPrintable(fonts);
    EXPECT_TRUE(fonts.contains("NimbusSans-Italic")) << qPrintable(fonts);
    // Skips the listing's two header lines. Each remaining font row must be marked embedded with "
    // yes ".
    for (const QString& line : fonts.split('\n').mid(2, -1)) {
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << qPrintable(line);
    }
}

TEST(A4Document, LongNamesWrapInsideTheirCells)
{
    BillFixture f;
    f.items[0].name = "Premium long grain aged basmati rice from the foothills, double polished, sortex cleaned, "
                      "export quality, five kilogram jute bag with handle";
    // A word of 70 W's cannot fit the column at any break, so it must be cut.
    f.items[1].name = QString(70, QChar('W')); // one word wider than its column
    f.party.address = QStringLiteral("Shop 4, Ground Floor, Laxmi Narayan Complex, Opposite Old Municipal Office, "
                                     "Near Main Bus Stand, Nashik Road, Nashik 422101, Maharashtra");
    PdfProbe doc(a4(f));
    ASSERT_EQ(doc.pageCount(), 1);
    // The description column starts at 15 + 25 + 45 = 85 pt from the left and is 310.28 pt wide,
    // so it ends at 395.28 pt.
    const double descriptionLeft = 15 + 25 + 45, descriptionRight = descriptionLeft + 310.28;
    int inDescription = 0;
    for (const PdfProbe::Word& w : doc.words(0)) {
        if (w.text.startsWith("WWW") || w.text == "PREMIUM" || w.text == "HANDLE") {
            ++inDescription;
            EXPECT_GE(w.box.left(), descriptionLeft) << qPrintable(w.text);
            EXPECT_LE(w.box.right(), descriptionRight + 0.5) << qPrintable(w.text);
        }
        // 595.28 - 14 = 581.28 pt: no word may pass the page's right edge less 14 pt.
        EXPECT_LE(w.box.right(), 595.28 - 14) << "nothing runs off the page: " << qPrintable(w.text);
    }
    // PREMIUM and HANDLE account for two of the counted words, so at least two more must be pieces
    // of the long W word.
    EXPECT_GE(inDescription, 4) << "the long word is cut into pieces";
    const QString text = PdfProbe::flat(doc.text());
    EXPECT_TRUE(text.contains("PREMIUM LONG GRAIN")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Nashik 422101")) << qPrintable(text);
}

// A bill as the checkout stores it (10 % off 1.5 x 99.99 and 0.125 x 46.85, 18 % GST): every
// printed line amount is the exact product rounded once, so the lines add up to the gross total,
// which less the discount is the taxable amount, which with the tax is the net amount.
TEST(A4Document, PrintedLineAmountsAddUpToThePrintedTotals)
{
    BillFixture f;
    f.useExactProducts();
    const QString text = PdfProbe::flat(PdfProbe(a4(f)).text());
    // Rounding each product first matters. 149.985 and 5.85625 round to 149.99 and 5.86, which sum
    // to 155.85. Summing first gives 155.84125, which would print 155.84 and disagree with the
    // lines. Then 155.85 - 15.59 = 140.26 and 140.26 + 25.24 = 165.50.
    for (const char* expected : {"1 1006 BASMATI RICE 5KG 1.5 BAG 99.99 149.99", "2 1512 SUNFLOWER OIL 0.125 LTR 46.85 5.86",
                                 "Gross Total 155.85", "Discount (-) 15.59", "Taxable Amount 140.26", "Total Tax 25.24",
                                 "NET AMOUNT Rs. 165.50"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << qPrintable(text);
}
