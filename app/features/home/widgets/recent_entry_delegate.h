// Draws one row of the dashboard's recent list as a card: the title (the model's display text,
// one line, cut with an ellipsis) with a paper clip when the row has an attachment, the date
// beneath it, and the amount at the end in the colour of its kind.
#pragma once

#include <QStyledItemDelegate>

class RecentEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
