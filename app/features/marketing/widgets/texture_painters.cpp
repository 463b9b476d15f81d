// See texture_painters.h.
#include "texture_painters.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A stroke of that width in the colour, nothing filled; the painter is restored by the caller.
void stroke(QPainter& p, const QColor& color, double width)
{
    // Only the pen and brush are set; the callers wrap these calls in save and restore.
    p.setPen(QPen(color, width));
    p.setBrush(Qt::NoBrush);
}

void fill(QPainter& p, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
}

} // namespace

void PatternPainter::paint(QPainter& p, const QSizeF& size) const
{
    p.save();
    stroke(p, color, 1);
    // Each line runs from x on the top edge to x + 50 on the bottom edge; since none starts left
    // of 0, a wedge at the lower left, 50 wide at the bottom, stays bare.
    for (double x = 0; x < size.width(); x += 20) p.drawLine(QPointF(x, 0), QPointF(x + 50, size.height()));
    p.restore();
}

void GridPainter::paint(QPainter& p, const QSizeF& size) const
{
    p.save();
    stroke(p, color, 0.5);
    // Lines fall at 0, 15, 30 and so on, only while below the width or height.
    for (double x = 0; x < size.width(); x += 15) p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    for (double y = 0; y < size.height(); y += 15) p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    p.restore();
}

void WavePainter::paint(QPainter& p, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath wave;
    wave.moveTo(0, 0.7 * h);
    // The edge starts at 70 % of the height on the left, reaches 80 % at the middle and ends at 85
    // % on the right; the path then closes along the bottom.
    wave.quadTo(0.25 * w, 0.6 * h, 0.5 * w, 0.8 * h);
    wave.quadTo(0.75 * w, 0.95 * h, w, 0.85 * h);
    wave.lineTo(w, h);
    wave.lineTo(0, h);
    wave.closeSubpath();
    p.save();
    fill(p, color);
    p.drawPath(wave);
    p.restore();
}

void GeometricPainter::paint(QPainter& p, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    p.save();
    fill(p, color);
    // Fixed sizes of 100 and 50, not scaled: on a card 360 wide the squares span 252 to 352 and
    // 306 to 356, so they overlap. The disc of radius 40 is centred at x 20, so part of it lies
    // off the left edge.
    p.drawRect(QRectF(QPointF(0.7 * w, -20), QPointF(0.7 * w + 100, 80)));
    p.drawRect(QRectF(QPointF(0.85 * w, 40), QPointF(0.85 * w + 50, 90)));
    p.drawEllipse(QPointF(20, 0.8 * h), 40, 40);
    p.restore();
}

void StripePainter::paint(QPainter& p, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    p.save();
    stroke(p, color, 10);
    // Each stripe slants 40 to the left over the height, its ends 10 beyond the top and bottom
    // edges; b runs past w + h, so the right edge is covered, and the card clips what overshoots.
    for (double b = -50; b < w + h; b += 30) p.drawLine(QPointF(b, -10), QPointF(b - 40, h + 10));
    p.restore();
}
