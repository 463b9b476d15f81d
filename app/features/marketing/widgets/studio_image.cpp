// See studio_image.h.
#include "studio_image.h"

#include <QPainter>

#include <cmath>

namespace StudioImage {

// Pixels are the logical size times ratio, rounded to the nearest whole: 360 by 220 at ratio 3
// gives 1080 by 660.
QImage draw(const QSizeF& size, double ratio, const std::function<void(QPainter&)>& paint)
{
    QImage image(QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Cleared before painting, since a new QImage's pixels are undefined.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace StudioImage
