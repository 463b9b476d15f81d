/*
 * Paints one audit log row. It passes the row's RowRole map through the presenter to get an
 * AuditEntryText, then picks the colour and icon from its badge. It draws the badge circle, the
 * title, the bold action line and the time, puts the author against the trailing edge, and adds a
 * divider along the bottom. Boxes are laid out left to right, and place mirrors them for
 * right-to-left rows.
 */
#include "audit_entry_delegate.h"

#include <QPainter>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/settings_colors.h"

namespace {
// Pixel sizes: outer padding, badge diameter, and the gap between the badge and the text.
constexpr int kPad = 16;
constexpr int kBadge = 40;
constexpr int kGap = 14;

// Other falls out of the switch to the Info icon; colorOf does the same with grey.
AppIcons::Name iconOf(AuditEntryText::Badge badge)
{
    switch (badge) {
    case AuditEntryText::Badge::Delete:
        return AppIcons::Name::DeleteForever;
    case AuditEntryText::Badge::Return:
        return AppIcons::Name::Reply;
    case AuditEntryText::Badge::Edit:
        return AppIcons::Name::Edit;
    case AuditEntryText::Badge::Other:
        break;
    }
    return AppIcons::Name::Info;
}
} // namespace

AuditEntryDelegate::AuditEntryDelegate(Present present, QObject* parent)
    : QStyledItemDelegate(parent), _present(std::move(present))
{
}

QColor AuditEntryDelegate::colorOf(AuditEntryText::Badge badge)
{
    switch (badge) {
    case AuditEntryText::Badge::Delete:
        return SettingsColors::red();
    case AuditEntryText::Badge::Return:
        return SettingsColors::orange();
    case AuditEntryText::Badge::Edit:
        return SettingsColors::blue();
    case AuditEntryText::Badge::Other:
        break;
    }
    return SettingsColors::grey();
}

// 12 px padding top and bottom, three text lines and 8 px of gaps: with a 16 px font, 24 + 48 + 8
// = 80 px.
QSize AuditEntryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics fm(option.font);
    return {320, 2 * 12 + 3 * fm.height() + 8};
}

void AuditEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AuditEntryText t = _present(index.data(RowListModel::RowRole).toMap());
    const QColor color = colorOf(t.badge);
    const QRect r = option.rect;
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Mirrors a box about the row. With the row at x 0..399, the badge at 16..55 becomes 399 − 55
    // = 344, so it spans 344..383, still 16 px from the edge.
    auto place = [&](QRect box) {
        return rtl ? QRect(r.right() - (box.right() - r.left()), box.y(), box.width(), box.height()) : box;
    };

    const QRect badge = place(QRect(r.left() + kPad, r.top() + (r.height() - kBadge) / 2, kBadge, kBadge));
    painter->setPen(Qt::NoPen);
    painter->setBrush(SettingsColors::faint(color, 0.10));
    painter->drawEllipse(badge);
    // A 9 px inset draws a 22 px icon inside the 40 px circle.
    AppIcons::paint(*painter, QRectF(badge).adjusted(9, 9, -9, -9), iconOf(t.badge), color);

    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics fm(option.font);
    const QFontMetrics bm(bold);
    const QString by = t.by;
    const int byWidth = fm.horizontalAdvance(by) + 4;
    const int textLeft = r.left() + kPad + kBadge + kGap;
    // Subtracts the badge column (70), the right padding, the author's width and a gap. A 400 px
    // row with a 60 px author leaves 240 px, never less than 40.
    const int textWidth = qMax(40, r.width() - (kPad + kBadge + kGap) - kPad - byWidth - kGap);
    // Start and end sides: the painter turns them round on a right-to-left row.
    const int align = Qt::AlignLeft;
    int y = r.top() + 12;
    painter->setPen(SettingsColors::text());
    painter->setFont(option.font);
    const QRect titleBox = place(QRect(textLeft, y, textWidth, fm.height()));
    painter->drawText(titleBox, align | Qt::AlignVCenter, BidiText::isolated(fm.elidedText(t.title, Qt::ElideRight, textWidth), painter->layoutDirection()));
    y += fm.height() + 4;
    painter->setPen(color);
    painter->setFont(bold);
    painter->drawText(place(QRect(textLeft, y, textWidth, bm.height())), align | Qt::AlignVCenter,
                      BidiText::isolated(bm.elidedText(t.action, Qt::ElideRight, textWidth), painter->layoutDirection()));
    y += bm.height() + 2;
    painter->setPen(SettingsColors::grey());
    painter->setFont(option.font);
    painter->drawText(place(QRect(textLeft, y, textWidth, fm.height())), align | Qt::AlignVCenter, BidiText::isolated(t.time, painter->layoutDirection()));
    // The author's box spans the full row height, so the text sits vertically centred against the
    // trailing edge.
    painter->drawText(place(QRect(r.right() - kPad - byWidth, r.top(), byWidth, r.height())),
                      Qt::AlignRight | Qt::AlignVCenter, BidiText::isolated(by, painter->layoutDirection()));

    painter->setPen(QPen(SettingsColors::divider(), 1));
    // The divider is inset by kPad at both ends; restore returns pen, brush and font to their
    // state before this row.
    painter->drawLine(r.left() + kPad, r.bottom(), r.right() - kPad, r.bottom());
    painter->restore();
}
