// How a line of a list row is shortened to its width: names may be elided, figures never are. An
// amount, a quantity, a date or a number is always shown whole ("₹45…" would read as forty-five):
// the words around it give way instead.
//
// A line is read as parts joined by " | " or " • ". A part with a digit in it holds a figure and is
// kept whole; the others (a category's name, a payment mode) are elided, the longest first. When
// the figures alone are too wide, the words before the figure in its part (its label, "Selling
// Rate: ") are elided too, and the figure with what follows it stays.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace WholeFigures {

QString elided(const QFontMetrics& metrics, const QString& line, int width);

// The width a figure needs to be drawn whole, a pixel to spare for rounding.
inline int widthOf(const QFontMetrics& metrics, const QString& figure)
{
    return metrics.horizontalAdvance(figure) + 2;
}

} // namespace WholeFigures
