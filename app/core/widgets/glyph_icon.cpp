/*
 * Draws the screens' marks with QPainter on a 24-unit grid scaled into the largest square centred
 * in the rectangle given, so they need no image files. icon() renders a mark into transparent
 * pixmaps at device pixel ratios 1 and 2 and gathers them in a QIcon. follow() attaches a Follower
 * to a widget; the Follower is a child QObject that builds the icon now and again after every
 * palette change, then hands it to a setter. The setter is what the button, label and action
 * overloads differ in.
 */
#include "glyph_icon.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include "tone.h"

namespace {

// Sets the icon again when the application's palette changes (a new theme).
class Follower : public QObject {
public:
    // Parented to the watched widget, so it is deleted with it. It applies once at once, so the
    // icon exists before any palette change.
    Follower(QWidget* watched, Glyph glyph, Tone tone, int size, std::function<void(const QIcon&)> set)
        : QObject(watched), _glyph(glyph), _tone(tone), _size(size), _set(std::move(set))
    {
        watched->installEventFilter(this);
        apply();
    }
    void apply() { _set(GlyphIcon::icon(_glyph, ToneColor::of(_tone, QApplication::palette()), _size)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning the base result lets the palette event go on to the widget as usual.
        if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange) apply();
        return QObject::eventFilter(watched, event);
    }

private:
    Glyph _glyph;
    Tone _tone;
    int _size;
    std::function<void(const QIcon&)> _set;
};

void person(QPainter& p, double x, double y, double s)
{
    // The head has radius 3.6 s and sits 4 s above y. At (12, 12) with s = 1 its centre is (12,
    // 8), and the shoulders run from (5, 20) to (19, 20), bowing up towards y + 1.
    p.drawEllipse(QPointF(x, y - 4 * s), 3.6 * s, 3.6 * s);
    QPainterPath body;
    body.moveTo(x - 7 * s, y + 8 * s);
    body.cubicTo(x - 7 * s, y + 1 * s, x + 7 * s, y + 1 * s, x + 7 * s, y + 8 * s);
    p.drawPath(body);
}

void cart(QPainter& p)
{
    QPainterPath path;
    // An open path: the handle from (2, 4), the basket down to 15 and back along 7. The wheels sit
    // below it at y 19.
    path.moveTo(2, 4);
    path.lineTo(5, 4);
    path.lineTo(7.5, 15);
    path.lineTo(18.5, 15);
    path.lineTo(21, 7);
    path.lineTo(6, 7);
    p.drawPath(path);
    p.drawEllipse(QPointF(9, 19), 1.5, 1.5);
    p.drawEllipse(QPointF(17, 19), 1.5, 1.5);
}

void arrow(QPainter& p, QPointF from, QPointF to)
{
    p.drawLine(from, to);
    // d is the unit direction and n is d turned a quarter. Each barb reaches 4 units back along d
    // and 4 to one side. From (20, 12) to (4.5, 12), d is (-1, 0), n is (0, -1), and the barbs end
    // at (8.5, 8) and (8.5, 16).
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - d * 4 + n * 4);
    p.drawLine(to, to - d * 4 - n * 4);
}

} // namespace

void GlyphIcon::paint(QPainter& painter, const QRectF& rect, Glyph glyph, const QColor& color)
{
    // None returns before save, so nothing is drawn and the painter is left untouched.
    if (glyph == Glyph::None) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(rect.width(), rect.height());
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    // A width of 2 grid units, scaled with the grid like every coordinate below.
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    QPainter& p = painter;
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Person:
        person(p, 12, 12, 1.0);
        break;
    case Glyph::PersonAdd:
        person(p, 9, 12, 0.9);
        p.drawLine(QPointF(19, 6), QPointF(19, 12));
        p.drawLine(QPointF(16, 9), QPointF(22, 9));
        break;
    case Glyph::People:
        person(p, 8.5, 12, 0.8);
        person(p, 16, 11, 0.8);
        break;
    case Glyph::Business:
        p.drawRect(QRectF(4, 8, 16, 12));
        p.drawRect(QRectF(9, 4, 6, 4));
        p.drawLine(QPointF(4, 13), QPointF(20, 13));
        break;
    case Glyph::Receipt: {
        QPainterPath path;
        path.moveTo(5, 3);
        path.lineTo(19, 3);
        path.lineTo(19, 21);
        path.lineTo(16.5, 19.5);
        path.lineTo(14, 21);
        path.lineTo(12, 19.5);
        path.lineTo(10, 21);
        path.lineTo(7.5, 19.5);
        path.lineTo(5, 21);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        break;
    }
    case Glyph::Payment:
        p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
        p.drawLine(QPointF(2.5, 10), QPointF(21.5, 10));
        p.drawLine(QPointF(6, 15), QPointF(10, 15));
        break;
    case Glyph::CartOut:
        cart(p);
        arrow(p, QPointF(13.5, 13), QPointF(13.5, 1.5));
        break;
    case Glyph::CartIn:
        cart(p);
        arrow(p, QPointF(13.5, 0.5), QPointF(13.5, 12));
        break;
    case Glyph::ArrowIn:
        arrow(p, QPointF(19, 5), QPointF(6, 18));
        break;
    case Glyph::ArrowOut:
        arrow(p, QPointF(6, 18), QPointF(19, 5));
        break;
    case Glyph::Folder: {
        QPainterPath path;
        path.moveTo(3, 6);
        path.lineTo(9, 6);
        path.lineTo(11, 8);
        path.lineTo(21, 8);
        path.lineTo(21, 19);
        path.lineTo(3, 19);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case Glyph::Warning: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(22, 20.5);
        path.lineTo(2, 20.5);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        // With the round cap, a point draws as a dot one pen width across.
        p.drawPoint(QPointF(12, 17.5));
        break;
    }
    case Glyph::Edit: {
        QPainterPath path;
        path.moveTo(4, 20);
        path.lineTo(5, 15.5);
        path.lineTo(16, 4.5);
        path.lineTo(19.5, 8);
        path.lineTo(8.5, 19);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
        break;
    }
    case Glyph::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case Glyph::Refresh: {
        // The arc starts at 60° and spans 280°, leaving an 80° gap at the top right. On the circle
        // of radius 7.5 around (12, 12), 60° lies at (12 + 7.5·0.5, 12 − 7.5·0.866) = (15.75,
        // 5.5), where the two barbs of the tip meet.
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 280 * 16);
        const QPointF tip(15.75, 5.5);
        p.drawLine(tip, tip + QPointF(-4, -2.5));
        p.drawLine(tip, tip + QPointF(-1.5, 4));
        break;
    }
    case Glyph::Clear:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Glyph::Back:
        arrow(p, QPointF(20, 12), QPointF(4.5, 12));
        break;
    case Glyph::Book:
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        p.drawLine(QPointF(8.5, 3), QPointF(8.5, 21));
        p.drawLine(QPointF(11.5, 8), QPointF(16, 8));
        break;
    case Glyph::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        break;
    }
    painter.restore();
}

QIcon GlyphIcon::icon(Glyph glyph, const QColor& color, int size)
{
    QIcon icon;
    // A 1× and a 2× pixmap, so screens of either ratio get sharp strokes.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            // The mark is painted in device pixels, into the whole size × scale square.
            paint(painter, QRectF(0, 0, size * scale, size * scale), glyph, color);
        }
        // The ratio is set only after painting. Set before, the painter would work in logical
        // units, and the size × scale rectangle would run past the pixmap.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void GlyphIcon::follow(QWidget* watched, Glyph glyph, Tone tone, int size, std::function<void(const QIcon&)> set)
{
    // The Follower is owned by the widget through its parent, so the pointer need not be kept.
    new Follower(watched, glyph, tone, size, std::move(set));
}

void GlyphIcon::follow(QAbstractButton* button, Glyph glyph, Tone tone, int size)
{
    // The raw pointer is sound because the Follower, and with it this setter, dies with the
    // button.
    follow(button, glyph, tone, size, [button](const QIcon& icon) { button->setIcon(icon); });
}

void GlyphIcon::follow(QLabel* label, Glyph glyph, Tone tone, int size)
{
    // The label takes a fixed pixmap, so it is drawn at size × size from the icon.
    follow(label, glyph, tone, size, [label, size](const QIcon& icon) { label->setPixmap(icon.pixmap(size, size)); });
}

void GlyphIcon::follow(QWidget* owner, QAction* action, Glyph glyph, Tone tone, int size)
{
    // The action may be deleted before its owner while the Follower lives on, so the QPointer
    // turns the setter into nothing once the action is gone.
    QPointer<QAction> guarded(action);
    follow(owner, glyph, tone, size, [guarded](const QIcon& icon) {
        if (guarded) guarded->setIcon(icon);
    });
}
