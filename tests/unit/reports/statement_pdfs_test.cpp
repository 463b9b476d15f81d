// The statement PDFs read back with pdftotext: texts, their order, pages and footers.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/settings/installation_settings.h"
#include "core/utils/app_exception.h"
#include "core/utils/named_amounts.h"
#include "services/pdf_service.h"
#include "../pdf/pdf_probe.h"

namespace {

// The installation's own header lines, as a fresh installation has them.
const InstallationSettings installation;

// A profile with every header field filled; the GSTIN is also where the PAN printed in the header
// comes from.
BusinessProfile shop()
{
    BusinessProfile p;
    p.name = "Shree Traders";
    p.address = "12 Market Road, Pune";
    p.phone = "9822012345";
    p.email = "shree@example.in";
    p.gstin = "27AAACR4837R1ZP";
    return p;
}

// Reads the PDF's text through PdfProbe and puts it in the flat form in which every phrase below
// is written.
QString flatText(const QByteArray& pdf, int page = 0)
{
    return PdfProbe::flat(PdfProbe(pdf).text(page));
}

// True when the phrases stand in the text in this order.
bool inOrder(const QString& text, const QStringList& phrases)
{
    // Each search starts where the previous phrase ended, so two phrases never match the same text
    // and a repeated phrase needs two occurrences; an empty list counts as in order.
    qsizetype at = 0;
    for (const QString& p : phrases) {
        at = text.indexOf(p, at);
        if (at < 0) return false;
        at += p.size();
    }
    return true;
}

} // namespace

TEST(StatementPdfs, LedgerOfThreePagesCarriesItsFooterOnEachAndItsHeaderOnce)
{
    // The opening row of 500 with payment type out prints as a debit.
    QList<QVariantMap> rows{{{"ledger_type", "opening_balance"}, {"date", "Opening"}, {"amount", 500.0}, {"payment_type", "out"}}};
    // 110 bills alternating purchase and sale at 100 each; with the opening and the final payment
    // that is 112 rows, enough to fill three pages.
    for (int i = 0; i < 110; ++i)
        rows << QVariantMap{{"ledger_type", "transaction"}, {"transaction_type", i % 2 ? "sale" : "purchase"}, {"total_amount", 100.0},
                            {"bill_number", QStringLiteral("B/%1").arg(i)}, {"date", "2026-03-01T10:00:00.000"}};
    rows << QVariantMap{{"ledger_type", "payment"}, {"payment_type", "in"}, {"amount", 800.0}, {"payment_mode", QVariant()},
                        {"date", "2026-03-05T10:00:00.000"}};
    const QByteArray pdf = PdfService::generatePartyLedger(shop(), rows, "Asha Stores", installation).result();
    const PdfProbe probe(pdf);
    ASSERT_EQ(probe.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = flatText(pdf, page);
        // The page footer is on every page, the title and closing box only on the first, and the
        // column header row repeats on each.
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 3").arg(page))) << page;
        EXPECT_EQ(text.contains("PARTY LEDGER"), page == 1) << page;
        EXPECT_EQ(text.contains("Closing Balance"), page == 1) << page;
        EXPECT_TRUE(text.contains("Date Type Ref/Bill Debit Credit Balance")) << "header row on page " << page;
    }
    const QString first = flatText(pdf, 1);
    // The expected PAN is the ten characters after the first two of the GSTIN.
    EXPECT_TRUE(inOrder(first, {"PARTY LEDGER", "SHREE TRADERS", "GSTIN : 27AAACR4837R1ZP", "PAN : AAACR4837R",
                                "Party: ASHA STORES", "Closing Balance: 300.00 To Pay",
                                "- OPENING_BALANCE - 500.00 - 500.00 Dr", "01-03-26 PURCHASE B/0 - 100.00 400.00 Dr",
                                "01-03-26 SALE B/1 100.00 - 500.00 Dr"}))
        << first.toStdString();
    // 500 + 55 x 100 - 55 x 100 - 800 = -300: the last row and the closing box say Cr / To Pay.
    EXPECT_TRUE(flatText(pdf, 3).contains("05-03-26 PAYMENT - - 800.00 300.00 Cr"));

    // A single bill row whose date does not read makes the whole generation throw once the result
    // is taken.
    QList<QVariantMap> broken = rows.mid(1, 1);
    broken.first().insert("date", "yesterday");
    EXPECT_THROW(PdfService::generatePartyLedger(shop(), broken, "Asha", installation).result(), AppException);
}

TEST(StatementPdfs, HeaderWithoutAProfileAndWithALogoThatDoesNotDecode)
{
    // With no profile each header field falls back to its placeholder, and an empty trial balance
    // totals zero on both sides.
    const QByteArray plain = PdfService::generateTrialBalance(std::nullopt, {}, installation).result();
    EXPECT_TRUE(inOrder(flatText(plain), {"TRIAL BALANCE", "BUSINESS NAME", "Address Not Set", "Mobile : - | Phone:",
                                          "Email : - | Website:", "GSTIN : - PAN : -",
                                          "Account Name Type Debit (Rs) Credit (Rs)", "TOTAL: Rs 0.00 / Rs 0.00"}))
        << flatText(plain).toStdString();
    EXPECT_TRUE(flatText(plain).contains("QUILLORA")) << "the placeholder logo";

    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.png");
    QFile f(logo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Contents that do not decode as an image, under a file name that says PNG.
    f.write("\x89PNG\r\n\x1a\n this is no image");
    f.close();
    BusinessProfile p = shop();
    p.logoPath = logo;
    // Six characters are too few to give a PAN, so the PAN prints as a dash while the GSTIN prints
    // as given.
    p.gstin = "27AAAC";
    const QString text = flatText(PdfService::generateTrialBalance(p, {}, installation).result());
    EXPECT_TRUE(text.contains("QUILLORA"));
    EXPECT_TRUE(text.contains("GSTIN : 27AAAC PAN : -"));
}

TEST(StatementPdfs, TheHeaderCarriesTheInstallationsOwnLines)
{
    // A settings object of its own, apart from the fresh one the other tests share.
    InstallationSettings own;
    own.reportTagline = "Grain Merchants Since 1972";
    own.reportPhone = "020-2445-1100";
    own.reportWebsite = "shree.example.in";
    const QString text = flatText(PdfService::generateTrialBalance(shop(), {}, own).result());
    EXPECT_TRUE(inOrder(text, {"SHREE TRADERS", "Grain Merchants Since 1972", "12 Market Road, Pune",
                               "Phone: 020-2445-1100", "Website: shree.example.in"}))
        << text.toStdString();
    EXPECT_FALSE(text.contains(installation.reportTagline)) << "only the settings given are read";
}

TEST(StatementPdfs, BalanceSheetAndTrialBalance)
{
    // Assets come to 2950 (-230 + 2400 + 780) and liabilities with equity to 2950 too (1240 + 2400
    // - 690); the totals themselves are passed as given.
    const QVariantMap sheet = {
        {"assets", NamedAmounts{{"Cash in Hand", -230}, {"Stock/Inventory", 2400}, {"Accounts Receivable", 780}}.toVariant()},
        {"liabilities", NamedAmounts{{"Accounts Payable", 1240}}.toVariant()},
        {"equity", NamedAmounts{{"Owner's Capital", 2400}, {"Net Profit/Loss", -690}}.toVariant()},
        {"total_assets", 2950.0},
        {"total_liabilities_equity", 2950.0}};
    const QString text = flatText(PdfService::generateBalanceSheet(shop(), sheet, installation).result());
    // Capital and liabilities fill the left columns and assets the right, row by row, so a line
    // holds one entry from each side until the shorter side runs out.
    EXPECT_TRUE(inOrder(text, {"BALANCE SHEET", "Liabilities Amount Assets Amount", "CAPITAL: ASSETS:",
                               "Owner's Capital 2400.00 Cash in Hand -230.00", "Net Profit/Loss -690.00 Stock/Inventory 2400.00",
                               "Accounts Receivable 780.00", "LIABILITIES:", "Accounts Payable 1240.00",
                               "TOTAL 2950.00 TOTAL 2950.00"}))
        << text.toStdString();
    QVariantMap broken = sheet;
    // A total that is not a number makes generation throw.
    broken.insert("total_assets", "many");
    EXPECT_THROW(PdfService::generateBalanceSheet(shop(), broken, installation).result(), AppException);

    // The 0.004 credit prints as a dash in the Purchases row yet still counts in the credit total:
    // 230 + 960 + 0.004 = 1190.004, shown as 1190.00.
    const QList<QVariantMap> trial = {{{"name", "Cash in Hand"}, {"type", "Asset"}, {"debit", 0.0}, {"credit", 230.0}},
                                      {{"name", "Sales Revenue"}, {"type", "Revenue"}, {"debit", 0.0}, {"credit", 960.0}},
                                      {{"name", "Purchases"}, {"type", "Expense"}, {"debit", 1500.0}, {"credit", 0.004}}};
    const QString tb = flatText(PdfService::generateTrialBalance(shop(), trial, installation).result());
    EXPECT_TRUE(inOrder(tb, {"Cash in Hand Asset - 230.00", "Sales Revenue Revenue - 960.00", "Purchases Expense 1500.00 -",
                             "TOTAL: Rs 1500.00 / Rs 1190.00"}))
        << tb.toStdString();
}

TEST(StatementPdfs, ProfitAndLossCarriesGrossAndNetResultsToTheirSides)
{
    // Sales 960, purchases 1500 and direct expenses 50 give a gross loss of 590; with 100 of rent
    // the net loss is 690.
    const auto pl = [](double gross, double net) {
        return QVariantMap{{"sales", 960.0}, {"purchases", 1500.0}, {"direct_expenses", 50.0}, {"indirect_expenses", 100.0},
                           {"gross_profit", gross}, {"net_profit", net},
                           {"direct_breakdown", NamedAmounts{{"Wages & Labor", 50}}.toVariant()},
                           {"indirect_breakdown", NamedAmounts{{"Rent", 100}}.toVariant()}};
    };
    const QString loss = flatText(PdfService::generatePLReport(shop(), pl(-590, -690), installation).result());
    // The trading account balances at 1550 on each side (1500 + 50 against 960 + 590) and the
    // profit and loss account at 690 (590 + 100 against 690).
    EXPECT_TRUE(inOrder(loss, {"PROFIT AND LOSS ACCOUNT", "TRADING ACCOUNT", "Particulars Amount Particulars Amount",
                               "To Opening Stock 0.00 By Sales 960.00", "To Purchases 1500.00 By Closing Stock 0.00",
                               "To Wages & Labor 50.00 By Gross Loss c/d 590.00", "1550.00 1550.00", "PROFIT & LOSS ACCOUNT",
                               "To Gross Loss b/d 590.00 By Net Loss c/d (Transferred to Capital) 690.00", "To Rent 100.00",
                               "690.00 690.00"}))
        << loss.toStdString();
    // A loss is carried down only as a loss; no gross profit line is brought down.
    EXPECT_FALSE(loss.contains("By Gross Profit b/d"));

    // A gross result of exactly zero is carried as a profit of 0.00 rather than a loss.
    const QString even = flatText(PdfService::generatePLReport(shop(), pl(0, -100), installation).result());
    EXPECT_FALSE(even.contains("To Gross Profit c/d"));
    EXPECT_FALSE(even.contains("By Gross Loss c/d"));
    EXPECT_TRUE(even.contains("By Gross Profit b/d 0.00"));

    QVariantMap missing = pl(10, 5);
    // Removing one required figure makes generation throw.
    missing.remove("indirect_expenses");
    EXPECT_THROW(PdfService::generatePLReport(shop(), missing, installation).result(), AppException);
}

TEST(StatementPdfs, LargeAmountsAreNeverBrokenAcrossLines)
{
    // Crores of rupees beside long names: each figure stays one word on the page.
    const QString big = "98765432109.99";
    // Cash and stock sum to -123456789012.5 + 98765432109.99 = -24691356902.51, and liabilities
    // with capital to 1240 + 2400 = 3640.
    const QVariantMap sheet = {
        {"assets", NamedAmounts{{"Cash in Hand", -123456789012.5}, {"Stock/Inventory", 98765432109.99}}.toVariant()},
        {"liabilities", NamedAmounts{{"Accounts Payable (sundry creditors of every branch and godown)", 1240}}.toVariant()},
        {"equity", NamedAmounts{{"Owner's Capital", 2400}}.toVariant()},
        {"total_assets", 24691356902.51},
        {"total_liabilities_equity", 3640.0}};
    const QVariantMap pl{{"sales", 98765432109.99}, {"purchases", 1500.0}, {"direct_expenses", 0.0}, {"indirect_expenses", 0.0},
                         {"gross_profit", 98765430609.99}, {"net_profit", 98765430609.99}};
    const QList<QVariantMap> trial = {
        {{"name", "Sundry Debtors - receivables of all customers of the Pune and Mumbai branches"}, {"type", "Asset"},
         {"debit", 98765432109.99}, {"credit", 0.0}}};
    QList<QVariantMap> ledger;
    // Three outgoing payments of the large amount, with payment modes long enough to wrap, so the
    // running balance reaches 3 × 98765432109.99 = 296296296329.97.
    for (int i = 0; i < 3; ++i)
        ledger << QVariantMap{{"ledger_type", "payment"}, {"payment_type", "out"}, {"amount", 98765432109.99},
                              {"payment_mode", QString("Cheque No. 004512 drawn on State Bank of India, Kothrud branch, ").repeated(3)},
                              {"date", "2026-03-05T10:00:00.000"}};
    // Each report is generated once up front, together with the figures that must each be found
    // whole in it.
    const struct {
        const char* what;
        QByteArray pdf;
        QStringList figures;
    } cases[] = {
        {"balance sheet", PdfService::generateBalanceSheet(shop(), sheet, installation).result(), {"-123456789012.50", big, "24691356902.51"}},
        {"profit and loss", PdfService::generatePLReport(shop(), pl, installation).result(), {big, "98765430609.99"}},
        {"trial balance", PdfService::generateTrialBalance(shop(), trial, installation).result(), {big}},
        {"party ledger", PdfService::generatePartyLedger(shop(), ledger, "Asha", installation).result(), {big, "296296296329.97"}},
    };
    for (const auto& c : cases) {
        const PdfProbe probe(c.pdf);
        // Each figure must be located by the probe as one piece; when it is not, the flat text of
        // the document is printed with the failure.
        for (const QString& figure : c.figures)
            EXPECT_FALSE(probe.find(0, figure).isEmpty()) << c.what << ": " << figure.toStdString() << " in one piece\n"
                                                          << flatText(c.pdf).toStdString();
    }
}
