#include "popup_place.h"

#include <QMenu>

#include <algorithm>

QPoint PopupPlace::beside(const QRect& anchor, const QSize& size, const QRect& bounds, Qt::LayoutDirection direction)
{
    // Lined up with the button's start edge, so it reaches over the row towards the end that has
    // room; pushed back inside the bounds where it would pass them.
    const int wanted = direction == Qt::RightToLeft ? anchor.right() + 1 - size.width() : anchor.left();
    const int left = std::clamp(wanted, bounds.left(), std::max(bounds.left(), bounds.right() + 1 - size.width()));
    return {left, anchor.bottom() + 1};
}

void PopupPlace::open(QMenu* menu, const QRect& anchor, const QRect& bounds)
{
    const QPoint at = beside(anchor, menu->sizeHint(), bounds, menu->layoutDirection());
    menu->popup(at);
    // A right-to-left menu opened near the mouse is moved to flow left from it; it stays where it
    // was placed.
    if (menu->pos() != at) menu->move(at);
}
