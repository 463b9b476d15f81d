/*
 * Builds the display texts for decimals, rupee amounts and dates. Numbers go through the money
 * formatter except at very small or large magnitudes, which get a trimmed exponent form. Dates use
 * an English locale whatever the system's, and stored date texts are decoded by DateCodec first.
 */
#include "display_text.h"

#include <QLocale>

#include <cmath>

#include "date_codec.h"
#include "money_formatter.h"

QString DisplayText::shortestDecimal(double value)
{
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) && value != 0 && (magnitude < 1e-6 || magnitude >= 1e21)) {
        // Qt writes "1e-07"; the exponent is shown without leading zeros.
        QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
        const qsizetype e = text.indexOf(QLatin1Char('e'));
        // e + 2 skips the "e" and its sign, so for "1e-07" the kept head is "1e-" and the exponent
        // "07" becomes "7".
        QString exponent = text.mid(e + 2);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        return text.left(e + 2) + exponent;
    }
    // Between the bounds, and for zero and the non-finite values, the money formatter's form.
    return MoneyFormatter::shortest(value);
}

QString DisplayText::rupees(double amount)
{
    return QStringLiteral("₹") + MoneyFormatter::format(amount);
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
    // A text that does not decode, or a value that is not text, is shown as its own string form.
    return at ? dateTime(*at) : stored.toString();
}
