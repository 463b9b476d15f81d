#include "qr_code_view.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

std::optional<QrCode> QrCode::encode(const QByteArray& bytes, Level level)
{
    if (bytes.isEmpty()) return std::nullopt;
    const QRecLevel recLevel = level == Level::L ? QR_ECLEVEL_L : level == Level::Q ? QR_ECLEVEL_Q
                             : level == Level::H ? QR_ECLEVEL_H : QR_ECLEVEL_M;
    // Byte mode with an explicit length: the text is taken as it is (a NUL included), never
    // re-read as digits, kanji or upper-case letters.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> raw(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, recLevel),
        &QRcode_free);
    if (!raw) return std::nullopt;
    QrCode code;
    code.width = raw->width;
    code.dark.resize(raw->width * raw->width);
    for (int i = 0; i < code.dark.size(); ++i) code.dark[i] = (raw->data[i] & 1) != 0;
    return code;
}

QImage QrCode::image(int side) const
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int modules = width + 2 * kQuietZone;
    if (width <= 0 || side < modules) return image;
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Module edges fall on whole pixels (a module is one pixel wider here and there), so no
    // grey seams appear between dark modules.
    const auto edge = [&](int m) { return (m + kQuietZone) * side / modules; };
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x)
            if (isDark(x, y)) p.drawRect(QRect(QPoint(edge(x), edge(y)), QPoint(edge(x + 1) - 1, edge(y + 1) - 1)));
    return image;
}

QrCodeView::QrCodeView(int side, QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void QrCodeView::setText(const QString& text)
{
    if (text == _text) return; // an empty text and no code to begin with
    _text = text;
    _code = QrCode::encode(text);
    update();
}

QImage QrCodeView::image() const
{
    if (_code) return _code->image(width());
    QImage blank(width(), height(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn at device pixels so the modules stay sharp on a scaled screen.
    const qreal ratio = devicePixelRatioF();
    const int side = qRound(width() * ratio);
    QImage picture = _code ? _code->image(side) : QImage();
    if (picture.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    picture.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(0, 0), picture);
}
