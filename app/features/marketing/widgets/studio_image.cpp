// See studio_image.h.
#include "studio_image.h"

#include <QBuffer>

#include "core/utils/app_exception.h"

namespace StudioImage {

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
