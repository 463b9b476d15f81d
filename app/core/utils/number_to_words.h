// A rupee amount in Indian-English words for bill documents: "Rupees One Lakh Five Thousand Two
// Hundred and Fifty Only", with "and ... Paisa" for paise. Stateless.
#pragma once

#include <QString>

class NumberToWords {
public:
    // "Zero" for 0. Rupees and paise are those of the amount rounded to paise exactly as the money
    // formatter rounds it (halves away from zero on the decimal value; 100 paise carry into a
    // rupee), so 2.675 reads "... and Sixty Eight Paisa" and 1.005 "... One and One Paisa". An amount under one rupee reads
    // "Rupees Zero and ... Paisa Only". Throws AppException for a negative amount, NaN, an
    // infinity, or an amount whose rupees do not fit a 64-bit integer.
    static QString convert(double amount);

private:
    // Words of n without "Rupees" and "Only"; the empty text for 0. Crores above 99 are
    // themselves written with hundreds, thousands and lakhs.
    static QString _convertInteger(quint64 n);
};
