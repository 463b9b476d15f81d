// The one reader of numbers that people write: every number field of every form, every figure
// worked out live from a field, and the amounts of a spreadsheet import read through it, so a
// text means the same number wherever it is typed.
//
// parse takes an optional sign and digits with at most one decimal point ("12", "-3.5", ".75"),
// surrounding spaces ignored; digits grouped with commas in Western ("1,250", "10,000,000") or
// Indian ("1,00,000", "12,34,567.50") positions; a leading "₹", "Rs" or "Rs." (any letter case)
// before the digits or a sign ("₹ 499", "-₹ 499", "Rs. -120"); the decimal digits of any one
// script ("१२", "১২", "٤٥", "۱۲"); and accounting brackets for a minus ("(250.00)", "(₹ 1,250)").
// Not a number: a figure with a word ("12 pcs", "12.5 kg", "1O"), commas out of place ("1,2,3",
// "12,34", "1,0000", "12,34.5,6"), digits of two scripts, a sign inside brackets, any other
// currency mark, "NaN", "Infinity", "1e5", "0x1A", and a figure a double cannot hold as written:
// more than 15 significant digits ("1234567890123456", "0.1234567890123456789") or 10^15 and
// beyond. What a field may hold as money or a quantity is narrower still (core/utils/money.h):
// the forms refuse a figure beyond that limit naming the field, and a figure finer than the field
// holds (decimalsOf): a quantity finer than a thousandth, money finer than a paisa.
#pragma once

#include <QString>

#include <optional>

namespace NumberParser {
std::optional<double> parse(const QString& text);
// parse, for a number without a fraction that a double holds exactly ("30", "1,200", "7.0");
// none for "7.5" and for anything parse refuses.
std::optional<qint64> parseWhole(const QString& text);
// A field's text that parse reads, or blank (a field left empty takes its default): what a form
// may save. Anything else is refused, never stored as 0.
bool readsAsNumberOrBlank(const QString& text);
// How many decimals the number written has, trailing zeros not counted: "10.005" has 3,
// "0.0005" 4, "12.50" 1, "1,250" 0. None for a text parse refuses.
std::optional<int> decimalsOf(const QString& text);
// parse, for a number of at most `decimals` decimals; none for a finer one ("10.005" with 2), as
// for anything parse refuses. A figure is taken as written or not at all, never rounded.
std::optional<double> parseTo(const QString& text, int decimals);
}
