// The colours the report screens give their figures: green for money in and good news, red for
// money out and warnings, orange, blue and teal for the kinds of figure, grey for what is quiet.
// Each has a darker shade for the light theme and a lighter one for the dark theme, so text in
// it stays readable on either background.
#pragma once

#include <QColor>

class QFrame;
class QLabel;
class QWidget;

namespace ReportPalette {

enum class Hue { Green, Red, Orange, Blue, Teal, Grey };

QColor color(Hue hue, bool dark);
// The colour at the given opacity (0 to 1): the faint fills behind marks and bars.
QColor tint(const QColor& color, double opacity);
// A colour as style-sheet text: "rgba(r, g, b, a)".
QString css(const QColor& color);
// Gives a label its text colour. Through its style sheet, because the application's style sheet
// re-polishes widgets and would undo a colour set in the palette.
void setTextColor(QLabel* label, const QColor& color);
// A thin line between rows, in the theme's quiet line colour.
QFrame* divider(QWidget* parent);

} // namespace ReportPalette
