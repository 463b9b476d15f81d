// Clicks on the rows of a list drawn by RowCardDelegate, as the user makes them: on the row (away
// from its action button) or on its action button.
#pragma once

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include "core/widgets/row_card_delegate.h"
#include "test_env.h"

namespace RowClicks {

inline QPoint rowPoint(QAbstractItemView* view, int row)
{
    view->scrollTo(view->model()->index(row, 0));
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    return QPoint(rect.left() + 70, rect.center().y());
}

inline void clickRow(QAbstractItemView* view, int row)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(view, row));
    QCoreApplication::processEvents();
}

// False when the row has no action button.
inline bool clickAction(QAbstractItemView* view, int row)
{
    auto* delegate = qobject_cast<RowCardDelegate*>(view->itemDelegate());
    EXPECT_NE(delegate, nullptr);
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QRect button = delegate->actionRect(index, view->visualRect(index), view->layoutDirection());
    if (button.isEmpty()) return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    QCoreApplication::processEvents();
    return true;
}

} // namespace RowClicks
