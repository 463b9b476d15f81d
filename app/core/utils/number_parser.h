// Numbers typed by the user: an optional sign, digits and at most one decimal point ("12", "-3.5",
// ".75"), surrounding spaces ignored. Everything else is not a number, including "NaN",
// "Infinity", "1e5", "0x1A", thousands separators and values too large to be finite.
#pragma once

#include <QString>

#include <optional>

namespace NumberParser {
std::optional<double> parse(const QString& text);
}
