/*
 * Draws a fixed set of line pictures with QPainter on a 24 × 24 grid and wraps them as QIcons.
 * paint() saves the painter, scales the grid onto the target rectangle, sets a round-capped
 * 1.8-unit pen and no brush, hands off to one drawing function per glyph, then restores. icon()
 * returns a QIcon whose engine keeps the glyph and colour and calls paint() at whatever size is
 * asked for. The drawing functions rely on the pen and scale that paint() sets up and use grid
 * coordinates only.
 */
#include "report_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ReportGlyphs {

namespace {

// Grid units, not pixels: paint() has already scaled the painter so 24 units fill the target.
void till(QPainter& p)
{
    p.drawRoundedRect(QRectF(3, 10, 18, 10), 1.5, 1.5);
    p.drawRect(QRectF(6, 4, 12, 6));
    p.drawLine(QPointF(7, 14), QPointF(11, 14));
    p.drawLine(QPointF(13, 14), QPointF(17, 14));
    p.drawLine(QPointF(7, 17), QPointF(17, 17));
}

void bag(QPainter& p)
{
    QPainterPath body;
    body.moveTo(5, 8);
    body.lineTo(19, 8);
    body.lineTo(20, 21);
    body.lineTo(4, 21);
    body.closeSubpath();
    p.drawPath(body);
    QPainterPath handle;
    handle.moveTo(9, 10);
    handle.lineTo(9, 6);
    // The arc's box is centred at (12, 6) with radius 3; starting at 180° and sweeping −180° it
    // runs from (9, 6) over the top to (15, 6), then the line drops to (15, 10).
    handle.arcTo(QRectF(9, 3, 6, 6), 180, -180);
    handle.lineTo(15, 10);
    p.drawPath(handle);
}

void returnArrow(QPainter& p)
{
    QPainterPath path;
    path.moveTo(9, 5);
    path.lineTo(4, 10);
    path.lineTo(9, 15);
    p.drawPath(path);
    QPainterPath tail;
    tail.moveTo(4, 10);
    tail.lineTo(14, 10);
    // The box is centred at (14, 15) with radius 5; from 90° (the top, (14, 10)) a −180° sweep
    // curves through (19, 15) down to (14, 20), and the line runs back left to (10, 20).
    tail.arcTo(QRectF(9, 10, 10, 10), 90, -180);
    tail.lineTo(10, 20);
    p.drawPath(tail);
}

void clip(QPainter& p)
{
    QPainterPath path;
    path.moveTo(16, 7);
    path.lineTo(16, 16);
    // Each arcTo first draws a line from the current point to the arc's start; the three boxes, 8,
    // 6 and 4 units wide, make the clip's nested bends.
    path.arcTo(QRectF(8, 12, 8, 8), 0, -180);
    path.lineTo(8, 6);
    path.arcTo(QRectF(8, 2, 6, 6), 180, -180);
    path.lineTo(14, 15);
    path.arcTo(QRectF(10, 13, 4, 4), 0, -180);
    path.lineTo(10, 7);
    p.drawPath(path);
}

void clock(QPainter& p)
{
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 7), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(16, 14));
}

void receipt(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 3);
    path.lineTo(19, 3);
    path.lineTo(19, 21);
    // The bottom edge zigzags between y = 21 and y = 19 for a torn-paper look.
    path.lineTo(16.5, 19);
    path.lineTo(14, 21);
    path.lineTo(12, 19);
    path.lineTo(10, 21);
    path.lineTo(7.5, 19);
    path.lineTo(5, 21);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(8, 8), QPointF(16, 8));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(8, 16), QPointF(13, 16));
}

void pdf(QPainter& p)
{
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(15, 2);
    page.lineTo(20, 7);
    page.lineTo(20, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(15, 2), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(20, 7));
    QFont f = p.font();
    // Pixel size 6 is in grid units, so the text scales with the glyph; the font change is undone
    // by paint()'s restore.
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(5, 11, 15, 8), Qt::AlignCenter, QStringLiteral("PDF"));
}

void eye(QPainter& p)
{
    QPainterPath path;
    path.moveTo(2, 12);
    path.quadTo(12, 2, 22, 12);
    path.quadTo(12, 22, 2, 12);
    p.drawPath(path);
    p.drawEllipse(QRectF(9, 9, 6, 6));
}

void error(QPainter& p)
{
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 7), QPointF(12, 13));
    p.drawPoint(QPointF(12, 16.5));
}

void more(QPainter& p)
{
    // The only glyph that sets a brush: its dots are filled in the pen's colour, and paint()'s
    // restore clears the brush afterwards.
    const QBrush brush = QBrush(p.pen().color());
    p.setBrush(brush);
    for (double y : {5.0, 12.0, 19.0}) p.drawEllipse(QPointF(12, y), 1.6, 1.6);
}

void refresh(QPainter& p)
{
    QPainterPath arc;
    // arcMoveTo puts the start at 60° without drawing; the 270° sweep leaves a 90° gap where the
    // arrow head sits.
    arc.arcMoveTo(QRectF(4, 4, 16, 16), 60);
    arc.arcTo(QRectF(4, 4, 16, 16), 60, 270);
    p.drawPath(arc);
    QPainterPath head;
    head.moveTo(13, 3);
    head.lineTo(16.5, 5);
    head.lineTo(13.5, 8.5);
    p.drawPath(head);
}

void share(QPainter& p)
{
    p.drawEllipse(QRectF(15, 2, 6, 6));
    p.drawEllipse(QRectF(3, 9, 6, 6));
    p.drawEllipse(QRectF(15, 16, 6, 6));
    p.drawLine(QPointF(8.5, 10.5), QPointF(15.5, 6.5));
    p.drawLine(QPointF(8.5, 13.5), QPointF(15.5, 17.5));
}

void zoom(QPainter& p, bool in)
{
    p.drawEllipse(QRectF(3, 3, 14, 14));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    // The horizontal bar alone is the minus; zooming in adds the vertical bar to make a plus.
    if (in) p.drawLine(QPointF(10, 7), QPointF(10, 13));
}

void pencil(QPainter& p)
{
    QPainterPath path;
    path.moveTo(4, 20);
    path.lineTo(5, 15);
    path.lineTo(16, 4);
    path.lineTo(20, 8);
    path.lineTo(9, 19);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(14, 6), QPointF(18, 10));
}

void printer(QPainter& p)
{
    p.drawRect(QRectF(7, 3, 10, 5));
    p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
    p.drawRect(QRectF(7, 14, 10, 7));
}

void bin(QPainter& p)
{
    p.drawLine(QPointF(4, 6), QPointF(20, 6));
    p.drawLine(QPointF(9, 6), QPointF(10, 3));
    p.drawLine(QPointF(10, 3), QPointF(14, 3));
    p.drawLine(QPointF(14, 3), QPointF(15, 6));
    QPainterPath can;
    can.moveTo(6, 6);
    can.lineTo(7, 21);
    can.lineTo(17, 21);
    can.lineTo(18, 6);
    p.drawPath(can);
    p.drawLine(QPointF(10, 10), QPointF(10, 17));
    p.drawLine(QPointF(14, 10), QPointF(14, 17));
}

class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(Glyph glyph, QColor color) : _glyph(glyph), _color(color) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor c = _color;
        // Only the Disabled mode changes the look, fading to 40 % alpha; every state draws the
        // same.
        if (mode == QIcon::Disabled) c.setAlphaF(0.4f);
        ReportGlyphs::paint(*painter, rect, _glyph, c);
    }
    // QIcon copies its engine through clone; the copy keeps the same glyph and colour.
    QIconEngine* clone() const override { return new GlyphEngine(_glyph, _color); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // Filled transparent first so that only the strokes show in the pixmap.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(), size), mode, state);
        return pm;
    }

private:
    Glyph _glyph;
    QColor _color;
};

} // namespace

// The painter's state is saved and restored, so the caller's pen, brush, font and transform
// survive. For a 48 × 48 rectangle the scale is 2: grid point (12, 12) lands 24 px right of and
// below its top left, and the 1.8 pen becomes 3.6 px wide because the pen scales too.
void paint(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    // x and y are scaled separately, so a rectangle that is not square stretches the glyph.
    painter.scale(rect.width() / 24.0, rect.height() / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Till: till(painter); break;
    case Glyph::Bag: bag(painter); break;
    case Glyph::Return: returnArrow(painter); break;
    case Glyph::Clip: clip(painter); break;
    case Glyph::Clock: clock(painter); break;
    case Glyph::Receipt: receipt(painter); break;
    case Glyph::Pdf: pdf(painter); break;
    case Glyph::Eye: eye(painter); break;
    case Glyph::Error: error(painter); break;
    case Glyph::More: more(painter); break;
    case Glyph::Refresh: refresh(painter); break;
    case Glyph::Share: share(painter); break;
    case Glyph::ZoomIn: zoom(painter, true); break;
    case Glyph::ZoomOut: zoom(painter, false); break;
    case Glyph::Pencil: pencil(painter); break;
    case Glyph::Printer: printer(painter); break;
    case Glyph::Bin: bin(painter); break;
    }
    painter.restore();
}

QIcon icon(Glyph glyph, const QColor& color)
{
    // The QIcon takes ownership of the engine it is given.
    return QIcon(new GlyphEngine(glyph, color));
}

} // namespace ReportGlyphs
