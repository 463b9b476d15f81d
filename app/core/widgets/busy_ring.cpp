#include "busy_ring.h"

#include <QPainter>
#include <QPen>

BusyRing::BusyRing(const QColor& color, int diameter, qreal stroke, QWidget* parent)
    : QWidget(parent), _color(color), _stroke(stroke)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _timer.setInterval(40);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + 360 - 12) % 360; // clockwise
        update();
    });
}

void BusyRing::setColor(const QColor& color)
{
    _color = color;
    update();
}

void BusyRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color, _stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const qreal inset = _stroke / 2 + 0.5;
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), _angle * 16, 270 * 16);
}

void BusyRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _timer.start();
}

void BusyRing::hideEvent(QHideEvent* event)
{
    _timer.stop();
    QWidget::hideEvent(event);
}
