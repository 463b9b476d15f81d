// See card_qr.h.
#include "card_qr.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The gap left between neighbouring data modules, in the painter's units.
constexpr double kGap = 0.25;

// True for the modules of the three finder patterns (7 × 7 at the corners but the bottom right).
bool inFinder(int x, int y, int size)
{
    const bool left = x < 7, top = y < 7, right = x >= size - 7, bottom = y >= size - 7;
    return (left && top) || (right && top) || (left && bottom);
}

} // namespace

namespace CardQr {

std::optional<QrCode> encode(const QString& text)
{
    return QrCode::encode(text, QrCode::Level::L);
}

void paint(QPainter& p, const QRectF& rect, const QrCode& code, const QColor& color)
{
    const int size = code.width;
    const double side = std::min(rect.width(), rect.height());
    const double cell = side / size;
    const QPointF origin(rect.center().x() - side / 2, rect.center().y() - side / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The finder patterns are drawn whole, so a reader finds them however the gaps fall.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(size - 7, 0), QPoint(0, size - 7)}) {
        const QRectF outer(origin.x() + corner.x() * cell, origin.y() + corner.y() * cell, 7 * cell, 7 * cell);
        QPainterPath ring;
        ring.addRect(outer);
        ring.addRect(outer.adjusted(cell, cell, -cell, -cell));
        p.drawPath(ring);
        p.drawRect(outer.adjusted(2 * cell, 2 * cell, -2 * cell, -2 * cell));
    }
    const double inset = std::min(kGap, cell / 4) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (code.isDark(x, y) && !inFinder(x, y, size))
                p.drawRect(QRectF(origin.x() + x * cell + inset, origin.y() + y * cell + inset, cell - 2 * inset, cell - 2 * inset));
    p.restore();
}

} // namespace CardQr
