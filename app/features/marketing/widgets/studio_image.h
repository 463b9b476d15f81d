// The PNG bytes of a drawn studio image (a card, a post), ready to be written and shared.
#pragma once

#include <QByteArray>
#include <QImage>

namespace StudioImage {

// Throws AppException when the image is empty or cannot be encoded.
QByteArray png(const QImage& image);

} // namespace StudioImage
