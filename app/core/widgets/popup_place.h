// Where a popup (a row's menu) opens beside the button that calls it: just under the button and
// lined up with it, kept inside the bounds given (the window), so it never covers the row's text
// far from the button. A right-to-left page gets the mirror image of a left-to-right one.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;

namespace PopupPlace {

// The popup's top-left corner for a popup of `size` under `anchor`, both in the coordinates of
// `bounds`.
QPoint beside(const QRect& anchor, const QSize& size, const QRect& bounds, Qt::LayoutDirection direction);

// Opens the menu there: the anchor and the bounds in global coordinates, the direction the menu's own.
void open(QMenu* menu, const QRect& anchor, const QRect& bounds);

} // namespace PopupPlace
