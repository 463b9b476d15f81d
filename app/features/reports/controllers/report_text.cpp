#include "report_text.h"

#include <QLocale>

#include <cmath>

#include "core/utils/money_formatter.h"

namespace ReportText {

QString rupees(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount, 2);
}

QString shortestDecimal(double value)
{
    if (!std::isfinite(value)) return MoneyFormatter::format(value, 0); // "NaN", "Infinity"
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
    return text;
}

QString dayMonthYear(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd MMM yyyy"));
}

double number(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

} // namespace ReportText
