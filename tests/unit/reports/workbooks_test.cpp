// The report workbooks read back with openpyxl: sheet names, cell kinds and values.
#include <gtest/gtest.h>

#include "core/utils/app_exception.h"
#include "core/utils/named_amounts.h"
#include "services/excel_service.h"
#include "file_size_limit.h"
#include "workbook_probe.h"

namespace {

// Builds a bill row for the party ledger: the expected rows below show transaction_type
// upper-cased into the Type column, bill_number into the reference column, and date cut to its
// first ten characters, so "2026-03-01T10:00:00.000" shows as "2026-03-01".
QVariantMap billEntry(const QString& type, double total, const QString& date, const QString& number)
{
    return {{"ledger_type", "transaction"}, {"transaction_type", type}, {"total_amount", total}, {"date", date}, {"bill_number", number}};
}

// Builds a payment row; the expected rows below show an "out" amount as a debit and an "in" amount
// as a credit, and a null mode shows as "Payment" in the reference column.
QVariantMap paymentEntry(const QString& direction, double amount, const QVariant& mode, const QString& date)
{
    return {{"ledger_type", "payment"}, {"payment_type", direction}, {"amount", amount}, {"payment_mode", mode}, {"date", date}};
}

} // namespace

TEST(Workbooks, PartyLedgerRunsTheBalanceThroughBillsPaymentsAndTheOpeningRow)
{
    // The balance is debits minus credits, run down the rows: 500 opening out, +1000 sale = 1500,
    // -200 return = 1300, -300 payment in = 1000, +50 payment out = 1050, as the expected Balance
    // column reads.
    const QList<QVariantMap> rows = {
        {{"ledger_type", "opening_balance"}, {"date", "Opening"}, {"amount", 500.0}, {"payment_type", "out"}},
        billEntry("sale", 1000, "2026-03-01T10:00:00.000", "S/1"),
        billEntry("saleReturn", 200, "2026-03-02T10:00:00.000", "CN/1"),
        paymentEntry("in", 300, QVariant(), "2026-03-03T10:00:00.000"),
        paymentEntry("out", 50, "UPI", "2026-03-04"),
    };
    const WorkbookProbe book(ExcelService::generatePartyLedger("Asha Stores", rows));
    // ASSERT rather than EXPECT: if python3 or openpyxl failed, every row check after this would
    // only repeat that failure.
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.sheets(), QStringList({"Ledger - Asha Stores"}));
    // Three heading rows come first (party name, a blank row, the column titles), so the opening
    // row is row 3 and the first sale is row 4.
    EXPECT_EQ(book.allRows(), QStringList({"Party Name:|Asha Stores",
                                           "",
                                           "Date|Type|Bill No / Ref|Debit (Out)|Credit (In)|Balance",
                                           "Opening|OUT|Payment|500|0|500",
                                           "2026-03-01|SALE|S/1|1000|0|1500",
                                           "2026-03-02|SALERETURN|CN/1|0|200|1300",
                                           "2026-03-03|IN|Payment|0|300|1000",
                                           "2026-03-04|OUT|UPI|50|0|1050"}));
    // Row 4 is the first sale: party name, blank row, header and opening row come before it.
    const auto& sale = book.rows().at(4);
    EXPECT_EQ(sale.at(0).kind, "s") << "dates are text";
    EXPECT_EQ(sale.at(3).kind, "n");
    EXPECT_EQ(sale.at(5).kind, "n");

    // No entries: the three heading rows alone.
    EXPECT_EQ(WorkbookProbe(ExcelService::generatePartyLedger("Asha Stores", {})).rows().size(), 3);
    // A ledger amount that is not a number is refused, not written as 0.
    QVariantMap broken = billEntry("sale", 0, "2026-03-01", "S/2");
    // insert replaces the numeric total with text, so only the type of that one value makes the
    // call fail.
    broken.insert("total_amount", "lots");
    EXPECT_THROW(ExcelService::generatePartyLedger("Asha", {broken}), AppException);
}

TEST(Workbooks, SheetNamesAreMadeValidBeforeTheLibrarySeesThem)
{
    const struct {
        QString in, out;
    } cases[] = {
        {"Ledger - A/B [C]: *x?\\y", "Ledger - A_B _C__ _x__y"},
        {"'quoted'", "quoted"},
        {"''", "Ledger"},
        {"", "Ledger"},
        {"Ledger - Shree Ganesh Trading Company Private", "Ledger - Shree Ganesh Trading C"},
        {"Ledger - 123456789012345678901'x", "Ledger - 123456789012345678901"},
        // 31 code points, the last of them outside the basic plane: never half a pair.
        {"Ledger - " + QString(21, QChar('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "zz", "Ledger - " + QString(21, QChar('a')) + QString::fromUtf8("\xF0\x9F\x98\x80")},
    };
    for (const auto& c : cases) {
        // Labels any failure with the input, since every case runs through the same EXPECT.
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(ExcelService::validSheetName(c.in), c.out);
    }
    // A party name full of forbidden characters still gives a workbook.
    const WorkbookProbe book(ExcelService::generatePartyLedger("A/B\\C:D*E?F[G]'", {}));
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // Each forbidden character gives one "_", and the trailing apostrophe is dropped, as in the
    // cases above.
    EXPECT_EQ(book.sheets(), QStringList({"Ledger - A_B_C_D_E_F_G_"}));
    // Only the sheet name is changed; row 0 shows the party name exactly as passed.
    EXPECT_EQ(book.row(0), "Party Name:|A/B\\C:D*E?F[G]'") << "cell text stays as typed";
}

TEST(Workbooks, GstSummaryWithAndWithoutAPeriod)
{
    // The purchases' null CGST and SGST come out as 0 below. Gross Amount is the taxable value
    // plus total tax (900 + 162 = 1062, 450 + 81 = 531), and the net line is sales tax minus
    // purchase tax, 162 - 81 = 81.
    const QVariantMap summary = {
        {"sales", QVariantMap{{"taxable_value", 900.0}, {"cgst", 81.0}, {"sgst", 81.0}, {"igst", 0.0}, {"total_tax", 162.0}}},
        {"purchases", QVariantMap{{"taxable_value", 450.0}, {"cgst", QVariant()}, {"sgst", QVariant()}, {"igst", 81.0}, {"total_tax", 81.0}}}};
    // The end is the last millisecond of the day, yet the period row shows dates only:
    // "2026-03-31".
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0)), end(QDate(2026, 3, 31), QTime(23, 59, 59, 999));
    const WorkbookProbe book(ExcelService::generateGstReport(summary, start, end));
    EXPECT_EQ(book.sheets(), QStringList({"GST Summary"}));
    EXPECT_EQ(book.allRows(), QStringList({"GST SUMMARY REPORT", "Period: 2026-03-01 to 2026-03-31", "",
                                           "OUTWARD SUPPLIES (SALES)", "Particulars|Amount (Rs)", "Taxable Value|900", "CGST|81",
                                           "SGST|81", "IGST|0", "Total Tax|162", "Gross Amount|1062", "",
                                           "INWARD SUPPLIES (PURCHASES)", "Particulars|Amount (Rs)", "Taxable Value|450", "CGST|0",
                                           "SGST|0", "IGST|81", "Total Tax|81", "Gross Amount|531", "", "SUMMARY",
                                           "Net GST Payable (Sales - Input Credit)|81"}));
    // One date alone: no period row. Rows of nothing but nones: zeros everywhere.
    const QVariantMap none = {{"taxable_value", QVariant()}, {"cgst", QVariant()}, {"sgst", QVariant()}, {"igst", QVariant()},
                              {"total_tax", QVariant()}};
    // Without an end date the period row is left out entirely, so row 1 is the blank row and every
    // later row moves up one: Taxable Value is row 4, not 5.
    const WorkbookProbe empty(ExcelService::generateGstReport({{"sales", none}, {"purchases", none}}, start, std::nullopt));
    EXPECT_EQ(empty.row(1), "");
    EXPECT_EQ(empty.row(4), "Taxable Value|0");
    // The last cell is a number 0, not an empty cell, even though every input is null.
    EXPECT_EQ(empty.rows().last().last().kind, "n");
    EXPECT_EQ(empty.row(int(empty.rows().size()) - 1), "Net GST Payable (Sales - Input Credit)|0");
    // Called with the summary alone; a section that is a string rather than a map is refused.
    EXPECT_THROW(ExcelService::generateGstReport({{"sales", "not a row"}}), AppException);
}

TEST(Workbooks, StatementsOfReportService)
{
    // The right column runs liabilities, an "--- EQUITY ---" separator, then equity: 4 rows
    // against 3 assets, so the last left cell is empty with amount 0. Both totals are the given
    // figures: -230 + 2400 + 780 = 2950 and 1240 + 2400 - 690 = 2950.
    const QVariantMap sheet = {
        {"assets", NamedAmounts{{"Cash in Hand", -230}, {"Stock/Inventory", 2400}, {"Accounts Receivable", 780}}.toVariant()},
        {"liabilities", NamedAmounts{{"Accounts Payable", 1240}}.toVariant()},
        {"equity", NamedAmounts{{"Owner's Capital", 2400}, {"Net Profit/Loss", -690}}.toVariant()},
        {"total_assets", 2950.0},
        {"total_liabilities_equity", 2950.0}};
    const WorkbookProbe balance(ExcelService::generateBalanceSheet(sheet));
    EXPECT_EQ(balance.sheets(), QStringList({"Balance Sheet"}));
    EXPECT_EQ(balance.allRows(), QStringList({"BALANCE SHEET", "", "ASSETS|Amount|LIABILITIES & EQUITY|Amount",
                                              "Cash in Hand|-230|Accounts Payable|1240", "Stock/Inventory|2400|--- EQUITY ---|0",
                                              "Accounts Receivable|780|Owner's Capital|2400", "_|0|Net Profit/Loss|-690", "",
                                              "TOTAL ASSETS|2950|TOTAL LIAB & EQUITY|2950"}));
    // Row 4, column 3 is the amount beside "--- EQUITY ---".
    EXPECT_EQ(balance.rows().at(4).at(3).kind, "n") << "the separator's amount is a number 0";

    // Costs are shown negated (-1500, -50, -100). The given figures agree with each other: 960 -
    // 1500 - 50 = -590 gross, and -590 - 100 = -690 net.
    const QVariantMap pl = {{"sales", 960.0}, {"purchases", 1500.0}, {"direct_expenses", 50.0}, {"indirect_expenses", 100.0},
                            {"gross_profit", -590.0}, {"net_profit", -690.0}};
    const WorkbookProbe profit(ExcelService::generatePLReport(pl));
    EXPECT_EQ(profit.sheets(), QStringList({"P&L Statement"}));
    EXPECT_EQ(profit.allRows(), QStringList({"TRADING AND PROFIT & LOSS STATEMENT", "", "TRADING ACCOUNT (Gross Profit)",
                                             "Particulars|Amount (Rs)", "Sales Revenue|960", "Less: Purchases|-1500",
                                             "Less: Direct Expenses|-50", "GROSS PROFIT|-590", "", "PROFIT & LOSS ACCOUNT (Net Profit)",
                                             "Gross Profit (b/d)|-590", "Less: Indirect Expenses|-100", "NET PROFIT|-690"}));

    // The third account has only a debit, so its name and type come out empty and its credit 0.
    // The totals are 0 + 2400 + 5.5 = 2405.5 and 230 + 0 + 0 = 230, after a blank row.
    const QList<QVariantMap> trial = {{{"name", "Cash in Hand"}, {"type", "Asset"}, {"debit", 0.0}, {"credit", 230.0}},
                                      {{"name", "Closing Stock"}, {"type", "Asset"}, {"debit", 2400.0}, {"credit", 0.0}},
                                      {{"debit", 5.5}}};
    const WorkbookProbe tb(ExcelService::generateTrialBalance(trial));
    EXPECT_EQ(tb.sheets(), QStringList({"Trial Balance"}));
    EXPECT_EQ(tb.allRows(), QStringList({"Account Name|Type|Debit (Rs)|Credit (Rs)", "Cash in Hand|Asset|0|230",
                                         "Closing Stock|Asset|2400|0", "_|_|5.5|0", "", "TOTAL|_|2405.5|230"}));

    QVariantMap brokenSheet = sheet;
    // A plain map where a NamedAmounts variant is expected is refused rather than read as no
    // assets.
    brokenSheet.insert("assets", QVariantMap{{"Cash in Hand", 1.0}});
    EXPECT_THROW(ExcelService::generateBalanceSheet(brokenSheet), AppException);
    // A debit that is text throws, as with the ledger's "lots" above.
    EXPECT_THROW(ExcelService::generateTrialBalance({{{"debit", "ten"}}}), AppException);
}

// A long ledger's running balance added up in doubles came out as 9414196.89999999 in the cell
// where the ledger says 9414196.90: every amount and balance cell is the paise figure (the double
// nearest to it), still a number; and so are the trial balance's totals.
TEST(Workbooks, AmountsAndBalancesAreThePaiseFiguresWithNoBinaryNoise)
{
    QList<QVariantMap> rows;
    // The expected balances are kept as whole paise, so they carry no rounding error to compare
    // against.
    qint64 balance = 0; // paise
    QList<qint64> balances;
    for (int i = 0; i < 400; ++i) {
        // 10000 to 259999 paise, that is 100.00 to 2599.99, with the multiplier giving amounts
        // scattered across that range.
        const qint64 paise = 10000 + (qint64(i) * 7919) % 250000;
        // Minutes are i % 60 with two digits; the date is cut to its first ten characters in the
        // sheet, so the time only has to be well-formed.
        const QString date = QStringLiteral("2026-03-01T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0'));
        // Every third entry is a payment in, which lowers the balance; the rest are sales, which
        // raise it.
        if (i % 3 == 2) {
            rows << paymentEntry("in", paise / 100.0, "UPI", date);
            balance -= paise;
        } else {
            rows << billEntry("sale", paise / 100.0, date, QStringLiteral("S/%1").arg(i));
            balance += paise;
        }
        balances << balance;
    }
    const WorkbookProbe book(ExcelService::generatePartyLedger("Asha", rows));
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // Three heading rows, then one row per entry.
    ASSERT_EQ(book.rows().size(), 3 + rows.size());
    int noisy = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const auto& cells = book.rows().at(3 + i);
        ASSERT_EQ(cells.size(), 6);
        ASSERT_EQ(cells.at(5).kind, "n") << "amounts stay numbers";
        // Compared with the double nearest the paise figure; counted rather than asserted so one
        // failure reports how many rows are off.
        if (cells.at(5).number != balances.at(i) / 100.0) ++noisy;
        // One of debit and credit is 0, so their sum must be exactly the entry's own amount.
        EXPECT_EQ(cells.at(3).number + cells.at(4).number, rows.at(i).value(i % 3 == 2 ? "amount" : "total_amount").toDouble());
    }
    EXPECT_EQ(noisy, 0) << "balances that are not the ledger's figure to the paisa";

    QList<QVariantMap> accounts;
    qint64 debits = 0;
    for (int i = 0; i < 50; ++i) {
        // Steps of 0.10, which have no exact double; the 50 of them total 10 × (1 + … + 50) =
        // 12750 paise, that is 127.50.
        const qint64 paise = 10 + i * 10; // 0.10, 0.20, ...
        accounts << QVariantMap{{"name", QStringLiteral("A%1").arg(i)}, {"type", "Asset"}, {"debit", paise / 100.0}, {"credit", 0.0}};
        debits += paise;
    }
    const WorkbookProbe trial(ExcelService::generateTrialBalance(accounts));
    ASSERT_FALSE(trial.rows().isEmpty());
    // The TOTAL row is last, and column 2 is the debit total.
    EXPECT_EQ(trial.rows().last().at(2).number, debits / 100.0) << "the total is the paise figure";
}

// A disk that fills up while the rows are written (no file may grow past 64 KB): the library's
// scratch file of rows fails quietly, and the workbook came out cut short yet "written"; now the
// export fails, saying why.
TEST(Workbooks, ADiskFullPartWayIsTheExportsFailureNotAWorkbookCutShort)
{
    // 1500 payment rows, 100.0 to 249.9, so the workbook grows past the 64 KB limit set below.
    QList<QVariantMap> rows;
    for (int i = 0; i < 1500; ++i)
        rows << paymentEntry("in", 100 + i / 10.0, "UPI", QStringLiteral("2026-03-01T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0')));
    QString failure;
    {
        // The limit lives only in this block; the export after it runs without the limit.
        FileSizeLimit full(64 * 1024);
        // Without the limit in force the export would succeed and the check below would fail for
        // the wrong reason.
        ASSERT_TRUE(full.isSet());
        // If nothing is thrown, failure stays empty and the startsWith check below fails.
        try {
            ExcelService::generatePartyLedger("Asha", rows);
        } catch (const AppException& e) {
            failure = e.message();
        }
    }
    EXPECT_TRUE(failure.startsWith("Export failed: there is not enough space on the disk.")) << failure.toStdString();
    // The same rows written without the limit, showing the failure above came from the limit and
    // not from the rows.
    const WorkbookProbe whole(ExcelService::generatePartyLedger("Asha", rows));
    EXPECT_EQ(whole.rows().size(), 3 + rows.size()) << "with room, every row";
}

// A ledger many times longer than one read of the finished sheet's check (64 KB): the check counts
// each row once, however the rows fall across its reads, so a long export is not refused as cut
// short (it failed for most ledgers past a few thousand entries).
TEST(Workbooks, ALongLedgerComesOutWholeAndIsNotTakenForACutShortOne)
{
    // 50000 entries; payments alternate between a "UPI" mode and a null one, so both reference
    // forms appear throughout.
    QList<QVariantMap> rows;
    for (int i = 0; i < 50000; ++i) {
        const QString date = QStringLiteral("2026-03-01T10:%1:00.000").arg(i % 60, 2, 10, QLatin1Char('0'));
        if (i % 3 == 2) rows << paymentEntry("in", 1 + (i * 37) % 100000 / 100.0, i % 2 ? QVariant("UPI") : QVariant(), date);
        else rows << billEntry("sale", 1 + (i * 7919) % 1000000 / 100.0, date, QStringLiteral("S/%1").arg(i));
    }
    QByteArray bytes;
    // The exception is caught so its message appears in the failure rather than as an uncaught
    // exception.
    try {
        bytes = ExcelService::generatePartyLedger("Asha Stores", rows);
    } catch (const AppException& e) {
        FAIL() << e.message().toStdString();
    }
    const WorkbookProbe book(bytes);
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // Three heading rows plus one per entry.
    EXPECT_EQ(book.rows().size(), 3 + rows.size());
}
