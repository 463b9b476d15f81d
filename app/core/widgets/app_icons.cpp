/*
 * Draws the application's named line icons from short recipes: draw turns each AppIcons::Name into
 * calls on a Glyph (rect, circle, arc, poly, line, path and others), with every point kept between
 * 0 and 24 on each axis. paint hands draw to Glyph::paint for one rectangle and colour. icon wraps
 * the same paint in a callback for Glyph::icon, with a second colour for the checked state.
 * paintOnwards mirrors that painting horizontally for right-to-left layouts. Nothing is kept
 * between calls.
 */
#include "app_icons.h"

#include <QFont>
#include <QtMath>

#include "glyph.h"

namespace {

using Name = AppIcons::Name;

// Each case adds its icon's strokes to g in order. Names that share an outline share a case (Cart
// with AddCart, CartOut with CartIn, ZoomIn with ZoomOut) and branch on name only for the part
// that differs. A name with no case here draws nothing, as the switch has no default.
void draw(Glyph& g, Name name)
{
    switch (name) {
    case Name::Dashboard:
        g.rect(3, 3, 8, 10, 1.5);
        g.rect(13, 3, 8, 6, 1.5);
        g.rect(3, 15, 8, 6, 1.5);
        g.rect(13, 11, 8, 10, 1.5);
        break;
    case Name::People:
        g.person(9, 8);
        g.circle(16.5, 8.5, 2.6);
        g.arc(16.5, 17.5, 5.0, 20, 110);
        break;
    case Name::Inventory:
        g.rect(3, 4, 18, 5, 1);
        g.rect(4.5, 9, 15, 11, 1);
        g.line(10, 12.5, 14, 12.5);
        break;
    case Name::More:
        g.circle(5, 12, 1.6, true);
        g.circle(12, 12, 1.6, true);
        g.circle(19, 12, 1.6, true);
        break;
    case Name::Business:
        g.poly({{3, 9}, {5, 4}, {19, 4}, {21, 9}}, false);
        g.line(3, 9, 21, 9);
        g.rect(4.5, 9, 15, 11);
        g.rect(9.5, 14, 5, 6);
        break;
    case Name::Person:
        g.circle(12, 8, 4);
        g.arc(12, 21, 8, 20, 140);
        break;
    case Name::AdminShield:
        g.poly({{12, 2.5}, {20, 6}, {20, 11.5}, {12, 21.5}, {4, 11.5}, {4, 6}}, true);
        g.poly({{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
        break;
    case Name::Analytics:
        g.rect(3, 3, 18, 18, 2);
        g.line(8, 16, 8, 12);
        g.line(12, 16, 12, 8);
        g.line(16, 16, 16, 13);
        break;
    case Name::Book:
        g.rect(5, 3, 14, 18, 1.5);
        g.line(8, 3, 8, 21);
        g.line(11, 8, 16, 8);
        g.line(11, 11, 16, 11);
        break;
    case Name::Cart:
    case Name::AddCart:
        g.poly({{2.5, 4}, {5, 4}, {7.5, 15}, {18, 15}, {20.5, 7}, {6, 7}});
        g.circle(9, 19, 1.5);
        g.circle(17, 19, 1.5);
        if (name == Name::AddCart) g.plus(13, 10.5, 2.2);
        break;
    case Name::Bag:
        g.rect(4, 8, 16, 13, 2);
        g.arc(12, 8, 4, 0, 180);
        break;
    case Name::Payments:
        g.rect(2.5, 6, 19, 12, 1.5);
        g.circle(12, 12, 2.6);
        // Two lines only 0.01 long, at opposite corners of the note, each mark a single spot
        // rather than a visible stroke.
        g.line(5.5, 9, 5.5, 9.01);
        g.line(18.5, 15, 18.5, 15.01);
        break;
    case Name::Reply: {
        QPainterPath p;
        // The path curves from (20,19) down to (10,10) and then runs straight to (4,10), where the
        // three-point head below has its tip.
        p.moveTo(20, 19);
        p.cubicTo(20, 13, 16, 10, 10, 10);
        p.lineTo(4, 10);
        g.path(p);
        g.poly({{9, 5}, {4, 10}, {9, 15}});
        break;
    }
    case Name::AddCircle:
        g.circle(12, 12, 9);
        g.plus(12, 12, 4.5);
        break;
    case Name::Attach: {
        QPainterPath p;
        p.moveTo(16, 7);
        p.lineTo(16, 16);
        // Qt counts positive angles counter-clockwise from three o'clock, so this arc starts at 0
        // degrees, which is (16,16) where the line ended. It sweeps -180 degrees clockwise through
        // (12,20) to (8,16). Every arc in this path starts at the current point, so arcTo adds no
        // joining segment.
        p.arcTo(QRectF(8, 12, 8, 8), 0, -180);
        p.lineTo(8, 6);
        // From 180 degrees at (8,6), over the top at (11,2.5), to (14,6).
        p.arcTo(QRectF(8, 2.5, 6, 7), 180, -180);
        p.lineTo(14, 15);
        // The inner turn, radius 2 about (12,15), runs from (14,15) under (12,17) to (10,15),
        // leaving the wire's end at (10,7).
        p.arcTo(QRectF(10, 13, 4, 4), 0, -180);
        p.lineTo(10, 7);
        g.path(p);
        break;
    }
    case Name::LineChart:
        g.poly({{3, 17}, {9, 11}, {13, 14}, {21, 6}});
        g.line(3, 21, 21, 21);
        break;
    case Name::Summary:
        g.poly({{5, 3}, {15, 3}, {19, 7}, {19, 21}, {5, 21}}, true);
        g.line(8, 11, 16, 11);
        g.line(8, 14.5, 16, 14.5);
        g.line(8, 18, 13, 18);
        break;
    case Name::Warning:
        g.poly({{12, 3}, {22, 20}, {2, 20}}, true);
        g.line(12, 9, 12, 14);
        g.circle(12, 17, 0.9, true);
        break;
    case Name::Moon: {
        QPainterPath outer;
        // The bite's centre lies 5 across and 4 up from (12,12), about 6.4 away. With radius 7 it
        // removes the upper right of the 8.5 disc and leaves a crescent.
        outer.addEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath bite;
        bite.addEllipse(QPointF(17, 8), 7, 7);
        g.path(outer.subtracted(bite), true);
        break;
    }
    case Name::Sun:
        g.circle(12, 12, 4);
        // Eight rays at 45 degree steps, each from radius 6.5 to 9 about the centre. For i = 2, a
        // is 90 degrees, and with y growing downwards the ray runs from (12,18.5) to (12,21).
        for (int i = 0; i < 8; ++i) {
            const double a = qDegreesToRadians(45.0 * i);
            g.line(12 + 6.5 * qCos(a), 12 + 6.5 * qSin(a), 12 + 9 * qCos(a), 12 + 9 * qSin(a));
        }
        break;
    case Name::Fingerprint:
        // Four arcs about (12,13). Each step adds 2.3 to the radius and takes 10 and 20 from the
        // two angle values: i = 0 gives radius 2.5 with 200 and -220, i = 3 gives radius 9.4 with
        // 170 and -160.
        for (int i = 0; i < 4; ++i)
            g.arc(12, 13, 2.5 + 2.3 * i, 200 - 10 * i, -(220 - 20 * i));
        g.line(12, 13, 12, 17);
        break;
    case Name::Language:
        g.circle(12, 12, 9);
        g.line(3, 12, 21, 12);
        // The lambda is called in place, so the 4 by 9 ellipse is passed as a single expression.
        g.path([] {
            QPainterPath p;
            p.addEllipse(QPointF(12, 12), 4, 9);
            return p;
        }());
        break;
    case Name::Receipt:
        g.poly({{5, 2.5}, {5, 21.5}, {8, 19.5}, {10.5, 21.5}, {13.5, 19.5}, {16, 21.5}, {19, 19.5}, {19, 2.5}}, true);
        g.line(8.5, 8, 15.5, 8);
        g.line(8.5, 12, 15.5, 12);
        break;
    case Name::Scanner:
        g.poly({{3, 8}, {3, 3}, {8, 3}});
        g.poly({{16, 3}, {21, 3}, {21, 8}});
        g.poly({{21, 16}, {21, 21}, {16, 21}});
        g.poly({{8, 21}, {3, 21}, {3, 16}});
        g.line(6, 12, 18, 12);
        break;
    case Name::Wallet:
        g.rect(3, 6, 18, 14, 2);
        g.poly({{5, 6}, {16, 3}, {17, 6}});
        g.rect(14, 11, 7, 4, 1);
        break;
    case Name::Group:
        g.person(12, 8, 0.9);
        g.circle(5, 9.5, 2.2);
        g.circle(19, 9.5, 2.2);
        g.arc(5, 18, 4, 40, 100);
        g.arc(19, 18, 4, 40, 100);
        break;
    case Name::Megaphone:
        g.poly({{3, 9}, {8, 9}, {18, 4}, {18, 20}, {8, 15}, {3, 15}}, true);
        g.line(8, 9, 8, 15);
        g.poly({{6, 15}, {8, 21}, {11, 21}, {10, 16.5}});
        g.line(20.5, 10, 20.5, 14);
        break;
    case Name::SwitchAccount:
        g.rect(7, 2.5, 14.5, 14.5, 2);
        g.circle(14.25, 8, 2.4);
        g.arc(14.25, 16, 4.5, 30, 120);
        g.poly({{3, 7}, {3, 21}, {17, 21}});
        break;
    case Name::Gear:
        g.circle(12, 12, 3);
        // The rays start at radius 6, half a unit inside the 6.5 ring drawn after them, so each
        // ray overlaps the ring. Their outer ends reach radius 9.
        for (int i = 0; i < 8; ++i) {
            const double a = qDegreesToRadians(45.0 * i);
            g.line(12 + 6 * qCos(a), 12 + 6 * qSin(a), 12 + 9 * qCos(a), 12 + 9 * qSin(a));
        }
        g.circle(12, 12, 6.5);
        break;
    case Name::Sync:
        // Two arcs of equal span whose start values lie 180 apart. Each poly below puts a head at
        // one open end, one on the left and one on the right.
        g.arc(12, 12, 7.5, 30, 150);
        g.arc(12, 12, 7.5, 210, 150);
        g.poly({{2.5, 9}, {4.5, 12.5}, {7.5, 10}});
        g.poly({{21.5, 15}, {19.5, 11.5}, {16.5, 14}});
        break;
    case Name::Headset:
        g.arc(12, 13, 8, 0, 180);
        g.fillRect(3, 13, 4, 7, 1.5);
        g.fillRect(17, 13, 4, 7, 1.5);
        break;
    case Name::Info:
        g.circle(12, 12, 9);
        g.line(12, 11, 12, 17);
        g.circle(12, 7.5, 1, true);
        break;
    case Name::Download:
        g.line(12, 3, 12, 15);
        g.poly({{7, 10}, {12, 15}, {17, 10}});
        g.line(4, 20, 20, 20);
        break;
    case Name::Logout:
        g.poly({{13, 3}, {4, 3}, {4, 21}, {13, 21}});
        g.line(9, 12, 21, 12);
        g.poly({{17, 8}, {21, 12}, {17, 16}});
        break;
    case Name::AdminPanel:
        g.person(10, 8);
        g.circle(18, 17, 2.5);
        g.circle(18, 17, 4.2);
        break;
    case Name::ChevronRight:
        g.poly({{9, 5}, {16, 12}, {9, 19}});
        break;
    case Name::Check:
        g.poly({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}});
        break;
    case Name::PersonAdd:
        g.person(9, 8);
        g.plus(18.5, 9, 3);
        break;
    case Name::CartOut:
    case Name::CartIn:
        g.poly({{2.5, 4}, {5, 4}, {7.5, 15}, {18, 15}, {20.5, 7}, {6, 7}});
        g.circle(9, 19, 1.5);
        g.circle(17, 19, 1.5);
        // An arrow leaving the cart upwards, or dropping into it.
        if (name == Name::CartOut) {
            g.line(13.5, 12.5, 13.5, 1.5);
            g.poly({{10.5, 4.5}, {13.5, 1.5}, {16.5, 4.5}});
        } else {
            g.line(13.5, 0.5, 13.5, 11.5);
            g.poly({{10.5, 8.5}, {13.5, 11.5}, {16.5, 8.5}});
        }
        break;
    case Name::ArrowIn:
        g.line(19, 5, 6, 18);
        g.poly({{6, 10}, {6, 18}, {14, 18}});
        break;
    case Name::ArrowOut:
        g.line(5, 19, 18, 6);
        g.poly({{10, 6}, {18, 6}, {18, 14}});
        break;
    case Name::Folder:
        g.poly({{3, 6}, {9, 6}, {11, 8}, {21, 8}, {21, 19}, {3, 19}}, true);
        break;
    case Name::Edit:
        g.poly({{4, 20}, {5, 15.5}, {16, 4.5}, {19.5, 8}, {8.5, 19}}, true);
        g.line(13.5, 7, 17, 10.5);
        break;
    case Name::Search:
        g.circle(10, 10, 6);
        g.line(14.5, 14.5, 20.5, 20.5);
        break;
    case Name::Clear:
        g.line(6, 6, 18, 18);
        g.line(18, 6, 6, 18);
        break;
    case Name::Add:
        g.plus(12, 12, 7);
        break;
    case Name::Back:
        g.line(20, 12, 4.5, 12);
        g.poly({{10.5, 6}, {4.5, 12}, {10.5, 18}});
        break;
    case Name::Lock: {
        g.rect(5, 11, 14, 10, 2);
        QPainterPath shackle;
        // The shackle rises from (8,11) to (8,7) and turns clockwise over the top at (12,3),
        // radius 4 about (12,7). It comes down on the right from (16,7) to (16,11).
        shackle.moveTo(8, 11);
        shackle.lineTo(8, 7);
        shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
        shackle.lineTo(16, 11);
        g.path(shackle);
        g.circle(12, 16, 1.3, true);
        break;
    }
    case Name::Print:
        g.poly({{7, 8}, {7, 3}, {17, 3}, {17, 8}});
        g.poly({{7, 17}, {3, 17}, {3, 8}, {21, 8}, {21, 17}, {17, 17}});
        g.rect(7, 13, 10, 8);
        g.circle(17.5, 11, 0.9, true);
        break;
    case Name::Share:
        g.circle(18, 5, 2.6);
        g.circle(6, 12, 2.6);
        g.circle(18, 19, 2.6);
        g.line(8.3, 10.7, 15.7, 6.3);
        g.line(8.3, 13.3, 15.7, 17.7);
        break;
    case Name::Gavel:
        g.poly({{7.5, 3.5}, {14.5, 10.5}, {11.5, 13.5}, {4.5, 6.5}}, true);
        g.line(13, 12, 20.5, 19.5);
        g.line(3, 21, 12, 21);
        break;
    case Name::Handshake:
        g.poly({{2, 9}, {6, 6}, {10, 8}, {14, 6}, {22, 9}});
        g.poly({{5, 15}, {9, 18.5}, {11, 17}, {13, 18.5}, {19, 13}});
        g.line(10, 8, 7, 11);
        g.line(13, 11, 17, 14.5);
        break;
    case Name::Chat:
        g.poly({{4, 4}, {20, 4}, {20, 16}, {9, 16}, {4, 20}}, true);
        g.line(8, 9, 16, 9);
        g.line(8, 12, 13, 12);
        break;
    case Name::Envelope:
        g.rect(3, 5.5, 18, 13, 2);
        g.poly({{3.5, 6.5}, {12, 13}, {20.5, 6.5}});
        break;
    case Name::Phone: {
        QPainterPath handset;
        handset.moveTo(6.5, 3.5);
        handset.lineTo(9.5, 3.5);
        handset.lineTo(10.5, 8);
        handset.lineTo(8.5, 9.5);
        handset.cubicTo(9.5, 12, 12, 14.5, 14.5, 15.5);
        handset.lineTo(16, 13.5);
        handset.lineTo(20.5, 14.5);
        handset.lineTo(20.5, 17.5);
        handset.cubicTo(20.5, 19.5, 19, 20.5, 17.5, 20.5);
        handset.cubicTo(10, 19.5, 4.5, 14, 3.5, 6.5);
        handset.cubicTo(3.5, 5, 4.5, 3.5, 6.5, 3.5);
        g.path(handset);
        break;
    }
    case Name::OpenExternal:
        g.poly({{11, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 13}});
        g.poly({{14, 4}, {20, 4}, {20, 10}});
        g.line(20, 4, 11, 13);
        break;
    case Name::DeleteForever:
        g.line(4, 6, 20, 6);
        g.poly({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}});
        g.poly({{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}});
        g.line(9.5, 10.5, 14.5, 16);
        g.line(14.5, 10.5, 9.5, 16);
        break;
    case Name::Upload:
        g.line(12, 16, 12, 4);
        g.poly({{7, 9}, {12, 4}, {17, 9}});
        g.line(4, 20, 20, 20);
        break;
    case Name::Store:
        g.poly({{3, 9}, {4.5, 4}, {19.5, 4}, {21, 9}}, true);
        g.poly({{4.5, 9}, {4.5, 20}, {19.5, 20}, {19.5, 9}});
        g.rect(9.5, 13.5, 5, 6.5);
        break;
    case Name::Till:
        g.rect(3, 10, 18, 10, 1.5);
        g.rect(6, 4, 12, 6);
        g.line(7, 14, 11, 14);
        g.line(13, 14, 17, 14);
        g.line(7, 17, 17, 17);
        break;
    case Name::MoreVertical:
        g.circle(12, 5, 1.6, true);
        g.circle(12, 12, 1.6, true);
        g.circle(12, 19, 1.6, true);
        break;
    case Name::Clock:
        g.circle(12, 12, 9);
        g.poly({{12, 7}, {12, 12}, {16, 14}});
        break;
    case Name::PdfFile: {
        g.poly({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}, true);
        g.poly({{15, 2}, {15, 7}, {20, 7}});
        QPainterPath text;
        // Adds "PDF" as outlines of a 6 pixel bold font. addText takes (6.6,17) as the left end of
        // the text's baseline.
        QFont f(QStringLiteral("Noto Sans"));
        f.setPixelSize(6);
        f.setBold(true);
        text.addText(QPointF(6.6, 17), f, QStringLiteral("PDF"));
        g.path(text, true);
        break;
    }
    case Name::Eye: {
        QPainterPath p;
        p.moveTo(2, 12);
        // For a quadratic curve the middle point's y is 0.25*12 + 0.5*2 + 0.25*12 = 7. So the
        // upper lid peaks at y 7 and the lower one, through control y 22, dips to y 17.
        p.quadTo(12, 2, 22, 12);
        p.quadTo(12, 22, 2, 12);
        g.path(p);
        g.circle(12, 12, 3);
        break;
    }
    case Name::Error:
        g.circle(12, 12, 9);
        g.line(12, 7, 12, 13);
        g.circle(12, 16.5, 1, true);
        break;
    case Name::Refresh:
        g.arc(12, 12, 8, 60, 270);
        g.poly({{13, 3}, {16.5, 5}, {13.5, 8.5}});
        break;
    case Name::ZoomIn:
    case Name::ZoomOut:
        g.circle(10, 10, 7);
        g.line(15, 15, 21, 21);
        // Both names draw the horizontal bar. ZoomIn adds the vertical one, turning the minus into
        // a plus.
        g.line(7, 10, 13, 10);
        if (name == Name::ZoomIn) g.line(10, 7, 10, 13);
        break;
    case Name::Delete:
        g.line(4, 6, 20, 6);
        g.poly({{9, 6}, {10, 3}, {14, 3}, {15, 6}});
        g.poly({{6, 6}, {7, 21}, {17, 21}, {18, 6}});
        g.line(10, 10, 10, 17);
        g.line(14, 10, 14, 17);
        break;
    case Name::Truck:
        g.rect(2, 6, 12, 10, 1);
        g.poly({{14, 9}, {18.5, 9}, {22, 13}, {22, 16}, {14, 16}}, true);
        g.circle(6.5, 18, 2);
        g.circle(17.5, 18, 2);
        break;
    case Name::Calendar:
        g.rect(3, 5, 18, 16, 2);
        g.line(3, 10, 21, 10);
        g.line(8, 3, 8, 7);
        g.line(16, 3, 16, 7);
        break;
    case Name::Camera:
        g.poly({{3, 8}, {7, 8}, {9, 5}, {15, 5}, {17, 8}, {21, 8}, {21, 19}, {3, 19}}, true);
        g.circle(12, 13, 3.5);
        break;
    case Name::Image:
        g.rect(3, 4, 18, 16, 2);
        g.circle(8.5, 9, 1.6);
        g.poly({{3, 17}, {9, 12}, {13, 15.5}, {16, 13}, {21, 17}});
        break;
    case Name::AddPhoto:
        g.poly({{14, 5}, {3, 5}, {3, 20}, {19, 20}, {19, 11}});
        g.poly({{3, 17}, {8, 12}, {12, 15.5}, {14.5, 13.5}, {19, 17}});
        g.line(19, 2, 19, 8);
        g.line(16, 5, 22, 5);
        break;
    }
}

} // namespace

QIcon AppIcons::icon(Name name, const QColor& color)
{
    // Uses the same colour for the normal and the checked state.
    return icon(name, color, color);
}

QIcon AppIcons::icon(Name name, const QColor& color, const QColor& checkedColor)
{
    // The drawing never holds a colour. The colour reaches it only through the callback's third
    // argument, so one drawing serves both colours given to Glyph::icon. name is captured by
    // value.
    return Glyph::icon([name](QPainter& p, const QRect& r, const QColor& c) { AppIcons::paint(p, r, name, c); }, color,
                       checkedColor);
}

void AppIcons::paint(QPainter& painter, const QRectF& rect, Name name, const QColor& color)
{
    // Glyph::paint gets the rectangle and colour and runs draw for this name. draw itself sees
    // neither the rectangle nor the colour.
    Glyph::paint(painter, rect, color, [name](Glyph& g) { draw(g, name); });
}

void AppIcons::paintOnwards(QPainter& painter, const QRectF& rect, Name name, const QColor& color,
                            Qt::LayoutDirection direction)
{
    // Any direction other than RightToLeft paints the glyph as drawn.
    if (direction != Qt::RightToLeft) return paint(painter, rect, name, color);
    painter.save();
    // The translate and scale map x to left + right - x, a mirror about the rectangle's vertical
    // centre line; y is unchanged. With left 10 and width 20 (right 30), a point at x 12 lands at
    // 28. save and restore hand the caller back its transform.
    painter.translate(rect.left() + rect.right(), 0);
    painter.scale(-1, 1);
    paint(painter, rect, name, color);
    painter.restore();
}
