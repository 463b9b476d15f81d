// The PNG bytes of a drawn studio image (a card, a post), ready to be written and shared.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <functional>

class QPainter;

namespace StudioImage {

// An image of the logical size at `ratio` pixels per unit, transparent where paint leaves it so;
// paint draws in logical units.
QImage draw(const QSizeF& size, double ratio, const std::function<void(QPainter&)>& paint);

// Throws AppException when the image is empty or cannot be encoded.
QByteArray png(const QImage& image);

} // namespace StudioImage
