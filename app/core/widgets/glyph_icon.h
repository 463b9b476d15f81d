// The marks of the screens, drawn with the painter on a 24 × 24 grid scaled to the rectangle, so
// they need no icon theme or image files and take any colour: person, business, receipt, payment,
// carts, arrows, folder, warning, pencil, search, refresh and the rest of Glyph (core/row_card.h).
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

#include "core/row_card.h"

class QPainter;

namespace GlyphIcon {
void paint(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& color);
// An icon of the glyph in the colour, for buttons and actions.
QIcon icon(Glyph glyph, const QColor& color, int size = 24);
} // namespace GlyphIcon
