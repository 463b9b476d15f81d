// Draws the marketing studio's own marks (controllers/marketing_icon.h) as glyphs on the shared
// 24 × 24 grid, in one colour, at any size.
#pragma once

#include <QColor>
#include <QIcon>

#include "features/marketing/controllers/marketing_icon.h"

class QPainter;
class QRectF;

namespace MarketingIcons {

void paint(QPainter& painter, const QRectF& rect, MarketingIcon icon, const QColor& color);
QIcon icon(MarketingIcon icon, const QColor& color, const QColor& checkedColor);

} // namespace MarketingIcons
