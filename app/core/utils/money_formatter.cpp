// Money formatter; see money_formatter.h for its invariants.
#include "core/utils/money_formatter.h"

#include "core/utils/decimal_digits.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

QString MoneyFormatter::format(double amount, int decimals)
{
    if (std::isnan(amount)) return QStringLiteral("NaN");
    if (std::isinf(amount))
        return amount > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The magnitude is written without its sign, which is added back after rounding so that
    // rounding is symmetric about zero.
    if (decimals < 0) decimals = 0;

    // Shortest round-trip text in fixed notation: the decimal value of invariant (1).
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(amount),
                                       std::chars_format::fixed);
    const QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);

    // Round on the digit string: whole and fraction as one run, so a carry crosses the point.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= QLatin1Char('5');
    // The fraction is padded to exactly `decimals` digits, so "2" at two decimals gives the digits
    // "200".
    fraction = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    QString digits = whole + fraction;
    // 9.995 gives digits "999" with a following 5, which increments to "1000", so the whole part
    // gains a digit.
    if (roundUp) digits = DecimalDigits::increment(digits);

    // The whole part is measured after the increment: "1000" at two decimals gives whole "10" and
    // "10.00".
    const qsizetype wholeLength = digits.size() - decimals;
    QString result = digits.left(wholeLength);
    if (decimals > 0) result += QLatin1Char('.') + digits.mid(wholeLength);

    // The test runs on the rounded digits, so -0.004 gives "0.00" rather than "-0.00".
    const bool allZero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    if (amount < 0 && !allZero) result.prepend(QLatin1Char('-')); // invariant (2)
    return result;
}

QString MoneyFormatter::shortest(double value)
{
    if (!std::isfinite(value)) return format(value);
    // -0.0 compares equal to 0, so this assignment stores +0.0.
    if (value == 0) value = 0; // drops the sign of -0.0
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) text += QStringLiteral(".0");
    return text;
}

QString MoneyFormatter::quantity(double value)
{
    QString text = format(value, 3);
    // A finite value at three decimals always has a point, so only "NaN" and the infinities return
    // here unchanged.
    if (!text.contains(QLatin1Char('.'))) return text;
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    // "12.000" loses its zeros and then the bare point, giving "12".
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}
