// A drawn studio image (a card, a post), ready to be encoded and shared.
#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>

class QPainter;

namespace StudioImage {

// An image of the logical size at `ratio` pixels per unit, transparent where paint leaves it so;
// paint draws in logical units.
QImage draw(const QSizeF& size, double ratio, const std::function<void(QPainter&)>& paint);

} // namespace StudioImage
