// The few pictures of the history and attachment screens, drawn with the painter so that they look
// the same on every platform without an icon theme: simple line glyphs on a 24 x 24 grid.
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace ReportGlyphs {

enum class Glyph { Till, Bag, Return, Clip, Clock, Receipt, Pdf, Eye, Error, More, Refresh, Share, ZoomIn, ZoomOut, Pencil, Printer, Bin };

void paint(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& color);
QIcon icon(Glyph glyph, const QColor& color);

} // namespace ReportGlyphs
