// A row of the checkout's cart: the item and quantity with the line amount at the end, and below
// them the rate and per-unit discount with delete, minus, the quantity in a box and plus. A right-
// to-left page gets the mirror image. Amounts, rates and the quantity are always shown whole. The controls are
// drawn, not widgets; a click on one of them is reported by signal with the row. Rows come from a
// RowListModel whose maps carry "title", "subtitle", "amount" and "quantity" texts.
#pragma once

#include <QStyledItemDelegate>

class CartDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Part { remove, minus, quantity, plus };

    explicit CartDelegate(QObject* parent = nullptr);

    // Where a control of the row lies, for a row drawn in `rowRect` on a page laid out in `direction`
    // (the controls stand at the row's end: its left end on a right-to-left page).
    static QRect partRect(const QRect& rowRect, Part part, Qt::LayoutDirection direction);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void clicked(int row, CartDelegate::Part part);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    static QRect _partRectLtr(const QRect& rowRect, Part part);
};
