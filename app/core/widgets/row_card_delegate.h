// RowCardDelegate paints the rows of a list view from the RowCard that a presenter makes of each
// row (RowListModel::RowRole), so a list of thousands of records is one view and one delegate,
// never a widget per row. Two looks: Card (a rounded card with a gap around it, tinted and outlined
// when selected) and Tile (a flat row over a thin divider, highlighted when selected). The action
// button (edit) is hit-tested here: a click on it emits actionClicked, a click elsewhere on the row
// rowClicked, and a hover over the button shows its tip.
// Rows of one list all have the same height (subtitle lines fixed per list), so the view may use
// uniform item sizes.
#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

#include "core/row_card.h"

class RowCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Look { Card, Tile };
    using Presenter = std::function<RowCard(const QVariantMap& row)>;

    RowCardDelegate(Presenter presenter, Look look, int subtitleLines = 1, QObject* parent = nullptr);

    RowCard cardAt(const QModelIndex& index) const;
    // Where the action button of the row drawn in `rowRect` is (empty when the row has none).
    QRect actionRect(const QModelIndex& index, const QRect& rowRect, Qt::LayoutDirection direction) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    // A click (press and release on the same row) on the action button, or elsewhere on the row.
    void actionClicked(const QModelIndex& index);
    void rowClicked(const QModelIndex& index);

private:
    QRect _inner(const QRect& rowRect) const;

    Presenter _presenter;
    Look _look;
    int _subtitleLines;
    QPersistentModelIndex _pressed;
    bool _pressedOnAction = false;
};
