/*
 * Paints each cart row by hand and turns clicks on its drawn controls into clicked(row, part). The
 * four controls' places come from _partRectLtr, which lays them out from the row's right edge in
 * left-to-right terms; partRect mirrors that across the row for the page direction. paint() and
 * editorEvent() both use these rectangles, so what is drawn and what is hit agree. Row texts come
 * from the RowListModel row map, and sizeHint sizes each row as one bold text line over a row of
 * controls.
 */
#include "cart_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "core/utils/bidi_text.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/whole_figures.h"

namespace {
constexpr int kButton = 28; // side of the round controls
constexpr int kQuantity = 48; // width of the quantity box
// kGap separates neighbouring controls; kPad is the space inside the row's right and bottom edges
// and above the top line.
constexpr int kGap = 4;
constexpr int kPad = 8;

void drawRound(QPainter* painter, const QRect& r, const QColor& colour, const QStyleOptionViewItem& option)
{
    QColor fill = colour;
    // The circle gets a faint fill of its own colour at 12% opacity, and the 2 px pen in that
    // colour stays set for the strokes the caller draws next.
    fill.setAlphaF(0.12);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(r.adjusted(1, 1, -1, -1));
    painter->setPen(QPen(colour, 2));
    (void)option;
}
} // namespace

CartDelegate::CartDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QRect CartDelegate::partRect(const QRect& rowRect, Part part, Qt::LayoutDirection direction)
{
    return QStyle::visualRect(direction, rowRect, _partRectLtr(rowRect, part));
}

QRect CartDelegate::_partRectLtr(const QRect& rowRect, Part part)
{
    // For a row with left 0, top 0, width 400 and height 80 (right 399, bottom 79): top =
    // 79-8-28+1 = 44, plus = 399-8-28 = 363, quantity = 363-4-48 = 311, minus = 311-4-28 = 279,
    // remove = 279-4-28 = 247; the buttons span 44..71, leaving 8 px below.
    const int top = rowRect.bottom() - kPad - kButton + 1;
    const int plus = rowRect.right() - kPad - kButton;
    const int quantity = plus - kGap - kQuantity;
    const int minus = quantity - kGap - kButton;
    const int remove = minus - kGap - kButton;
    switch (part) {
    case Part::remove:
        return QRect(remove, top, kButton, kButton);
    case Part::minus:
        return QRect(minus, top, kButton, kButton);
    case Part::quantity:
        return QRect(quantity, top, kQuantity, kButton);
    case Part::plus:
        return QRect(plus, top, kButton, kButton);
    }
    // Reached only for a value outside the four parts; the empty rectangle contains no point, so
    // it is never hit.
    return {};
}

void CartDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // The style paints only the background and selection state; the text is cleared so the model's
    // display text is not drawn under the custom layout.
    base.text.clear();
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    const QVariantMap row = index.data(RowListModel::RowRole).toMap();
    const QColor text = option.palette.color(QPalette::Text);
    const QColor accent = option.palette.color(QPalette::Highlight);
    QColor danger(0xB3, 0x26, 0x1E);
    // On a base whose lightness is below 128 the delete control uses the second colour.
    if (option.palette.color(QPalette::Base).lightness() < 128) danger = QColor(0xF2, 0xB8, 0xB5);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Top line: the item and quantity, the line amount at the end. Bottom line: the rate and
    // discount, the controls at the end. Laid out from the left, then mirrored across the row on a
    // right-to-left page; the texts' start and end alignment the painter turns round itself.
    const Qt::LayoutDirection dir = option.direction;
    const auto place = [&](const QRect& box) { return QStyle::visualRect(dir, option.rect, box); };
    const QRect removeRect = _partRectLtr(option.rect, Part::remove);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QString amount = row.value(QStringLiteral("amount")).toString();
    const int amountWidth = WholeFigures::widthOf(boldMetrics, amount);
    // The top line starts 12 px in and stops kPad before the right edge; the title box leaves the
    // amount's width plus 12 px free at its end.
    const QRect topLine(
        option.rect.left() + 12, option.rect.top() + kPad, option.rect.width() - 12 - kPad, boldMetrics.height());
    const QRect titleRect = topLine.adjusted(0, 0, -(amountWidth + 12), 0);
    painter->setFont(bold);
    painter->setPen(text);
    // The item's name gives way; " x " and the quantity after it stay whole.
    const QString title = row.value(QStringLiteral("title")).toString();
    // times > 0 needs at least one character before " x ": "Rice x 2 kg" splits into "Rice" and "
    // x 2 kg", and only "Rice" is elided into the width left after the tail.
    const qsizetype times = title.lastIndexOf(QStringLiteral(" x "));
    const QString quantityTail = times > 0 ? title.mid(times) : QString();
    const QString shownTitle = boldMetrics.elidedText(title.left(title.size() - quantityTail.size()), Qt::ElideRight,
                                                      std::max(0, titleRect.width() - WholeFigures::widthOf(boldMetrics, quantityTail)))
        + quantityTail;
    painter->drawText(place(titleRect), Qt::AlignLeft | Qt::AlignVCenter, BidiText::isolated(shownTitle, painter->layoutDirection()));
    painter->drawText(place(topLine), Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(amount, painter->layoutDirection()));
    painter->setFont(option.font);
    QColor muted = text;
    muted.setAlphaF(0.65);
    painter->setPen(muted);
    // The subtitle sits on the controls' row, from the top line's start to kGap before the delete
    // circle.
    const QRect subRect(topLine.left(), removeRect.top(), removeRect.left() - topLine.left() - kGap, kButton);
    painter->drawText(place(subRect), Qt::AlignLeft | Qt::AlignVCenter,
        BidiText::isolated(WholeFigures::elided(option.fontMetrics, row.value(QStringLiteral("subtitle")).toString(), subRect.width()), painter->layoutDirection()));

    // Delete: a cross; minus and plus: their strokes; the quantity in an outlined box. The marks
    // read the same both ways, so each is drawn in its mirrored place as it is.
    const QRect shownRemove = place(removeRect);
    drawRound(painter, shownRemove, danger, option);
    // The cross is inset 9 px from each side of the 28 px circle, a 10 px square, drawn with the
    // pen drawRound left set.
    const QRect cross = shownRemove.adjusted(9, 9, -9, -9);
    painter->drawLine(cross.topLeft(), cross.bottomRight());
    painter->drawLine(cross.topRight(), cross.bottomLeft());
    const QRect minusRect = partRect(option.rect, Part::minus, dir);
    drawRound(painter, minusRect, accent, option);
    // The strokes are inset 8 px from the circle's sides, so each stroke is 12 px long on a 28 px
    // button.
    painter->drawLine(minusRect.left() + 8, minusRect.center().y(), minusRect.right() - 8, minusRect.center().y());
    const QRect plusRect = partRect(option.rect, Part::plus, dir);
    drawRound(painter, plusRect, accent, option);
    painter->drawLine(plusRect.left() + 8, plusRect.center().y(), plusRect.right() - 8, plusRect.center().y());
    painter->drawLine(plusRect.center().x(), plusRect.top() + 8, plusRect.center().x(), plusRect.bottom() - 8);
    const QRect quantityRect = partRect(option.rect, Part::quantity, dir);
    // drawRound left its fill brush set; it is cleared so the quantity box is drawn as an outline
    // only.
    painter->setPen(QPen(muted, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(quantityRect.adjusted(0, 0, -1, -1), 6, 6);
    painter->setPen(text);
    // The quantity is never cut: a long one is drawn smaller to fit its box.
    const QString quantity = row.value(QStringLiteral("quantity")).toString();
    QFont quantityFont = option.font;
    const int room = kQuantity - 6;
    // With room = 48-6 = 42 px, up to six shrinks of 12% each bring the font to about 0.88^6 ≈ 46%
    // of the row font; a text still wider than that is drawn at that size anyway.
    for (int step = 0; step < 6 && QFontMetrics(quantityFont).horizontalAdvance(quantity) > room; ++step)
        quantityFont.setPointSizeF(quantityFont.pointSizeF() * 0.88);
    painter->setFont(quantityFont);
    painter->drawText(quantityRect, Qt::AlignCenter, BidiText::isolated(quantity, painter->layoutDirection()));
    // Undoes the pen, brush, font and antialiasing set here, so the next row starts from the
    // view's painter state.
    painter->restore();
}

QSize CartDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QFont bold = option.font;
    bold.setBold(true);
    return QSize(360, kPad + QFontMetrics(bold).height() + 6 + kButton + kPad);
}

bool CartDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Only a release is tested, and the first part that contains the point wins; the parts lie
    // kGap apart, so at most one matches.
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        for (Part part : {Part::remove, Part::minus, Part::quantity, Part::plus}) {
            if (partRect(option.rect, part, option.direction).contains(at)) {
                emit clicked(index.row(), part);
                // Returning true marks the release as handled by the delegate; a release outside
                // every control goes on to the base class.
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
