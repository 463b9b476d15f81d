// A rupee amount in Indian-English words for bill documents: "Rupees One Lakh Five Thousand Two
// Hundred and Fifty Only", with "and ... Paisa" for paise. Stateless.
#pragma once

#include <QString>

class NumberToWords {
public:
    // "Zero" for 0. Rupees are the whole part and paise the rest rounded to the nearest paisa
    // (halves away from zero; 100 paise carry into a rupee). An amount under one rupee reads
    // "Rupees Zero and ... Paisa Only". Throws AppException for a negative amount, NaN, an
    // infinity, or an amount whose rupees do not fit a 64-bit integer.
    static QString convert(double amount);

private:
    // Words of n without "Rupees" and "Only"; the empty text for 0. Crores above 99 are
    // themselves written with hundreds, thousands and lakhs.
    static QString _convertInteger(quint64 n);
};
