/*
 * Draws the icon of each industry preset through Glyph. draw picks the shapes by code point. paint
 * hands those shapes to Glyph::paint for a given rectangle and colour. icon wraps paint into a
 * QIcon for the drop-down. A code point with no case of its own, including 0, falls to the default
 * shapes.
 */
#include "industry_icons.h"

#include <QPainterPath>

#include "core/widgets/glyph.h"

namespace {

// Each case lists shapes in Glyph's coordinates for one code point. A code point stored with a
// preset needs its own case here, or that preset draws the default mark.
void draw(Glyph& g, int codePoint)
{
    switch (codePoint) {
    case 0xE15D: // clothing: a hanger
        g.arc(12, 6, 2.2, -90, 270);
        g.line(12, 8.2, 12, 10);
        g.poly({{12, 10}, {21, 17}, {3, 17}}, true);
        break;
    case 0xE59B: // grocery: a basket
        g.poly({{3, 10}, {21, 10}, {18.5, 20}, {5.5, 20}}, true);
        g.line(7, 10, 11, 4);
        g.line(17, 10, 13, 4);
        g.line(9, 13.5, 9, 16.5);
        g.line(12, 13.5, 12, 16.5);
        g.line(15, 13.5, 15, 16.5);
        break;
    case 0xE1CB: // electronics: a screen beside a phone
        g.rect(2.5, 5, 13, 9, 1);
        g.line(6, 17, 12, 17);
        g.rect(16.5, 8, 5, 11, 1);
        g.line(18.5, 17, 19.5, 17);
        break;
    case 0xE116: // hardware: a wrench
        g.circle(16, 8, 4);
        g.line(13.2, 10.8, 4, 20);
        g.line(16, 8, 19, 5);
        break;
    case 0xE3D8: // pharmacy: a bag with a cross
        g.rect(3, 7, 18, 13, 2);
        g.rect(9, 4, 6, 3, 1);
        g.plus(12, 13.5, 3.2);
        break;
    case 0xE532: // restaurant: fork and knife
        g.line(7, 3, 7, 21);
        g.line(4.5, 3, 4.5, 8);
        g.line(9.5, 3, 9.5, 8);
        g.arc(7, 8, 2.5, 180, 180);
        g.poly({{17, 21}, {17, 3}, {14.5, 8}, {14.5, 13}, {17, 13}});
        break;
    case 0xE1D7: // automobile: a car
        g.poly({{3, 16}, {3, 12}, {6, 6}, {18, 6}, {21, 12}, {21, 16}}, true);
        g.line(3, 12, 21, 12);
        g.circle(7, 17.5, 2, true);
        g.circle(17, 17.5, 2, true);
        break;
    // Also reached for any unknown or removed code point, so every category still gets a mark.
    default: // other: shapes
        g.poly({{12, 3}, {17, 11}, {7, 11}}, true);
        g.circle(17, 17, 3.5);
        g.rect(3.5, 13.5, 7, 7, 1);
        break;
    }
}

} // namespace

QIcon IndustryIcons::icon(int codePoint, const QColor& color)
{
    // Both colour arguments of Glyph::icon are the given colour. The lambda paints with whichever
    // colour Glyph::icon passes it.
    return Glyph::icon(
        [codePoint](QPainter& p, const QRect& rect, const QColor& c) { paint(p, QRectF(rect), codePoint, c); }, color,
        color);
}

void IndustryIcons::paint(QPainter& painter, const QRectF& rect, int codePoint, const QColor& color)
{
    // draw only records shapes on the Glyph; Glyph::paint fits them to rect and strokes them in
    // color.
    Glyph::paint(painter, rect, color, [codePoint](Glyph& g) { draw(g, codePoint); });
}
