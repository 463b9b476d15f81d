// See qr_code.h.
#include "qr_code.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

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

std::optional<QrCode> QrCode::encode(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L);
    if (!code) return std::nullopt;
    QrCode out;
    out._size = code->width;
    out._modules.resize(code->width * code->width);
    for (int i = 0; i < code->width * code->width; ++i) out._modules[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return out;
}

void QrCode::paint(QPainter& p, const QRectF& rect, const QColor& color) const
{
    const double side = std::min(rect.width(), rect.height());
    const double cell = side / _size;
    const QPointF origin(rect.center().x() - side / 2, rect.center().y() - side / 2);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The finder patterns are drawn whole, so a reader finds them however the gaps fall; the data
    // modules stand apart.
    for (const QPoint& corner : {QPoint(0, 0), QPoint(_size - 7, 0), QPoint(0, _size - 7)}) {
        const QRectF outer(origin.x() + corner.x() * cell, origin.y() + corner.y() * cell, 7 * cell, 7 * cell);
        QPainterPath ring;
        ring.addRect(outer);
        ring.addRect(outer.adjusted(cell, cell, -cell, -cell));
        p.drawPath(ring);
        p.drawRect(outer.adjusted(2 * cell, 2 * cell, -2 * cell, -2 * cell));
    }
    const double inset = std::min(kGap, cell / 4) / 2;
    for (int y = 0; y < _size; ++y)
        for (int x = 0; x < _size; ++x)
            if (isDark(x, y) && !inFinder(x, y, _size))
                p.drawRect(QRectF(origin.x() + x * cell + inset, origin.y() + y * cell + inset, cell - 2 * inset, cell - 2 * inset));
    p.restore();
}
