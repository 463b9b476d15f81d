// Bill number proposals; see bill_number_util.h.
#include "core/utils/bill_number_util.h"

#include "core/utils/decimal_digits.h"

QString BillNumberUtil::getFirmPrefix(const std::optional<QString>& businessName)
{
    const QString trimmed = businessName ? businessName->trimmed() : QString();
    if (trimmed.isEmpty()) return QStringLiteral("QU");
    // Two characters, not two UTF-16 units: a surrogate pair is never split.
    qsizetype length = 0;
    for (int chars = 0; chars < 2 && length < trimmed.size(); ++chars)
        length += (trimmed[length].isHighSurrogate() && length + 1 < trimmed.size()) ? 2 : 1;
    return trimmed.left(length).toUpper();
}

QString BillNumberUtil::getAccountingYear(const QDateTime& date)
{
    const int year = date.date().year();
    const int startYear = date.date().month() >= 4 ? year : year - 1;
    return QString::number(startYear).right(2) + QString::number(startYear + 1).right(2);
}

QString BillNumberUtil::generateNextBillNumber(const std::optional<QString>& latestBillNumber,
                                               const QString& prefix, const QString& year)
{
    if (!latestBillNumber || latestBillNumber->isEmpty())
        return prefix + QLatin1Char('/') + year + QStringLiteral("/1");

    const QString& latest = *latestBillNumber;
    qsizetype runStart = latest.size();
    while (runStart > 0 && DecimalDigits::isAsciiDigit(latest[runStart - 1])) --runStart;
    if (runStart == latest.size()) return latest + QStringLiteral("/1");

    // Incrementing the digit text itself gives the integer arithmetic's result, zero padding
    // included, for every run that fits 64 bits, and keeps working for longer runs.
    return latest.left(runStart) + DecimalDigits::increment(latest.mid(runStart));
}
