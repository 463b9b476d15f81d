/*
 * Formats the report figures. Amounts and decimals are delegated to DisplayText, dates use a fixed
 * English locale, and stored values are read as doubles, with 0 when a value cannot be used.
 */
#include "report_text.h"

#include <QLocale>

#include <cmath>

#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"

namespace ReportText {

QString rupees(double amount)
{
    return DisplayText::rupees(amount);
}

QString shortestDecimal(double value)
{
    return DisplayText::shortestDecimal(value);
}

QString dayMonthYear(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd MMM yyyy"));
}

double number(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    // A value that does not convert (for example "abc") or converts to infinity or NaN gives 0.0.
    return ok && std::isfinite(d) ? d : 0.0;
}

} // namespace ReportText
