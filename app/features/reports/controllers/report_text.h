// How the report screens write their figures: rupee amounts with two decimals ("₹1250.00"),
// quantities and amounts in their shortest decimal form ("12.0", "2.5"), dates as "05 Mar 2025"
// in English whatever the interface language, and a stored number read as a double.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace ReportText {

// "₹" and the amount with two decimals, sign kept ("₹-500.00"); never "-0.00".
QString rupees(double amount);
// The shortest text that reads back as the same double, with ".0" after a whole number
// (12 -> "12.0", 2.5 -> "2.5", -5 -> "-5.0"): DisplayText::shortestDecimal, as the other lists.
QString shortestDecimal(double value);
// Two-digit day, three-letter English month, four-digit year: "01 Apr 2024".
QString dayMonthYear(const QDate& date);
// A stored number as a double; absent, null or not a number counts 0.
double number(const QVariant& value);

} // namespace ReportText
