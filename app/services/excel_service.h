// ExcelService: the spreadsheet exports of the reports (party ledger, GST summary, balance
// sheet, profit and loss, trial balance) as .xlsx workbooks written with libxlsxwriter.
//
// Every workbook holds one sheet. Rows go down from the first row, cells across from the first
// column; a cell is text or a number, with no styles, widths, merged cells or formulas (an empty
// text is left out by the library, so its cell reads back empty). Amounts
// are numbers with their sign, each the double nearest to its paise figure (sums and running
// balances are added up in paise, so no cell reads 9414196.89999999); dates are text. A missing value (absent or null)
// counts as 0 or empty text.
//
// Each operation returns the encoded bytes at once. Failures throw AppException: a value of the
// wrong kind (an amount that is not a number, a section that is not what the statement holds), a
// sheet name the library refuses, a workbook it cannot write (PdfTempFile::exportFailed, with no
// space or no permission as the reason where that was it). Naming, saving and sharing the file
// is the caller's.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "services/export_progress.h"

class LedgerRows;

class ExcelService {
public:
    ExcelService() = delete;

    // Sheet "Ledger - " + party name (made valid); the running balance is positive when the
    // party owes the business.
    static QByteArray generatePartyLedger(const QString& partyName, const QList<QVariantMap>& rows);
    // The same sheet from rows read a batch at a time and written as they come, so a ledger of
    // any length is never held whole; `progress`, when given, hears the share done (0 to 1) and
    // the entries written of all, from the calling thread.
    static QByteArray writePartyLedger(const QString& partyName, LedgerRows& rows, const ExportProgressHeard& progress = {});
    // Sheet "GST Summary" from DatabaseHelper::getGstSummary; the period row only with both dates.
    static QByteArray generateGstReport(const QVariantMap& summary, const std::optional<QDateTime>& startDate = std::nullopt,
                                        const std::optional<QDateTime>& endDate = std::nullopt);
    // Sheets "Balance Sheet", "P&L Statement", "Trial Balance" from ReportService's statements.
    static QByteArray generateBalanceSheet(const QVariantMap& balanceSheet);
    static QByteArray generatePLReport(const QVariantMap& profitLoss);
    static QByteArray generateTrialBalance(const QList<QVariantMap>& rows);

    // A sheet name the format accepts: the characters []:*?/\ become "_", apostrophes at either
    // end go, at most 31 characters (whole characters, never half of a pair), and an empty name
    // becomes "Ledger".
    static QString validSheetName(const QString& name);
};
