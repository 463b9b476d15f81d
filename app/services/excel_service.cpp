// See excel_service.h. The sheets are laid out here; the workbook writer module encodes them.
#include "excel_service.h"

#include "core/utils/app_exception.h"
#include "core/utils/app_module.h"
#include "core/utils/money.h"
#include "core/utils/named_amounts.h"
#include "services/ledger_rows.h"
#include "services/workbook_writer.h"

namespace {

using Row = WorkbookRow;

// The one sheet of rows as they come, encoded.
QByteArray workbookOf(const QString& sheetName, const std::function<bool(Row&)>& next)
{
    // Rows come from `next`, which fills the row it is given and answers false once there are none
    // left; both callers here supply such a function, so a sheet need not exist as one whole list.
    return AppModule::get<WorkbookWriterModule>().writeSheet(sheetName, next);
}

// The one sheet of rows, encoded.
QByteArray workbook(const QString& sheetName, const QList<Row>& rows)
{
    // `at` walks the list and each call copies one row out; an empty list answers false on the
    // very first call.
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
    // An invalid or null variant, which QVariantMap::value gives for a missing key, counts as 0,
    // so an absent figure never fails the export.
    if (!value.isValid() || value.isNull()) return 0;
    // Only the integer and floating types pass; a numeric text such as "250" or a bool is refused
    // rather than converted, so a statement of the wrong shape fails with the key named in the
    // message.
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Double: case QMetaType::Float:
        return value.toDouble();
    default:
        throw AppException(QStringLiteral("%1 is not a number").arg(what));
    }
}

// Looks the key up and names it in any error, e.g. "cgst is not a number".
double number(const QVariantMap& map, const char* key)
{
    return number(map.value(QLatin1String(key)), QLatin1String(key));
}

// What a cell holds for an amount: the double nearest to its paise figure, so a sum or a running
// balance reads 9414196.9, never 9414196.89999999.
double figure(Money amount)
{
    return amount.rupees();
}

double figure(double amount)
{
    // A raw double goes through Money::of first, so its cell holds the same paise-based double as
    // an amount that was summed in Money.
    return figure(Money::of(amount));
}

QString text(const QVariantMap& map, const QString& key)
{
    // One lookup; a missing, invalid or null entry gives a null QString, which the ledger tells
    // apart from a stored empty text (a missing payment_mode becomes "Payment", an empty one does
    // not).
    const auto it = map.constFind(key);
    return it != map.constEnd() && it->isValid() && !it->isNull() ? it->toString() : QString();
}

QString text(const QVariantMap& map, const char* key)
{
    // Builds the QString key on every call; the ledger loop avoids this overload by passing keys
    // made once.
    return text(map, QString::fromLatin1(key));
}

QVariantMap submap(const QVariantMap& map, const char* key)
{
    const QVariant v = map.value(QLatin1String(key));
    // An absent or null section is an empty map, so every figure read from it then counts 0.
    if (!v.isValid() || v.isNull()) return {};
    // Anything but a map, a list for example, fails with the key named.
    if (v.typeId() != QMetaType::QVariantMap) throw AppException(QStringLiteral("%1 is not a row").arg(QLatin1String(key)));
    return v.toMap();
}

NamedAmounts section(const QVariantMap& map, const char* key)
{
    // NamedAmounts::of answers none for a value it cannot read as named amounts, and that becomes
    // an AppException naming the section.
    const std::optional<NamedAmounts> list = NamedAmounts::of(map.value(QLatin1String(key)));
    if (!list) throw AppException(QStringLiteral("%1 is not a list of amounts").arg(QLatin1String(key)));
    return *list;
}

QString datePart(const QString& text)
{
    // Keeps what comes before the first 'T' of a date-time, so "<date>T<time>" becomes "<date>";
    // text with no T passes unchanged.
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    return t < 0 ? text : text.left(t);
}

} // namespace

QString ExcelService::validSheetName(const QString& name)
{
    QString out;
    // Each forbidden character becomes exactly one underscore, so "A/B:C" becomes "A_B_C" and the
    // length only changes at the trimming below.
    for (const QChar c : name) out += QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c;
    while (out.startsWith(QLatin1Char('\''))) out.remove(0, 1);
    while (out.endsWith(QLatin1Char('\''))) out.chop(1);
    // At most 31 characters, counted as code points; a surrogate pair is never split.
    qsizetype end = 0;
    // `end` moves in UTF-16 units while `count` counts characters: a high surrogate followed by a
    // low one moves it by 2 but counts once, so a name of 40 emoji keeps 31 of them in 62 units; a
    // lone surrogate counts as one.
    for (int count = 0; end < out.size() && count < 31; ++count)
        end += out.at(end).isHighSurrogate() && end + 1 < out.size() && out.at(end + 1).isLowSurrogate() ? 2 : 1;
    out.truncate(end);
    // Cutting may leave an apostrophe at the new end.
    while (out.endsWith(QLatin1Char('\''))) out.chop(1);
    // An empty result, from an empty name or one made only of apostrophes, falls back to "Ledger".
    return out.isEmpty() ? QStringLiteral("Ledger") : out;
}

QByteArray ExcelService::generatePartyLedger(const QString& partyName, const QList<QVariantMap>& rows)
{
    // The in-hand list is wrapped as a LedgerRows source so both entry points share one writer;
    // the source lives until the bytes are returned.
    const std::unique_ptr<LedgerRows> source = LedgerRows::inHand(rows);
    return writePartyLedger(partyName, *source);
}

QByteArray ExcelService::writePartyLedger(const QString& partyName, LedgerRows& rows, const ExportProgressHeard& progress)
{
    // Three fixed rows go out first: the party line, a spacer, and the six column heads that every
    // entry row below fills.
    const QList<Row> heading{{QStringLiteral("Party Name:"), partyName},
                             {QString(), QString()},
                             {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Bill No / Ref"), QStringLiteral("Debit (Out)"),
                              QStringLiteral("Credit (In)"), QStringLiteral("Balance")}};
    // `headed` counts heading rows given, `at` is the place in the current batch, `done` counts
    // entries written and is what the progress report carries.
    qsizetype headed = 0, at = 0, done = 0;
    const qsizetype total = rows.size();
    // Nothing is told without a listener; `done` is read at the moment of each call.
    const auto tell = [&](double share) {
        if (progress) progress({share, ExportProgress::Unit::Rows, done, total});
    };
    QList<QVariantMap> batch;
    // Starts at zero and runs on across batches, summed in paise.
    Money balance;
    rows.rewind();
    // The writer calls this once per row; all heading rows go out before any batch is read.
    QByteArray bytes = workbookOf(QStringLiteral("Ledger - ") + partyName, [&](Row& row) {
        if (headed < heading.size()) {
            row = heading.at(headed++);
            return true;
        }
        // Progress is told as each batch runs out, before the next is read: with 250 of 1,000 done
        // the share is 0.25; max(1, total) keeps an empty source from dividing by zero, and min
        // caps the share at 1 if more rows come than size() said.
        if (at == batch.size()) {
            tell(std::min(1.0, double(done) / double(std::max<qsizetype>(1, total))));
            batch = rows.next();
            at = 0;
            // An empty batch is the only end signal; size() serves the progress figures alone.
            if (batch.isEmpty()) return false;
        }
        const QVariantMap& entry = batch.at(at++);
        ++done;
        // The keys are made once: a row is read a hundred thousand times over.
        static const QString kLedgerType = QStringLiteral("ledger_type"), kTransactionType = QStringLiteral("transaction_type"),
                             kPaymentType = QStringLiteral("payment_type"), kBillNumber = QStringLiteral("bill_number"),
                             kTotal = QStringLiteral("total_amount"), kMode = QStringLiteral("payment_mode"),
                             kAmount = QStringLiteral("amount"), kDate = QStringLiteral("date");
        // A row whose ledger_type is "transaction" is a bill; any other value, or none, is read as
        // a payment.
        const bool isBill = text(entry, kLedgerType) == QLatin1String("transaction");
        const QString billType = text(entry, kTransactionType);
        const QString paymentType = isBill ? QString() : text(entry, kPaymentType);
        QString reference;
        Money debit, credit;
        if (isBill) {
            reference = text(entry, kBillNumber);
            // A purchase or a sale return goes in the credit column; every other bill type, a sale
            // included, goes in debit.
            const Money billTotal = Money::of(number(entry.value(kTotal), kTotal));
            (billType == QLatin1String("purchase") || billType == QLatin1String("saleReturn") ? credit : debit) = billTotal;
        } else {
            reference = text(entry, kMode);
            // Only a null reference is replaced, so a payment_mode stored as empty text stays
            // empty.
            if (reference.isNull()) reference = QStringLiteral("Payment");
            // Payment type "in" is a credit; "out" or anything else is a debit.
            const Money amount = Money::of(number(entry.value(kAmount), kAmount));
            (paymentType == QLatin1String("in") ? credit : debit) = amount;
        }
        // Debit raises and credit lowers the balance: a sale of 1,000.00 then a payment in of
        // 400.00 leaves 600.00.
        balance += debit - credit;
        // The row's cells are filled in place: the same list serves every row.
        if (row.size() != 6) row.resize(6);
        row[0] = datePart(text(entry, kDate));
        // The type column shows the bill's transaction_type or the payment's payment_type in
        // capitals, e.g. "SALERETURN" or "IN".
        row[1] = (isBill ? billType : paymentType).toUpper();
        row[2] = std::move(reference);
        row[3] = figure(debit);
        row[4] = figure(credit);
        row[5] = figure(balance);
        return true;
    });
    // Told after the writer finishes, so a listener ends on a share of 1 even when no batch held
    // any rows.
    tell(1);
    return bytes;
}

QByteArray ExcelService::generateGstReport(const QVariantMap& summary, const std::optional<QDateTime>& startDate,
                                           const std::optional<QDateTime>& endDate)
{
    QList<Row> sheet{{QStringLiteral("GST SUMMARY REPORT")}};
    // The period line needs both dates; one date alone is ignored.
    if (startDate && endDate)
        sheet.append(Row{QStringLiteral("Period: ") + startDate->toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" to ")
                      + endDate->toString(QStringLiteral("yyyy-MM-dd"))});
    sheet.append(Row{QString()});
    const QVariantMap sales = submap(summary, "sales");
    const QVariantMap purchases = submap(summary, "purchases");
    // Each part adds a title, a header, six figure rows and a blank row; Gross Amount is taxable
    // plus total tax in paise, not the sum of the three tax rows.
    const auto part = [&](const QString& title, const QVariantMap& row) {
        const Money taxable = Money::of(number(row, "taxable_value"));
        const Money tax = Money::of(number(row, "total_tax"));
        sheet.append(Row{title});
        sheet.append(Row{QStringLiteral("Particulars"), QStringLiteral("Amount (Rs)")});
        sheet.append(Row{QStringLiteral("Taxable Value"), figure(taxable)});
        sheet.append(Row{QStringLiteral("CGST"), figure(number(row, "cgst"))});
        sheet.append(Row{QStringLiteral("SGST"), figure(number(row, "sgst"))});
        sheet.append(Row{QStringLiteral("IGST"), figure(number(row, "igst"))});
        sheet.append(Row{QStringLiteral("Total Tax"), figure(tax)});
        sheet.append(Row{QStringLiteral("Gross Amount"), figure(taxable + tax)});
        sheet.append(Row{QString()});
    };
    part(QStringLiteral("OUTWARD SUPPLIES (SALES)"), sales);
    part(QStringLiteral("INWARD SUPPLIES (PURCHASES)"), purchases);
    sheet.append(Row{QStringLiteral("SUMMARY")});
    // Net payable is sales total_tax minus purchases total_tax: 1,800 out and 1,200 in give 600,
    // and a negative result stays negative.
    sheet.append(Row{QStringLiteral("Net GST Payable (Sales - Input Credit)"),
                     figure(Money::of(number(sales, "total_tax")) - Money::of(number(purchases, "total_tax")))});
    return workbook(QStringLiteral("GST Summary"), sheet);
}

QByteArray ExcelService::generateBalanceSheet(const QVariantMap& balanceSheet)
{
    QList<NamedAmounts::Entry> left = section(balanceSheet, "assets").entries();
    QList<NamedAmounts::Entry> right = section(balanceSheet, "liabilities").entries();
    // A marker row with 0 divides liabilities from equity in the right-hand column.
    right.append({QStringLiteral("--- EQUITY ---"), 0.0});
    right += section(balanceSheet, "equity").entries();
    QList<Row> sheet{{QStringLiteral("BALANCE SHEET")},
                     {QString()},
                     {QStringLiteral("ASSETS"), QStringLiteral("Amount"), QStringLiteral("LIABILITIES & EQUITY"), QStringLiteral("Amount")}};
    // The two sides pair up by position: 5 assets against 7 liability and equity rows make 7
    // lines, the last two with an empty left name and 0.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // The shorter side gets an empty name and a 0, not empty cells.
        const NamedAmounts::Entry l = i < left.size() ? left[i] : NamedAmounts::Entry{QString(), 0.0};
        const NamedAmounts::Entry r = i < right.size() ? right[i] : NamedAmounts::Entry{QString(), 0.0};
        sheet.append(Row{l.first, figure(l.second), r.first, figure(r.second)});
    }
    sheet.append(Row{QString()});
    // The totals are the statement's own figures, not sums of the rows above, so they show as
    // given even when the columns add up to something else.
    sheet.append(Row{QStringLiteral("TOTAL ASSETS"), figure(number(balanceSheet, "total_assets")), QStringLiteral("TOTAL LIAB & EQUITY"),
                  figure(number(balanceSheet, "total_liabilities_equity"))});
    return workbook(QStringLiteral("Balance Sheet"), sheet);
}

QByteArray ExcelService::generatePLReport(const QVariantMap& profitLoss)
{
    // Read once and shown twice: at the foot of the trading part and as the brought-down line of
    // the profit and loss part.
    const double gross = figure(number(profitLoss, "gross_profit"));
    // Purchases and expenses are negated so they read as deductions; net profit is taken as given,
    // not worked out from these rows.
    const QList<Row> sheet{
        {QStringLiteral("TRADING AND PROFIT & LOSS STATEMENT")},
        {QString()},
        {QStringLiteral("TRADING ACCOUNT (Gross Profit)")},
        {QStringLiteral("Particulars"), QStringLiteral("Amount (Rs)")},
        {QStringLiteral("Sales Revenue"), figure(number(profitLoss, "sales"))},
        {QStringLiteral("Less: Purchases"), figure(-number(profitLoss, "purchases"))},
        {QStringLiteral("Less: Direct Expenses"), figure(-number(profitLoss, "direct_expenses"))},
        {QStringLiteral("GROSS PROFIT"), gross},
        {QString()},
        {QStringLiteral("PROFIT & LOSS ACCOUNT (Net Profit)")},
        {QStringLiteral("Gross Profit (b/d)"), gross},
        {QStringLiteral("Less: Indirect Expenses"), figure(-number(profitLoss, "indirect_expenses"))},
        {QStringLiteral("NET PROFIT"), figure(number(profitLoss, "net_profit"))},
    };
    return workbook(QStringLiteral("P&L Statement"), sheet);
}

QByteArray ExcelService::generateTrialBalance(const QList<QVariantMap>& rows)
{
    QList<Row> sheet{{QStringLiteral("Account Name"), QStringLiteral("Type"), QStringLiteral("Debit (Rs)"), QStringLiteral("Credit (Rs)")}};
    // Both totals are summed in paise from the same Money values written in each row, so the TOTAL
    // line matches its column.
    Money debits, credits;
    for (const QVariantMap& row : rows) {
        const Money debit = Money::of(number(row, "debit"));
        const Money credit = Money::of(number(row, "credit"));
        debits += debit;
        credits += credit;
        sheet.append(Row{text(row, "name"), text(row, "type"), figure(debit), figure(credit)});
    }
    // Four empty texts divide the entries from the total; the writer leaves empty text out, so
    // these cells read back empty.
    sheet.append(Row{QString(), QString(), QString(), QString()});
    sheet.append(Row{QStringLiteral("TOTAL"), QString(), figure(debits), figure(credits)});
    return workbook(QStringLiteral("Trial Balance"), sheet);
}
