/*
 * Turns a 270° arc round a ring: a 40 ms timer steps the start angle 12° clockwise and repaints.
 * The timer runs only while the ring is shown and no progress is set; a set progress stops it and
 * draws a fixed arc instead.
 */
#include "busy_ring.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

BusyRing::BusyRing(const QColor& color, int diameter, qreal stroke, QWidget* parent)
    : QWidget(parent), _color(color), _stroke(stroke)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(40);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // Adding 360 keeps the value non-negative before the modulo; from 90 it goes 78, 66 and so
        // on, one turn in 30 ticks (1.2 s).
        _angle = (_angle + 360 - 12) % 360; // clockwise
        update();
    });
}

void BusyRing::setColor(const QColor& color)
{
    _color = color;
    update();
}

void BusyRing::setProgress(std::optional<double> done)
{
    // Clamping happens before the comparison, so 1.5 after 1.0 changes nothing.
    if (done) done = std::clamp(*done, 0.0, 1.0);
    if (_progress == done) return;
    _progress = done;
    if (_progress) _timer.stop();
    else if (isVisible()) _timer.start();
    update();
}

void BusyRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color, _stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The half stroke keeps the pen inside the widget, and the extra half pixel leaves room for
    // antialiasing.
    const qreal inset = _stroke / 2 + 0.5;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (_progress) {
        // The share done, clockwise from twelve o'clock (never less than a dot).
        p.drawArc(ring, 90 * 16, -std::max(1, int(*_progress * 360 * 16)));
        return;
    }
    p.drawArc(ring, _angle * 16, 270 * 16);
}

void BusyRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_progress) _timer.start();
}

void BusyRing::hideEvent(QHideEvent* event)
{
    _timer.stop();
    QWidget::hideEvent(event);
}
