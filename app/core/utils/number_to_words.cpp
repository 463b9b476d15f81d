// Amounts in words; see number_to_words.h.
#include "core/utils/number_to_words.h"

#include "core/utils/app_exception.h"
#include "core/utils/money_formatter.h"

#include <cmath>

namespace {

const char* const kUnits[] = {"",        "One",     "Two",       "Three",    "Four",
                              "Five",    "Six",     "Seven",     "Eight",    "Nine",
                              "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                              "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                             "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

} // namespace

QString NumberToWords::_convertInteger(quint64 n)
{
    if (n == 0) return {};
    if (n < 20) return QLatin1String(kUnits[n]);
    if (n < 100) {
        QString words = QLatin1String(kTens[n / 10]);
        if (n % 10 != 0) words += QLatin1Char(' ') + QLatin1String(kUnits[n % 10]);
        return words;
    }
    if (n < 1000) {
        QString words = QLatin1String(kUnits[n / 100]) + QStringLiteral(" Hundred");
        if (n % 100 != 0) words += QStringLiteral(" and ") + _convertInteger(n % 100);
        return words;
    }
    struct Scale {
        quint64 size;
        const char* word;
        quint64 below;
    };
    // Each scale applies below the next one; crores take whatever is left.
    static const Scale scales[] = {{1'000, " Thousand", 1'00'000},
                                   {1'00'000, " Lakh", 1'00'00'000},
                                   {1'00'00'000, " Crore", 0}};
    for (const Scale& s : scales) {
        if (s.below != 0 && n >= s.below) continue;
        QString words = _convertInteger(n / s.size) + QLatin1String(s.word);
        if (n % s.size != 0) words += QLatin1Char(' ') + _convertInteger(n % s.size);
        return words;
    }
    return {}; // unreachable: the crore scale has no upper bound
}

QString NumberToWords::convert(double amount)
{
    if (!std::isfinite(amount) || amount < 0)
        throw AppException(QStringLiteral("Cannot write a negative or non-finite amount in words"));
    if (amount == 0) return QStringLiteral("Zero");
    // 2^63: the first whole number of rupees that no longer fits a 64-bit integer.
    if (amount >= 9223372036854775808.0)
        throw AppException(QStringLiteral("The amount is too large to write in words"));

    // Rupees and paise come from the amount as the money formatter prints it, so the words never
    // disagree with the figures beside them (2.675 prints 2.68 and reads Sixty Eight Paisa).
    const QString figures = MoneyFormatter::format(amount);
    const qsizetype point = figures.indexOf(QLatin1Char('.'));
    const quint64 rupees = figures.left(point).toULongLong();
    const quint64 paise = figures.mid(point + 1).toULongLong();
    // The rupees are named even when there are none, so 0.50 reads "Rupees Zero and Fifty Paisa".
    QString words = rupees == 0 ? QStringLiteral("Zero") : _convertInteger(rupees);
    if (paise > 0)
        words += QStringLiteral(" and ") + _convertInteger(paise) + QStringLiteral(" Paisa");
    return QStringLiteral("Rupees ") + words + QStringLiteral(" Only");
}
