// Where a box that a delegate lays out from the left of its row stands on the screen: the box
// itself on a left-to-right row, its mirror image across the row on a right-to-left one. Texts
// drawn into the box keep their start and end alignment; the painter turns those round itself.
#pragma once

#include <QRectF>

namespace RowMirror {

inline QRectF placed(Qt::LayoutDirection direction, const QRectF& row, const QRectF& box)
{
    if (direction != Qt::RightToLeft) return box;
    return {row.left() + row.right() - box.right(), box.top(), box.width(), box.height()};
}

} // namespace RowMirror
