// Text drawn by the studio's painted cards and posts: a plain text in a font and colour, laid out
// in a width, wrapped onto at most maxLines lines and cut with "…" where it does not fit.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPointF;

namespace StudioText {

// The height the text takes in that width.
double height(const QString& text, const QFont& font, double width, int maxLines);
// Draws the text with its first line's top at `topLeft`; lines are aligned as asked (left,
// centre or right within the width). Returns the height taken.
double paint(QPainter& painter, const QPointF& topLeft, double width, const QString& text, const QFont& font,
             const QColor& color, int maxLines, Qt::Alignment alignment = Qt::AlignLeft);

// A font of the application's families at that pixel size.
QFont font(double pixelSize, bool bold = false, double letterSpacing = 0);

} // namespace StudioText
