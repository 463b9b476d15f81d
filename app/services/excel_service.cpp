// See excel_service.h. The sheets are laid out here; the workbook writer module encodes them.
#include "excel_service.h"

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "core/utils/named_amounts.h"
#include "services/ledger_rows.h"
#include "services/workbook_writer.h"

namespace {

using Row = WorkbookRow;

// The one sheet of rows as they come, encoded.
QByteArray workbookOf(const QString& sheetName, const std::function<bool(Row&)>& next)
{
    return AppModule::get<WorkbookWriterModule>().writeSheet(sheetName, next);
}

// The one sheet of rows, encoded.
QByteArray workbook(const QString& sheetName, const QList<Row>& rows)
{
    qsizetype at = 0;
    return workbookOf(sheetName, [&](Row& row) {
        if (at == rows.size()) return false;
        row = rows.at(at++);
        return true;
    });
}

// A number of a statement: missing counts 0; text, a flag or anything else is the wrong kind.
double number(const QVariant& value, const QString& what)
{
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Double: case QMetaType::Float:
        return value.toDouble();
    default:
        throw AppException(QStringLiteral("%1 is not a number").arg(what));
    }
}

double number(const QVariantMap& map, const char* key)
{
    return number(map.value(QLatin1String(key)), QLatin1String(key));
}

QString text(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QVariantMap submap(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() != QMetaType::QVariantMap) throw AppException(QStringLiteral("%1 is not a row").arg(QLatin1String(key)));
    return v.toMap();
}

NamedAmounts section(const QVariantMap& map, const char* key)
{
    const std::optional<NamedAmounts> list = NamedAmounts::of(map.value(QLatin1String(key)));
    if (!list) throw AppException(QStringLiteral("%1 is not a list of amounts").arg(QLatin1String(key)));
    return *list;
}

QString datePart(const QString& text)
{
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    return t < 0 ? text : text.left(t);
}

} // namespace

QString ExcelService::validSheetName(const QString& name)
{
    QString out;
    for (const QChar c : name) out += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    while (out.startsWith(QLatin1Char('\''))) out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\''))) out.chop(1);
    // At most 31 characters, counted as code points; a surrogate pair is never split.
    qsizetype end = 0;
    for (int count = 0; end < out.size() && count < 31; ++count)
        end += out.at(end).isHighSurrogate() && end + 1 < out.size() && out.at(end + 1).isLowSurrogate() ? 2 : 1;
    out.truncate(end);
    // Cutting may leave an apostrophe at the new end.
    while (out.endsWith(QLatin1Char('\''))) out.chop(1);
    return out.isEmpty() ? QStringLiteral("Ledger") : out;
}

QByteArray ExcelService::generatePartyLedger(const QString& partyName, const QList<QVariantMap>& rows)
{
    const std::unique_ptr<LedgerRows> source = LedgerRows::inHand(rows);
    return writePartyLedger(partyName, *source);
}

QByteArray ExcelService::writePartyLedger(const QString& partyName, LedgerRows& rows, const std::function<void(double)>& progress)
{
    const QList<Row> heading{{QStringLiteral("Party Name:"), partyName},
                             {QString(), QString()},
                             {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Bill No / Ref"), QStringLiteral("Debit (Out)"),
                              QStringLiteral("Credit (In)"), QStringLiteral("Balance")}};
    qsizetype headed = 0, at = 0, done = 0;
    const double total = std::max<qsizetype>(1, rows.size());
    QList<QVariantMap> batch;
    double balance = 0;
    rows.rewind();
    QByteArray bytes = workbookOf(QStringLiteral("Ledger - ") + partyName, [&](Row& row) {
        if (headed < heading.size()) {
            row = heading.at(headed++);
            return true;
        }
        if (at == batch.size()) {
            if (progress) progress(std::min(1.0, done / total));
            batch = rows.next();
            at = 0;
            if (batch.isEmpty()) return false;
        }
        const QVariantMap& entry = batch.at(at++);
        ++done;
        const bool isBill = text(entry, "ledger_type") == QLatin1String("transaction");
        const QString billType = text(entry, "transaction_type");
        const QString type = (isBill ? billType : text(entry, "payment_type")).toUpper();
        QString reference;
        double debit = 0, credit = 0;
        if (isBill) {
            reference = text(entry, "bill_number");
            const double billTotal = number(entry, "total_amount");
            (billType == QLatin1String("purchase") || billType == QLatin1String("saleReturn") ? credit : debit) = billTotal;
        } else {
            reference = text(entry, "payment_mode");
            if (reference.isNull()) reference = QStringLiteral("Payment");
            const double amount = number(entry, "amount");
            (text(entry, "payment_type") == QLatin1String("in") ? credit : debit) = amount;
        }
        balance += debit - credit;
        row = Row{datePart(text(entry, "date")), type, reference, debit, credit, balance};
        return true;
    });
    if (progress) progress(1);
    return bytes;
}

QByteArray ExcelService::generateGstReport(const QVariantMap& summary, const std::optional<QDateTime>& startDate,
                                           const std::optional<QDateTime>& endDate)
{
    QList<Row> sheet{{QStringLiteral("GST SUMMARY REPORT")}};
    if (startDate && endDate)
        sheet.append(Row{QStringLiteral("Period: ") + startDate->toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" to ")
                      + endDate->toString(QStringLiteral("yyyy-MM-dd"))});
    sheet.append(Row{QString()});
    const QVariantMap sales = submap(summary, "sales");
    const QVariantMap purchases = submap(summary, "purchases");
    const auto part = [&](const QString& title, const QVariantMap& row) {
        const double taxable = number(row, "taxable_value");
        const double tax = number(row, "total_tax");
        sheet.append(Row{title});
        sheet.append(Row{QStringLiteral("Particulars"), QStringLiteral("Amount (Rs)")});
        sheet.append(Row{QStringLiteral("Taxable Value"), taxable});
        sheet.append(Row{QStringLiteral("CGST"), number(row, "cgst")});
        sheet.append(Row{QStringLiteral("SGST"), number(row, "sgst")});
        sheet.append(Row{QStringLiteral("IGST"), number(row, "igst")});
        sheet.append(Row{QStringLiteral("Total Tax"), tax});
        sheet.append(Row{QStringLiteral("Gross Amount"), taxable + tax});
        sheet.append(Row{QString()});
    };
    part(QStringLiteral("OUTWARD SUPPLIES (SALES)"), sales);
    part(QStringLiteral("INWARD SUPPLIES (PURCHASES)"), purchases);
    sheet.append(Row{QStringLiteral("SUMMARY")});
    sheet.append(Row{QStringLiteral("Net GST Payable (Sales - Input Credit)"), number(sales, "total_tax") - number(purchases, "total_tax")});
    return workbook(QStringLiteral("GST Summary"), sheet);
}

QByteArray ExcelService::generateBalanceSheet(const QVariantMap& balanceSheet)
{
    QList<NamedAmounts::Entry> left = section(balanceSheet, "assets").entries();
    QList<NamedAmounts::Entry> right = section(balanceSheet, "liabilities").entries();
    right.append({QStringLiteral("--- EQUITY ---"), 0.0});
    right += section(balanceSheet, "equity").entries();
    QList<Row> sheet{{QStringLiteral("BALANCE SHEET")},
                     {QString()},
                     {QStringLiteral("ASSETS"), QStringLiteral("Amount"), QStringLiteral("LIABILITIES & EQUITY"), QStringLiteral("Amount")}};
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // The shorter side gets an empty name and a 0, not empty cells.
        const NamedAmounts::Entry l = i < left.size() ? left[i] : NamedAmounts::Entry{QString(), 0.0};
        const NamedAmounts::Entry r = i < right.size() ? right[i] : NamedAmounts::Entry{QString(), 0.0};
        sheet.append(Row{l.first, l.second, r.first, r.second});
    }
    sheet.append(Row{QString()});
    sheet.append(Row{QStringLiteral("TOTAL ASSETS"), number(balanceSheet, "total_assets"), QStringLiteral("TOTAL LIAB & EQUITY"),
                  number(balanceSheet, "total_liabilities_equity")});
    return workbook(QStringLiteral("Balance Sheet"), sheet);
}

QByteArray ExcelService::generatePLReport(const QVariantMap& profitLoss)
{
    const double gross = number(profitLoss, "gross_profit");
    const QList<Row> sheet{
        {QStringLiteral("TRADING AND PROFIT & LOSS STATEMENT")},
        {QString()},
        {QStringLiteral("TRADING ACCOUNT (Gross Profit)")},
        {QStringLiteral("Particulars"), QStringLiteral("Amount (Rs)")},
        {QStringLiteral("Sales Revenue"), number(profitLoss, "sales")},
        {QStringLiteral("Less: Purchases"), -number(profitLoss, "purchases")},
        {QStringLiteral("Less: Direct Expenses"), -number(profitLoss, "direct_expenses")},
        {QStringLiteral("GROSS PROFIT"), gross},
        {QString()},
        {QStringLiteral("PROFIT & LOSS ACCOUNT (Net Profit)")},
        {QStringLiteral("Gross Profit (b/d)"), gross},
        {QStringLiteral("Less: Indirect Expenses"), -number(profitLoss, "indirect_expenses")},
        {QStringLiteral("NET PROFIT"), number(profitLoss, "net_profit")},
    };
    return workbook(QStringLiteral("P&L Statement"), sheet);
}

QByteArray ExcelService::generateTrialBalance(const QList<QVariantMap>& rows)
{
    QList<Row> sheet{{QStringLiteral("Account Name"), QStringLiteral("Type"), QStringLiteral("Debit (Rs)"), QStringLiteral("Credit (Rs)")}};
    double debits = 0, credits = 0;
    for (const QVariantMap& row : rows) {
        const double debit = number(row, "debit");
        const double credit = number(row, "credit");
        debits += debit;
        credits += credit;
        sheet.append(Row{text(row, "name"), text(row, "type"), debit, credit});
    }
    sheet.append(Row{QString(), QString(), QString(), QString()});
    sheet.append(Row{QStringLiteral("TOTAL"), QString(), debits, credits});
    return workbook(QStringLiteral("Trial Balance"), sheet);
}
