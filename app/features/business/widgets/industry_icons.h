// The industries' icons, drawn as glyphs in the application's line style. A preset names its icon
// by a code point, which is also stored with the categories made from it; unknown code points draw
// the general category mark.
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace IndustryIcons {
QIcon icon(int codePoint, const QColor& color);
void paint(QPainter& painter, const QRectF& rect, int codePoint, const QColor& color);
} // namespace IndustryIcons
