// Glyph: line drawings on a 24 × 24 grid in one colour, the common ground of the application's
// icons (AppIcons) and the marks an area draws for itself. A glyph is painted into a square
// centred in the rectangle given, with a round pen 1.8 units wide; as an icon it is drawn afresh
// at every size, faded when disabled, and in a second colour in the On state (a checked tab).
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <initializer_list>

// Strokes in the colour with the pen set up by Glyph::paint; the `filled` forms fill in it.
class Glyph {
public:
    Glyph(QPainter& p, const QColor& c) : _p(p), _c(c) {}

    void line(double x1, double y1, double x2, double y2);
    void rect(double x, double y, double w, double h, double r = 0);
    void fillRect(double x, double y, double w, double h, double r = 0);
    void circle(double cx, double cy, double r, bool filled = false);
    void arc(double cx, double cy, double r, double startDeg, double spanDeg);
    void poly(std::initializer_list<QPointF> points, bool closed = false, bool filled = false);
    void path(const QPainterPath& path, bool filled = false);
    // A head and shoulders centred at x.
    void person(double x, double headY, double scale = 1.0);
    void plus(double cx, double cy, double r);

    // Paints what `draw` draws into the square centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& color, const std::function<void(Glyph&)>& draw);

    // An icon drawn by `paint` (into the rectangle, in the colour) at whatever size it is asked for.
    using Painter = std::function<void(QPainter&, const QRect&, const QColor&)>;
    static QIcon icon(Painter paint, const QColor& color, const QColor& checkedColor);

private:
    void _brush(bool filled) { _p.setBrush(filled ? QBrush(_c) : QBrush(Qt::NoBrush)); }

    QPainter& _p;
    QColor _c;
};
