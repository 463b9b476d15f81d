// See studio_image.h.
#include "studio_image.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

#include "core/utils/app_exception.h"

namespace StudioImage {

QImage draw(const QSizeF& size, double ratio, const std::function<void(QPainter&)>& paint)
{
    QImage image(QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

QByteArray png(const QImage& image)
{
    if (image.isNull()) throw AppException(QStringLiteral("There is nothing drawn to capture"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw AppException(QStringLiteral("The image could not be encoded as PNG"));
    return bytes;
}

} // namespace StudioImage
