// Texts that screens show for numbers and dates outside the money formatter's two-decimal rule:
// a number in its shortest decimal form, which always shows a decimal point (120 as "120.0",
// 2.5 as "2.5"), and dates in the fixed English patterns the lists use ("05 Mar 2025" and
// "05 Mar 2025, 02:30 PM"), the same in every interface language.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace DisplayText {

// The shortest text that reads back as the same double, with ".0" added to a whole number;
// exponent form ("1e-7", "1.5e+21") below 1e-6 and from 1e21. Zero of either sign is "0.0";
// NaN and the infinities read "NaN", "Infinity" and "-Infinity".
QString shortestDecimal(double value);
// "₹" and the amount as the money formatter writes it, two decimals ("₹1555.70", "₹-500.00"):
// every amount a list, card or caption shows in paise.
QString rupees(double amount);
// "₹" and the amount rounded to whole rupees by the money formatter ("₹988" for 987.65).
QString wholeRupees(double amount);

// "dd MMM yyyy", English month names.
QString date(const QDate& date);
// "dd MMM yyyy, hh:mm AM" on the twelve-hour clock, English month names.
QString dateTime(const QDateTime& at);
// dateTime() of a stored date text; the text itself when it does not decode.
QString storedDateTime(const QVariant& stored);

} // namespace DisplayText
