/*
 * Draws each report mark as a few strokes on a Glyph. paint() hands a drawing callback to
 * Glyph::paint, and icon() wraps paint() as the drawer Glyph::icon calls. Every coordinate used
 * lies between 1.5 and 22.5, and many marks are built symmetric about the point (12, 12). A Mark
 * value with no case here draws nothing.
 */
#include "report_marks.h"

#include "core/widgets/glyph.h"

namespace ReportMarks {

namespace {

void draw(Glyph& g, Mark mark)
{
    switch (mark) {
    // An outline of six points with two inner lines meeting at (12, 12.5).
    case Mark::Inventory:
        g.poly({{3, 8}, {12, 3.5}, {21, 8}, {21, 17}, {12, 21.5}, {3, 17}}, true);
        g.poly({{3, 8}, {12, 12.5}, {21, 8}});
        g.line(12, 12.5, 12, 21.5);
        break;
    case Mark::BarChart:
        // The three bars step 6.25 apart (4, 10.25, 16.5), each 3.5 wide, and all end at 20: 13+7,
        // 8+12 and 4+16.
        g.fillRect(4, 13, 3.5, 7, 0.5);
        g.fillRect(10.25, 8, 3.5, 12, 0.5);
        g.fillRect(16.5, 4, 3.5, 16, 0.5);
        break;
    case Mark::Hourglass:
        g.line(6, 3, 18, 3);
        g.line(6, 21, 18, 21);
        // The two side outlines mirror each other about x = 12 and touch at (12, 12); the third
        // shape marks the lower bulb.
        g.poly({{7, 3}, {7, 7}, {12, 12}, {7, 17}, {7, 21}});
        g.poly({{17, 3}, {17, 7}, {12, 12}, {17, 17}, {17, 21}});
        g.poly({{9, 19.5}, {12, 16}, {15, 19.5}}, true, true);
        break;
    case Mark::Ledger:
        g.rect(5, 3, 14, 18, 1.5);
        g.line(8, 3, 8, 21);
        g.line(11, 8, 16, 8);
        g.line(11, 12, 16, 12);
        break;
    case Mark::People:
        // The second figure is drawn at 0.85 scale, a little lower and to the right of the first.
        g.person(9, 8);
        g.person(16.5, 9, 0.85);
        break;
    case Mark::ListLines:
        // Three rows 6 units apart, each a small filled dot at x = 5 and a line from 9 to 20.
        for (double y : {6.0, 12.0, 18.0}) {
            g.circle(5, y, 1.2, true);
            g.line(9, y, 20, y);
        }
        break;
    case Mark::Alarm:
        // The two hands start at the circle's centre (12, 13); the last two lines are short
        // strokes above it on each side.
        g.circle(12, 13, 7.5);
        g.line(12, 13, 12, 9);
        g.line(12, 13, 15, 15);
        g.line(3.5, 6, 6.5, 3.5);
        g.line(20.5, 6, 17.5, 3.5);
        break;
    case Mark::Scale:
        // The beam's two hanging shapes mirror each other about x = 12, from the beam's ends at 4
        // and 20.
        g.line(12, 3, 12, 20);
        g.line(7, 20.5, 17, 20.5);
        g.line(4, 6, 20, 6);
        g.poly({{4, 6}, {1.5, 13}, {6.5, 13}}, true);
        g.poly({{20, 6}, {17.5, 13}, {22.5, 13}}, true);
        break;
    case Mark::Percent:
        // The circles sit symmetric about (12, 12), and the slash crosses between them.
        g.circle(7.5, 7.5, 2.5);
        g.circle(16.5, 16.5, 2.5);
        g.line(18, 5, 6, 19);
        break;
    case Mark::TrendUp:
        // TrendDown below is this mark flipped top to bottom: every y becomes 24 − y (17 → 7, 11 →
        // 13), with the head at the same corner.
        g.poly({{3, 17}, {9, 11}, {13, 15}, {21, 7}});
        g.poly({{15, 7}, {21, 7}, {21, 13}});
        break;
    case Mark::TrendDown:
        g.poly({{3, 7}, {9, 13}, {13, 9}, {21, 17}});
        g.poly({{15, 17}, {21, 17}, {21, 11}});
        break;
    case Mark::Bank:
        // Four columns 4 units apart under the roof shape, on a base line at y = 20.
        g.poly({{3, 9}, {12, 3.5}, {21, 9}}, true);
        for (double x : {6.0, 10.0, 14.0, 18.0}) g.line(x, 11, x, 17.5);
        g.line(3, 20, 21, 20);
        break;
    case Mark::Inbox:
        g.rect(3.5, 4, 17, 16, 2);
        g.poly({{3.5, 14}, {8.5, 14}, {10, 16.5}, {14, 16.5}, {15.5, 14}, {20.5, 14}});
        break;
    case Mark::Shield:
        // The outline is symmetric about x = 12, with a check stroke inside.
        g.poly({{12, 2.5}, {20, 5.5}, {20, 11}, {12, 21.5}, {4, 11}, {4, 5.5}}, true);
        g.poly({{8.5, 11.5}, {11, 14}, {15.5, 9}});
        break;
    case Mark::Chevron:
        // Three points only, opening to the left and pointing at x = 16.
        g.poly({{9, 5}, {16, 12}, {9, 19}});
        break;
    case Mark::Pdf:
        // The top-right corner is cut from 14 to 19, and the second shape draws the fold.
        g.poly({{5, 2.5}, {14, 2.5}, {19, 7.5}, {19, 21.5}, {5, 21.5}}, true);
        g.poly({{14, 2.5}, {14, 7.5}, {19, 7.5}});
        g.fillRect(7.5, 11.5, 9, 6, 1);
        break;
    case Mark::Table:
        g.rect(3.5, 4, 17, 16, 1.5);
        g.line(3.5, 9.5, 20.5, 9.5);
        g.line(3.5, 15, 20.5, 15);
        g.line(10, 4, 10, 20);
        break;
    case Mark::Search:
        g.circle(10, 10, 6);
        g.line(14.5, 14.5, 20.5, 20.5);
        break;
    case Mark::Sync:
        // The second arc starts 180 degrees after the first, and the second arrow head is the
        // first turned half round (12, 12): (2.5, 9) becomes (21.5, 15).
        g.arc(12, 12, 7.5, 30, 150);
        g.arc(12, 12, 7.5, 210, 150);
        g.poly({{2.5, 9}, {4.6, 12.5}, {7.5, 10}});
        g.poly({{21.5, 15}, {19.4, 11.5}, {16.5, 14}});
        break;
    case Mark::Refresh:
        // One arc with a single head near its upper end.
        g.arc(12, 12, 7.5, 60, 290);
        g.poly({{15.5, 2.8}, {16, 6}, {12.8, 6.8}});
        break;
    case Mark::Calendar:
        g.rect(3.5, 5, 17, 15.5, 2);
        g.line(3.5, 10, 20.5, 10);
        g.line(8, 3, 8, 7);
        g.line(16, 3, 16, 7);
        g.fillRect(7, 13, 3, 3, 0.5);
        break;
    case Mark::ArrowIn:
        // ArrowOut below draws the same line the other way, with its head at the opposite corner.
        g.line(18, 6, 6, 18);
        g.poly({{6, 9}, {6, 18}, {15, 18}});
        break;
    case Mark::ArrowOut:
        g.line(6, 18, 18, 6);
        g.poly({{9, 6}, {18, 6}, {18, 15}});
        break;
    case Mark::ArrowDown:
        g.line(12, 4, 12, 20);
        g.poly({{6, 14}, {12, 20}, {18, 14}});
        break;
    case Mark::Person:
        // One figure, 1.25 times the scale given to the first figure of People.
        g.person(12, 8, 1.25);
        break;
    case Mark::Business:
        // Two blocks side by side; the short lines inside them are windows.
        g.rect(4, 4, 9, 17);
        g.rect(13, 9, 7, 12);
        for (double y : {8.0, 12.0, 16.0}) g.line(7, y, 10, y);
        g.line(16, 13, 17, 13);
        g.line(16, 17, 17, 17);
        break;
    case Mark::Cart:
        // An open outline of six points, with two filled wheels at y = 19.5.
        g.poly({{2.5, 4}, {5.5, 4}, {8, 15.5}, {18.5, 15.5}, {20.5, 8}, {6.5, 8}});
        g.circle(9, 19.5, 1.5, true);
        g.circle(17, 19.5, 1.5, true);
        break;
    case Mark::MoneyOff:
        // The diagonal from corner to corner is drawn over the note.
        g.rect(3, 6.5, 18, 11, 1.5);
        g.circle(12, 12, 2.5);
        g.line(3.5, 3.5, 20.5, 20.5);
        break;
    case Mark::Banknote:
        g.rect(2.5, 6.5, 19, 11, 1.5);
        g.circle(12, 12, 2.8);
        g.circle(6, 12, 0.8, true);
        g.circle(18, 12, 0.8, true);
        break;
    case Mark::Phone:
        g.rect(7, 2.5, 10, 19, 2);
        g.line(10.5, 18.5, 13.5, 18.5);
        break;
    case Mark::Insights:
        g.poly({{3, 18}, {8, 12}, {12, 15}, {19, 7}});
        g.circle(19, 4.5, 1.2, true);
        g.circle(3, 18, 1.2, true);
        g.circle(8, 12, 1.2, true);
        g.circle(12, 15, 1.2, true);
        break;
    case Mark::Close:
        // Two lines crossing at (12, 12).
        g.line(6, 6, 18, 18);
        g.line(18, 6, 6, 18);
        break;
    case Mark::Tap:
        g.circle(10, 7, 3.5);
        // The closed outline sits below a circle centred at (10, 7).
        g.poly({{10, 8}, {10, 15}, {8, 13.5}, {6.5, 15}, {10.5, 21}, {18, 21}, {19, 14}, {13, 12}, {13, 8}}, true);
        break;
    }
}

} // namespace

void paint(QPainter& painter, const QRectF& rect, Mark mark, const QColor& color)
{
    // The mark is captured by value, so the callback stays valid wherever Glyph::paint calls it.
    Glyph::paint(painter, rect, color, [mark](Glyph& g) { draw(g, mark); });
}

QIcon icon(Mark mark, const QColor& color)
{
    // The same colour fills both colour arguments, and the drawer passes on the painter, rectangle
    // and colour that Glyph::icon gives it.
    return Glyph::icon([mark](QPainter& p, const QRect& r, const QColor& c) { paint(p, r, mark, c); }, color, color);
}

} // namespace ReportMarks
