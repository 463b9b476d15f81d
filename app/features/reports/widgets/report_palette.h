// The colours the report screens give their figures: green for money in and good news, red for
// money out and warnings, orange, blue and teal for the kinds of figure, grey for what is quiet.
// Each has a darker shade for the light theme and a lighter one for the dark theme, so text in
// it stays readable on either background.
#pragma once

#include <QColor>

namespace ReportPalette {

enum class Hue { Green, Red, Orange, Blue, Teal, Grey };

QColor color(Hue hue, bool dark);
// The colour at the given opacity (0 to 1): the faint fills behind marks and bars.
QColor tint(const QColor& color, double opacity);
// A colour as style-sheet text: "rgba(r, g, b, a)".
QString css(const QColor& color);

} // namespace ReportPalette
