// The item delegate of a table whose cells hold figures: each cell's text is drawn with its
// left-to-right runs isolated (core/utils/bidi_text.h), so a quantity with its unit or a date
// reads as in English on a right-to-left page. What the model holds stays as it is.
#pragma once

#include <QStyledItemDelegate>

class IsolatingItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
