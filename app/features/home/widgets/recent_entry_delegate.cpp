/*
 * Paints each recent-list row as a rounded card inset from the row rectangle, reading the row's
 * map from RowListModel::RowRole and its title from the display role. The amount is measured first
 * and pinned to the end side: the left edge in a right-to-left view, the right edge otherwise. The
 * title and the date share the width that is left, on the reading side, and the clip icon follows
 * the cut title. Every row is kRowHeight tall, whatever it holds.
 */
#include "recent_entry_delegate.h"

#include <QPainter>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/row_list_model.h"
#include "features/home/controllers/dashboard_texts.h"
#include "home_colors.h"

namespace {
// Card insets inside the row rectangle: 16 on each side and 4 above and below, so neighbouring
// cards stand 8 pixels apart.
constexpr int kMarginX = 16;
constexpr int kMarginY = 4;
// Horizontal padding inside the card, also used as the gap between the text block and the amount.
constexpr int kPadding = 14;
// Side of the square paper clip; when it shows, the title loses this plus 4 pixels of room.
constexpr int kClipPx = 16;
} // namespace

QSize RecentEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The width follows the view and the height is fixed, so all rows are equally tall.
    return {option.rect.width(), kRowHeight};
}

void RecentEntryDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* view = option.widget;
    const QVariantMap row = index.data(RowListModel::RowRole).toMap();
    const bool rtl = option.direction == Qt::RightToLeft;
    // Saved here and restored at the end so the font, pens, brush and antialiasing set for this
    // row do not carry over into the view's other painting.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    const QRectF card = QRectF(option.rect).adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    QColor border = HomeColors::outline(view);
    border.setAlphaF(0.6f);
    const bool focused = option.state & QStyle::State_HasFocus;
    // Focus replaces the 60%-opaque 1 pixel outline with a 2 pixel border in the primary colour.
    p->setPen(focused ? QPen(HomeColors::primary(view), 2) : QPen(border, 1));
    p->setBrush(
        option.state & QStyle::State_MouseOver ? HomeColors::surface(view).darker(104) : HomeColors::surface(view));
    p->drawRoundedRect(card, 12, 12);

    // The amount at the end, bold, in the colour of its kind.
    QFont amountFont = option.font;
    amountFont.setBold(true);
    const QString amount = DashboardTexts::recentAmount(row);
    const QFontMetrics am(amountFont);
    const int amountWidth = am.horizontalAdvance(amount);
    // Teal stays for Tone::Other; money in and money out get their own colours.
    QColor tone = HomeColors::teal(view);
    switch (DashboardTexts::recentTone(row)) {
    case DashboardTexts::Tone::MoneyIn:
        tone = HomeColors::moneyIn(view);
        break;
    case DashboardTexts::Tone::MoneyOut:
        tone = HomeColors::moneyOut(view);
        break;
    case DashboardTexts::Tone::Other:
        break;
    }
    const QRect inner = card.toRect().adjusted(kPadding, 0, -kPadding, 0);
    // With a left-to-right direction the amount ends at inner.right(). The extra pixel of width
    // makes the QRect's inclusive right edge, left + width − 1, land exactly on inner.right().
    const QRect amountRect = rtl ? QRect(inner.left(), inner.top(), amountWidth, inner.height())
                                 : QRect(inner.right() - amountWidth, inner.top(), amountWidth + 1, inner.height());
    p->setFont(amountFont);
    p->setPen(tone);
    // Forcing left to right and isolating the text keeps the digits and signs of the amount in
    // order in a right-to-left view.
    p->drawText(amountRect, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextForceLeftToRight, BidiText::isolated(amount, p->layoutDirection()));

    // Title (with the clip) over the date.
    const int textWidth = inner.width() - amountWidth - kPadding;
    // Worked example: an inner width of 300 and an amount 60 wide give textWidth 300 − 60 − 14 =
    // 226. In right-to-left the text starts 74 pixels in from inner.left().
    const int textLeft = rtl ? inner.left() + amountWidth + kPadding : inner.left();
    QFont titleFont = option.font;
    titleFont.setWeight(QFont::DemiBold);
    QFont dateFont = option.font;
    // The date is two pixels smaller than the base font but never below 10: a base of 13 gives 11,
    // and a base of 11 gives 10.
    dateFont.setPixelSize(qMax(10, QFontInfo(option.font).pixelSize() - 2));
    const QFontMetrics tm(titleFont), dm(dateFont);
    const bool clip = DashboardTexts::hasAttachment(row);
    const int titleRoom = textWidth - (clip ? kClipPx + 4 : 0);
    // qMax keeps the elide width from going negative when the amount leaves no room.
    const QString title = tm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, qMax(0, titleRoom));
    const int titleWidth = tm.horizontalAdvance(title);
    // Centres the title line, a 2 pixel gap and the date line together in the card's height.
    const int blockTop = inner.top() + (inner.height() - tm.height() - 2 - dm.height()) / 2;
    // The painter mirrors AlignLeft in a right-to-left view: the text starts at the reading side.
    const Qt::Alignment along = Qt::AlignVCenter | Qt::AlignLeft;
    p->setFont(titleFont);
    p->setPen(HomeColors::onSurface(view));
    p->drawText(QRect(textLeft, blockTop, textWidth, tm.height()), along, BidiText::isolated(title, p->layoutDirection()));
    if (clip) {
        // In right-to-left the title sits at the right end of its rect, so the clip is measured
        // back from textLeft + textWidth. Otherwise it goes 4 pixels after the cut title.
        const int x = rtl ? textLeft + textWidth - titleWidth - 4 - kClipPx : textLeft + titleWidth + 4;
        AppIcons::paint(*p, QRectF(x, blockTop + (tm.height() - kClipPx) / 2.0, kClipPx, kClipPx),
            AppIcons::Name::Attach, HomeColors::teal(view));
    }
    p->setFont(dateFont);
    p->setPen(HomeColors::mutedText(view));
    // The date is English text and reads left to right in every language.
    const Qt::Alignment dateSide = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p->drawText(QRect(textLeft, blockTop + tm.height() + 2, textWidth, dm.height()),
        int(dateSide) | Qt::TextForceLeftToRight, BidiText::isolated(DashboardTexts::recentSubtitle(row), p->layoutDirection()));
    p->restore();
}
