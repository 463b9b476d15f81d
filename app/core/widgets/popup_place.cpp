#include "popup_place.h"

#include <QMenu>

#include <algorithm>

QPoint PopupPlace::beside(const QRect& anchor, const QSize& size, const QRect& bounds, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    const int width = size.width();
    const int left = std::clamp(rtl ? anchor.left() - width : anchor.left(), bounds.left(),
                                std::max(bounds.left(), bounds.right() + 1 - width));
    return {rtl ? left + width : left, anchor.bottom() + 1};
}

void PopupPlace::open(QMenu* menu, const QRect& anchor, const QRect& bounds)
{
    menu->popup(beside(anchor, menu->sizeHint(), bounds, menu->layoutDirection()));
}
