/*
 * Lets the base delegate fill the option from the model, then isolates only the text drawn.
 */
#include "isolating_item_delegate.h"

#include "core/utils/bidi_text.h"

void IsolatingItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = BidiText::isolated(option->text, option->direction);
}
