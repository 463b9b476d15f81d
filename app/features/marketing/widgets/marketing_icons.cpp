// See marketing_icons.h. Marks drawn large and faint on a card (star, flower) are filled shapes,
// so they read as one soft patch rather than a wire outline.
#include "marketing_icons.h"

#include <QtMath>

#include "core/widgets/glyph.h"

namespace {

using I = MarketingIcon;

// Builds a star from ten points that alternate between the outer and the inner radius, 36 degrees
// apart, starting straight up because y grows downward. With outer 10 at (12, 12.5), the first
// point is (12, 2.5).
QPainterPath star(double cx, double cy, double outer, double inner)
{
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF pt(cx + r * qCos(a), cy + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Draws a four-pointed sparkle: each quad curve runs from one tip to the next with the centre as
// its control point, so the sides bow inward; r is each tip's distance from the centre.
void sparkle(Glyph& g, double cx, double cy, double r, bool filled)
{
    QPainterPath p;
    p.moveTo(cx, cy - r);
    p.quadTo(cx, cy, cx + r, cy);
    p.quadTo(cx, cy, cx, cy + r);
    p.quadTo(cx, cy, cx - r, cy);
    p.quadTo(cx, cy, cx, cy - r);
    g.path(p, filled);
}

// Coordinates are on the 24 × 24 grid. The switch has no default, so an icon with no case here
// draws nothing.
void draw(Glyph& g, MarketingIcon icon)
{
    switch (icon) {
    case I::Badge:
        g.rect(3, 7, 18, 14, 2);
        g.rect(9.5, 3, 5, 6, 1);
        g.circle(9, 13, 2);
        g.line(6, 18, 12, 18);
        g.line(14.5, 12.5, 18, 12.5);
        g.line(14.5, 15.5, 18, 15.5);
        break;
    case I::Sparkles:
        sparkle(g, 10, 13, 7, true);
        sparkle(g, 18.5, 5.5, 3, true);
        sparkle(g, 19, 18, 2.2, true);
        break;
    case I::Bolt:
        g.poly({{13.5, 2.5}, {5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {19, 10.5}, {12.5, 10.5}}, true, true);
        break;
    case I::LocationPin: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        pin.cubicTo(7, 15.5, 5, 12, 5, 9);
        // The arc starts at the circle's left side (x 5) and sweeps -180 degrees over the top of
        // the circle centred at (12, 9) to x 19, joining the two cubic sides.
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 12, 17, 15.5, 12, 21.5);
        g.path(pin);
        g.circle(12, 9, 2.5);
        break;
    }
    case I::Star:
        g.path(star(12, 12.5, 10, 4.2), true);
        break;
    case I::Flower: {
        // Six petals as one shape, so where they overlap the mark is no darker.
        QPainterPath petals;
        for (int i = 0; i < 6; ++i) {
            const double a = qDegreesToRadians(60.0 * i);
            QPainterPath petal;
            petal.addEllipse(QPointF(12 + 5.5 * qCos(a), 12 + 5.5 * qSin(a)), 4, 4);
            petals = petals.united(petal);
        }
        QPainterPath heart;
        heart.addEllipse(QPointF(12, 12), 2.2, 2.2);
        // Petal centres lie 5.5 from the middle with radius 4, so the petals reach within 1.5 of
        // it; cutting a 2.2 disc opens a round hole at the heart.
        g.path(petals.subtracted(heart), true);
        break;
    }
    case I::DashboardCustomize:
        g.rect(3, 3, 8, 8, 1);
        g.rect(13, 3, 8, 8, 1);
        g.rect(3, 13, 8, 8, 1);
        g.plus(17, 17, 3.5);
        break;
    case I::WorkspacePremium:
        g.circle(12, 9.5, 6.5);
        g.path(star(12, 9.8, 3.2, 1.4), true);
        g.poly({{8, 15}, {7, 21.5}, {12, 19.5}, {17, 21.5}, {16, 15}});
        break;
    case I::CropSquare:
        g.rect(4, 4, 16, 16, 1.5);
        break;
    case I::Eco: {
        QPainterPath leaf;
        leaf.moveTo(5, 19);
        leaf.cubicTo(3, 10, 10, 4, 20, 4);
        leaf.cubicTo(20, 14, 14, 20, 5, 19);
        g.path(leaf);
        g.line(5, 19, 14, 10);
        break;
    }
    case I::Build:
        g.poly({{14.5, 3.5}, {11, 7}, {12, 10.5}, {3.5, 19}, {5, 20.5}, {13.5, 12}, {17, 13}, {20.5, 9.5}, {17.5, 9.5}, {14.5, 6.5}},
               true);
        break;
    case I::Style:
        g.poly({{3, 9}, {11, 3}, {21, 15}, {13, 21}}, true);
        g.circle(9.5, 8.5, 1.4, true);
        break;
    case I::BusinessCenter:
        g.rect(3, 7, 18, 13, 2);
        g.poly({{9, 7}, {9, 4.5}, {15, 4.5}, {15, 7}});
        g.line(3, 12.5, 21, 12.5);
        g.fillRect(10.5, 11, 3, 3, 0.5);
        break;
    case I::BlurOn:
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col) {
                // edge is the ring a dot lies on, counted from the middle dot: ring 0 gets radius
                // 1.8, ring 1 gets 1.3 and ring 2 gets 0.7. The four corners are skipped, which
                // leaves 21 dots on a 4-unit pitch from 4 to 20.
                const double edge = std::max(std::abs(row - 2), std::abs(col - 2));
                const double r = edge == 0 ? 1.8 : edge == 1 ? 1.3 : 0.7;
                if ((row == 0 || row == 4) && (col == 0 || col == 4)) continue;
                g.circle(4 + 4 * col, 4 + 4 * row, r, true);
            }
        break;
    }
}

} // namespace

namespace MarketingIcons {

void paint(QPainter& painter, const QRectF& rect, MarketingIcon icon, const QColor& color)
{
    // paint and icon both go through draw, so a mark drawn on a card and on a tile has the same
    // shape.
    Glyph::paint(painter, rect, color, [icon](Glyph& g) { draw(g, icon); });
}

QIcon icon(MarketingIcon icon, const QColor& color, const QColor& checkedColor)
{
    // Both colours go to Glyph::icon, which redraws the mark through paint with whichever colour
    // it passes.
    return Glyph::icon([icon](QPainter& p, const QRect& r, const QColor& c) { paint(p, r, icon, c); }, color, checkedColor);
}

} // namespace MarketingIcons
