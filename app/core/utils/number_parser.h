// Numbers as text, in two forms.
//
// parse: numbers typed by the user: an optional sign, digits and at most one decimal point ("12",
// "-3.5", ".75"), surrounding spaces ignored. Everything else is not a number, including "NaN",
// "Infinity", "1e5", "0x1A", thousands separators and values too large to be finite.
//
// parseAmount: amounts as shops write them in their own spreadsheets: what parse takes, and also
// digits grouped with commas in Western ("1,250", "10,000,000") or Indian ("1,00,000",
// "12,34,567.50") positions, a leading "₹", "Rs" or "Rs." (any letter case) before the digits or
// a sign ("₹ 499", "-₹ 499", "Rs. -120"), the decimal digits of any one script ("१२", "১২", "۱۲")
// and accounting brackets for a minus ("(250.00)", "(₹ 1,250)"). Still not a number: a figure
// with a word ("12 pcs"), commas out of place ("12,34", "1,0000"), digits of two scripts, a sign
// inside brackets, any other currency mark.
#pragma once

#include <QString>

#include <optional>

namespace NumberParser {
std::optional<double> parse(const QString& text);
std::optional<double> parseAmount(const QString& text);
// A field's text that parse reads, or blank (a field left empty takes its default): what a form
// may save. Anything else is refused, never stored as 0.
bool readsAsNumberOrBlank(const QString& text);
}
