#include "display_text.h"

#include <QLocale>

#include <cmath>

#include "date_codec.h"
#include "money_formatter.h"

QString DisplayText::shortestDecimal(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0) return QStringLiteral("0.0");
    const double magnitude = std::fabs(value);
    if (magnitude < 1e-6 || magnitude >= 1e21) {
        // Qt writes "1e-07"; the exponent is shown without leading zeros.
        QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        QString exponent = text.mid(e + 2);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        return text.left(e + 2) + exponent;
    }
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

QString DisplayText::wholeRupees(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount, 0);
}

QString DisplayText::date(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd MMM yyyy"));
}

QString DisplayText::dateTime(const QDateTime& at)
{
    return QLocale(QLocale::English).toString(at, QStringLiteral("dd MMM yyyy, hh:mm AP"));
}

QString DisplayText::storedDateTime(const QVariant& stored)
{
    const std::optional<QDateTime> at = DateCodec::decode(stored);
    return at ? dateTime(*at) : stored.toString();
}
