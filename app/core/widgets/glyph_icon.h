// The marks of the screens, drawn with the painter on a 24 × 24 grid scaled to the rectangle, so
// they need no icon theme or image files and take any colour: person, business, receipt, payment,
// carts, arrows, folder, warning, pencil, search, refresh and the rest of Glyph (core/row_card.h).
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

#include <functional>

#include "core/row_card.h"

class QAbstractButton;
class QAction;
class QLabel;
class QPainter;
class QWidget;

namespace GlyphIcon {
void paint(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& color);
// An icon of the glyph in the colour, for buttons and actions.
QIcon icon(Glyph glyph, const QColor& color, int size = 24);

// The glyph in the tone of the application's palette, set now and again whenever the theme
// changes while `watched` lives (the setter is called with each new icon).
void follow(QWidget* watched, Glyph glyph, Tone tone, int size, std::function<void(const QIcon&)> set);
void follow(QAbstractButton* button, Glyph glyph, Tone tone = Tone::Normal, int size = 20);
void follow(QLabel* label, Glyph glyph, Tone tone, int size);
// An action inside a line edit (its leading search mark).
void follow(QWidget* owner, QAction* action, Glyph glyph, Tone tone = Tone::Normal, int size = 18);
} // namespace GlyphIcon
