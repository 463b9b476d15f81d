// The one money formatter of the program. Every amount or quantity shown as text goes through it:
// a fixed number of decimals (two as a rule), no thousands separators, no currency sign.
//
// Invariants:
// (1) Halves round away from zero on the amount's decimal value, the shortest decimal text that
//     reads back as the same double: 94.125 gives "94.13" and 1.005 gives "1.01", even though the
//     nearest doubles lie a hair below those halves.
// (2) A result whose digits are all zero carries no sign: never "-0.00".
#pragma once

#include <QString>

class MoneyFormatter {
public:
    // `decimals` from 0 upwards (negative counts as 0). NaN gives "NaN" and infinities give
    // "Infinity" / "-Infinity", so a broken amount is visible rather than shown as a number.
    static QString format(double amount, int decimals = 2);

    // Zero and sign as the amount reads in paise: anything under half a paisa either way is zero,
    // so the residue of summing doubles never counts as an amount ("0.00" rows, "-0.00").
    static bool isZero(double amount) { return amount > -0.005 && amount < 0.005; }
    static int sign(double amount) { return isZero(amount) ? 0 : (amount > 0 ? 1 : -1); }

    // The shortest decimal text that reads back as the same double, with at least one decimal
    // place and no sign on zero: 2 gives "2.0", 2.5 "2.5", 499 "499.0". Quantities and rates as
    // typed, where rounding would hide what was entered. Non-finite values as format() gives them.
    static QString shortest(double value);

    // A quantity as the shop holds it: rounded to three decimals (halves away from zero, as
    // format()), trailing zeros and a bare point dropped: 9.099999999999998 gives "9.1", 25.5
    // "25.5", 12 "12", 0.1235 "0.124". Every quantity shown (stock, cart, bills, reports) goes
    // through here, so a stored fraction is never rounded to a figure the shop does not have.
    static QString quantity(double value);
};
