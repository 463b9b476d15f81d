// See glyph.h.
#include "glyph.h"

#include <QIconEngine>
#include <QPixmap>

// Strokes with the pen Glyph::paint set up; the brush plays no part in a line.
void Glyph::line(double x1, double y1, double x2, double y2)
{
    _p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Glyph::rect(double x, double y, double w, double h, double r)
{
    // Clears the brush first, so a fill left by an earlier call cannot turn this outline solid.
    _brush(false);
    _p.drawRoundedRect(QRectF(x, y, w, h), r, r);
}

void Glyph::fillRect(double x, double y, double w, double h, double r)
{
    _brush(true);
    _p.drawRoundedRect(QRectF(x, y, w, h), r, r);
    // Resets to no brush after the fill, so later strokes on this Glyph stay outlines.
    _brush(false);
}

void Glyph::circle(double cx, double cy, double r, bool filled)
{
    _brush(filled);
    _p.drawEllipse(QPointF(cx, cy), r, r);
    _brush(false);
}

void Glyph::arc(double cx, double cy, double r, double startDeg, double spanDeg)
{
    // drawArc takes whole sixteenths of a degree, counter-clockwise from three o'clock; 20° and
    // 140° become 320 and 2240, and the int cast drops any remainder.
    _p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), int(startDeg * 16), int(spanDeg * 16));
}

void Glyph::poly(std::initializer_list<QPointF> points, bool closed, bool filled)
{
    QPainterPath shape;
    bool first = true;
    // The first point starts the path with moveTo and each later one adds a segment. An empty list
    // gives an empty path, which draws nothing.
    for (const QPointF& pt : points) {
        if (first)
            shape.moveTo(pt);
        else
            shape.lineTo(pt);
        first = false;
    }
    if (closed) shape.closeSubpath();
    path(shape, filled);
}

void Glyph::path(const QPainterPath& shape, bool filled)
{
    _brush(filled);
    _p.drawPath(shape);
    _brush(false);
}

void Glyph::person(double x, double headY, double scale)
{
    circle(x, headY, 3.2 * scale);
    // The shoulders' circle sits 10.5 units below the head centre with radius 6.2, so its top is
    // 4.3 below it. At scale 1 that leaves 1.1 units between the head's edge at 3.2 and the
    // shoulders.
    arc(x, headY + 10.5 * scale, 6.2 * scale, 20, 140);
}

void Glyph::plus(double cx, double cy, double r)
{
    line(cx - r, cy, cx + r, cy);
    line(cx, cy - r, cx, cy + r);
}

void Glyph::paint(QPainter& painter, const QRectF& rect, const QColor& color, const std::function<void(Glyph&)>& draw)
{
    // save and restore leave the caller's transform, pen and brush as they were.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(rect.width(), rect.height());
    // For rect (0, 0, 40, 24), side is 24: the origin moves to (8, 0) and the scale is 1, so the
    // grid fills the middle square. The 1.8 pen width scales with it.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // The Glyph holds a reference to the painter, so it can be used only inside this call.
    Glyph glyph(painter, color);
    draw(glyph);
    painter.restore();
}

namespace {

class GlyphEngine final : public QIconEngine {
public:
    GlyphEngine(Glyph::Painter paint, const QColor& color, const QColor& checked)
        : _paint(std::move(paint)), _color(color), _checked(checked)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The On state takes the checked colour. A disabled icon keeps 38% of that colour's alpha,
        // so opaque becomes 0.38.
        QColor c = state == QIcon::On ? _checked : _color;
        if (mode == QIcon::Disabled) c.setAlphaF(c.alphaF() * 0.38f);
        _paint(*painter, rect, c);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // A button asks for its icon's pixmap on every paint; the strokes are drawn once per
        // size, mode and state and kept with the icon (its colours never change).
        for (const Drawn& drawn : _drawn)
            if (drawn.size == size && drawn.mode == mode && drawn.state == state && drawn.scale == scale)
                return drawn.pixmap;
        // Device pixels are the logical size times the scale: 20×20 at scale 2 is 40×40. The ratio
        // makes the pixmap report 20×20 again.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is stored and returned.
            QPainter p(&pm);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        // When the list is full the oldest entry drops out; a cache hit does not move an entry.
        if (_drawn.size() == kKept) _drawn.removeFirst();
        _drawn.append({size, mode, state, scale, pm});
        return pm;
    }
    // The clone gets the painter function and both colours, but an empty cache.
    QIconEngine* clone() const override { return new GlyphEngine(_paint, _color, _checked); }

private:
    struct Drawn {
        QSize size;
        QIcon::Mode mode;
        QIcon::State state;
        qreal scale;
        QPixmap pixmap;
    };
    static constexpr qsizetype kKept = 6; // a button's sizes and modes, both states

    Glyph::Painter _paint;
    QColor _color;
    QColor _checked;
    QList<Drawn> _drawn;
};

} // namespace

QIcon Glyph::icon(Painter paint, const QColor& color, const QColor& checkedColor)
{
    // QIcon takes ownership of the engine.
    return QIcon(new GlyphEngine(std::move(paint), color, checkedColor));
}
