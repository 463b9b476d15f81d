// Digit-string increment; see decimal_digits.h.
#include "core/utils/decimal_digits.h"

QString DecimalDigits::increment(const QString& digits)
{
    QString result = digits;
    // Walks from the last digit: a nine becomes zero and carries left, and the first other digit
    // takes the carry and ends the walk.
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (result[i] != QLatin1Char('9')) {
            result[i] = QChar(result[i].unicode() + 1);
            return result;
        }
        result[i] = QLatin1Char('0');
    }
    // "99" leaves the loop as "00" and becomes "100".
    return QLatin1Char('1') + result; // every digit carried
}
