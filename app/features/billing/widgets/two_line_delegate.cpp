/*
 * Paints each list row in two passes. First the style draws the item's background and selection
 * with its text cleared. Then the title and an optional subtitle are drawn from the row map under
 * RowListModel::RowRole, using the two functions given at construction. An empty subtitle gives
 * the title the whole height, and the onwards mark takes space off the leading edge first.
 * sizeHint asks for two font lines plus padding.
 */
#include "two_line_delegate.h"

#include <QApplication>
#include <QPainter>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/whole_figures.h"
#include "core/widgets/row_list_model.h"

TwoLineDelegate::TwoLineDelegate(Text title, Text subtitle, QObject* parent)
    : QStyledItemDelegate(parent), _title(std::move(title)), _subtitle(std::move(subtitle))
{
}

void TwoLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // With the text cleared, the style draws selection and background but not the model's display
    // text, which would overlap the two lines.
    base.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    const QVariantMap row = index.data(RowListModel::RowRole).toMap();
    QRect area = option.rect.adjusted(12, 6, -12, -6);
    // The subtitle function may be empty; _title is called without a check, so it must always be
    // set.
    const QString subtitle = _subtitle ? _subtitle(row) : QString();
    painter->save();
    if (_onwards) {
        // Laid out from the left, then mirrored across the row on a right-to-left page.
        constexpr int kMark = 16;
        const QRect mark(area.left(), area.center().y() - kMark / 2, kMark, kMark);
        AppIcons::paintOnwards(*painter, QStyle::visualRect(option.direction, option.rect, mark),
                               AppIcons::Name::ChevronRight, option.palette.color(QPalette::Text), option.direction);
        // Text starts 6 px past the mark: with option.rect at x 0, area starts at 12, the mark
        // spans 12 to 27, and text starts at 34. The area is then mirrored to match the page
        // direction.
        area.setLeft(mark.right() + 1 + 6);
        area = QStyle::visualRect(option.direction, option.rect, area);
    }
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::Text));
    const QRect titleRect(
        area.left(), area.top(), area.width(), subtitle.isEmpty() ? area.height() : area.height() / 2);
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        BidiText::isolated(QFontMetrics(bold).elidedText(_title(row), Qt::ElideRight, area.width()), painter->layoutDirection()));
    if (!subtitle.isEmpty()) {
        painter->setFont(option.font);
        QColor muted = option.palette.color(QPalette::Text);
        muted.setAlphaF(0.65);
        painter->setPen(muted);
        const QRect subRect(area.left(), titleRect.bottom(), area.width(), area.height() - titleRect.height());
        painter->drawText(subRect, Qt::AlignLeft | Qt::AlignVCenter,
            BidiText::isolated(WholeFigures::elided(option.fontMetrics, subtitle, area.width()), painter->layoutDirection()));
    }
    painter->restore();
}

QSize TwoLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // 200 is only a nominal width; the height is two lines plus 20, for example 16 px fonts give
    // 52.
    return QSize(200, option.fontMetrics.height() * 2 + 20);
}
