// Arithmetic on a run of decimal digits held as text, for numbers of any length: bill-number
// sequences and money rounding both work on digit strings so that no length overflows.
#pragma once

#include <QString>

class DecimalDigits {
public:
    // Adds one to a run of ASCII digits, carrying, and keeps the run's width ("009" -> "010");
    // a run of nines grows by one digit ("99" -> "100"). An empty run gives "1".
    static QString increment(const QString& digits);

    // True when every character is an ASCII digit 0 to 9 (other Unicode digits do not count).
    static bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
};
