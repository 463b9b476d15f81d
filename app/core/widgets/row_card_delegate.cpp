/*
 * Paints each list row as a card or flat tile from the RowCard the presenter makes of the row's
 * map. The layout is worked out left to right inside the row's inner rectangle and mirrored for
 * right-to-left. Space is then handed out in a fixed order: leading circle from the left, action
 * button from the right, then the trailing figure and caption, and the title and subtitles take
 * whatever width is left. Every call into geometry, painting, hit-testing or tooltips runs the
 * presenter afresh through cardAt. Press and release are matched across calls through the
 * remembered pressed index.
 */
#include "row_card_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QToolTip>

#include <algorithm>
#include <optional>

#include "core/utils/bidi_text.h"
#include "row_list_model.h"
#include "themed_icon.h"
#include "tone.h"
#include "whole_figures.h"

namespace {

// Only the Card look keeps these gaps; a Tile fills the whole row rect.
constexpr int kCardGapX = 12; // around a card
constexpr int kCardGapY = 5;
constexpr int kPadX = 14; // inside the row
constexpr int kPadY = 10;
constexpr int kLeading = 40; // the leading circle
constexpr int kAction = 36; // the action button
constexpr int kSpacing = 12;

// Maps a rectangle laid out left to right into `bounds` onto its place for `direction`; left to
// right it is returned unchanged.
QRect mirrored(Qt::LayoutDirection direction, const QRect& bounds, const QRect& rect)
{
    return QStyle::visualRect(direction, bounds, rect);
}

QFont scaled(const QFont& base, double factor, bool bold)
{
    // A font set in pixels reports no point size, so its pixel size is scaled instead and kept at
    // least 1.
    QFont f = base;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else
        f.setPixelSize(std::max(1, int(f.pixelSize() * factor)));
    f.setBold(bold);
    return f;
}

// A mark that every row of one tone draws alike (the leading circle, the action's icon), drawn once
// into a pixmap and kept: drawn anew on every paint, the leading circle alone took a fifth of a
// list's paint, as the paint engine spreads an anti-aliased fill over worker threads and waking
// them costs more than the fill.
QPixmap drawnOnce(const QString& key, int side, qreal dpr, const std::function<void(QPainter&, const QRect&)>& draw)
{
    // Side and device pixel ratio are part of the key, so one mark at two sizes or on two screens
    // never shares a pixmap.
    const QString fullKey = key + QStringLiteral("@%1x%2").arg(side).arg(dpr);
    QPixmap pixmap;
    // The cache may drop a pixmap at any time; the mark is then simply drawn again.
    if (QPixmapCache::find(fullKey, &pixmap)) return pixmap;
    pixmap = QPixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so it is done with the pixmap before the pixmap is cached and
        // returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, QRect(0, 0, side, side));
    }
    QPixmapCache::insert(fullKey, pixmap);
    return pixmap;
}

} // namespace

RowCardDelegate::RowCardDelegate(Presenter presenter, Look look, int subtitleLines, QObject* parent)
    : QStyledItemDelegate(parent)
    , _presenter(std::move(presenter))
    , _look(look)
    , _subtitleLines(std::max(0, subtitleLines))
{
}

RowCard RowCardDelegate::cardAt(const QModelIndex& index) const
{
    // Runs the presenter on every call, so it should be cheap; each paint, hit test and tooltip
    // calls it again.
    return _presenter(index.data(RowListModel::RowRole).toMap());
}

QRect RowCardDelegate::_inner(const QRect& rowRect) const
{
    return _look == Look::Card ? rowRect.adjusted(kCardGapX, kCardGapY, -kCardGapX, -kCardGapY) : rowRect;
}

// Empty when the card has no action, so contains() on it is false. Example: a 400-wide row as a
// Card has inner right 387, so the button spans x 343 to 378, vertically centred.
QRect RowCardDelegate::actionRect(const QModelIndex& index, const QRect& rowRect, Qt::LayoutDirection direction) const
{
    if (!cardAt(index).action) return {};
    const QRect inner = _inner(rowRect);
    const QRect ltr(inner.right() - kPadX + 6 - kAction, inner.center().y() - kAction / 2, kAction, kAction);
    return mirrored(direction, inner, ltr);
}

QSize RowCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Depends only on the font and the fixed subtitle count, never on the row, so every row of one
    // list has the same height.
    const QFontMetrics title(scaled(option.font, 1.0, true));
    const QFontMetrics small(scaled(option.font, 0.88, false));
    const int text = title.height() + _subtitleLines * small.height() + 2;
    const int trailing = title.height() + small.height();
    // Example: title height 20 and small height 17 with one subtitle line give text 39 and
    // trailing 37. The 40-pixel circle wins, padding makes 60, and the card gaps make 70. The
    // width of 200 is only a floor for the view.
    int height = std::max({kLeading, text, trailing}) + 2 * kPadY;
    if (_look == Look::Card) height += 2 * kCardGapY;
    return {200, height};
}

void RowCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const RowCard card = cardAt(index);
    // The application's palette: the view's own is bent by its transparent style sheet.
    const QPalette pal = QApplication::palette(option.widget);
    const Qt::LayoutDirection dir = option.direction;
    const QRect inner = _inner(option.rect);
    const auto place = [&](const QRect& ltr) { return mirrored(dir, inner, ltr); };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor highlight = pal.color(QPalette::Highlight);
    if (_look == Look::Card) {
        QColor fill = pal.color(QPalette::AlternateBase);
        QColor border = pal.color(QPalette::Text);
        border.setAlphaF(ToneColor::isDark(pal) ? 0.10f : 0.08f);
        // A selected card is first filled opaque so that the translucent tint drawn over it lands
        // on the card colour rather than on whatever lies behind the row.
        if (card.selected) {
            QColor tint = highlight;
            tint.setAlphaF(0.12f);
            painter->setBrush(fill);
            painter->setPen(Qt::NoPen);
            painter->drawRoundedRect(QRectF(inner), 14, 14);
            fill = tint;
            border = highlight;
        }
        painter->setBrush(fill);
        painter->setPen(QPen(border, card.selected ? 1.5 : 1.0));
        // Inset by half a pixel so the one-pixel outline falls on pixel centres.
        painter->drawRoundedRect(QRectF(inner).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    } else {
        if (card.selected) {
            QColor tint = highlight;
            tint.setAlphaF(0.12f);
            painter->fillRect(inner, tint);
        }
        QColor divider = pal.color(QPalette::Text);
        divider.setAlphaF(0.12f);
        painter->setPen(QPen(divider, 1));
        // The divider stops short of both ends by the row padding.
        painter->drawLine(inner.bottomLeft() + QPoint(kPadX, 0), inner.bottomRight() - QPoint(kPadX, 0));
    }
    // The dashed focus ring is drawn only on the row that is both current and selected.
    if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_Selected) {
        QColor focus = highlight;
        focus.setAlphaF(0.5f);
        painter->setPen(QPen(focus, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(inner).adjusted(2, 2, -2, -2), 12, 12);
    }

    int left = inner.left() + kPadX;
    int right = inner.right() - kPadX;
    // Leading mark.
    if (card.icon || card.hasBadge) {
        const QRect circle(left, inner.center().y() - kLeading / 2, kLeading, kLeading);
        const QColor tone = ToneColor::of(card.iconTone, pal);
        const std::optional<AppIcons::Name> icon = card.icon;
        // The cache key carries the tone and the icon (-1 for a badge only), so all rows of one
        // tone share one pixmap.
        painter->drawPixmap(place(circle).topLeft(),
            drawnOnce(QStringLiteral("rowCardLeading/%1/%2").arg(tone.rgba()).arg(icon ? int(*icon) : -1), kLeading,
                painter->device()->devicePixelRatioF(), [&](QPainter& p, const QRect& r) {
                    QColor back = tone;
                    back.setAlphaF(0.14f);
                    p.setPen(Qt::NoPen);
                    p.setBrush(back);
                    p.drawEllipse(r);
                    if (icon) AppIcons::paint(p, QRectF(r.adjusted(9, 9, -9, -9)), *icon, tone);
                }));
        // Without an icon, the badge text is drawn over the tinted circle each time, outside the
        // cached pixmap.
        if (!card.icon) {
            painter->setPen(tone);
            painter->setFont(scaled(option.font, 1.1, true));
            painter->drawText(place(circle), Qt::AlignCenter, BidiText::isolated(card.badge, painter->layoutDirection()));
        }
        left += kLeading + kSpacing;
    }
    // Action button.
    if (card.action) {
        // Taken left to right on purpose: `right` below is a left-to-right coordinate, and only
        // the drawn mark is mirrored.
        const QRect button = actionRect(index, option.rect, Qt::LeftToRight);
        const QColor tone = ToneColor::of(Tone::Accent, pal);
        // The mark is the button less 8 on each side, 20 pixels square.
        const QRect mark = place(button.adjusted(8, 8, -8, -8));
        painter->drawPixmap(mark.topLeft(),
            drawnOnce(QStringLiteral("rowCardAction/%1").arg(tone.rgba()), mark.width(),
                painter->device()->devicePixelRatioF(),
                [&](QPainter& p, const QRect& r) { AppIcons::paint(p, QRectF(r), AppIcons::Name::Edit, tone); }));
        right = button.left() - 4;
    }
    // Trailing figure and caption.
    const QFont titleFont = scaled(option.font, 1.0, card.titleBold);
    const QFont figureFont = scaled(option.font, 1.0, card.trailingBold);
    const QFont smallFont = scaled(option.font, 0.88, false);
    const QFontMetrics fm(titleFont), ffm(figureFont), sm(smallFont);
    int trailingWidth = 0;
    if (!card.trailing.isEmpty() || !card.caption.isEmpty()) {
        // The figure is always whole; so is a caption with a figure in it. A caption of words may be
        // elided where it is wider than the figure and half the row. The title and subtitles give way.
        const bool captionFigure = std::any_of(card.caption.cbegin(), card.caption.cend(), [](QChar c) { return c.isDigit(); });
        const int captionWidth = WholeFigures::widthOf(sm, card.caption);
        // Example: 300 pixels free, a figure 80 wide and a caption of words 200 wide give min(200,
        // max(60, 150)) = 150, so the block is 150 wide and the caption is elided to fit.
        trailingWidth = std::max(WholeFigures::widthOf(ffm, card.trailing),
                                 captionFigure ? captionWidth : std::min(captionWidth, std::max(60, (right - left) / 2)));
        // The block never takes more than the space left, and never goes negative.
        trailingWidth = std::min(trailingWidth, std::max(0, right - left));
        const int blockHeight = ffm.height() + (card.caption.isEmpty() ? 0 : sm.height());
        // Figure and caption are centred as one block on the row's middle.
        int y = inner.center().y() - blockHeight / 2;
        const QRect figure(right - trailingWidth, y, trailingWidth, ffm.height());
        painter->setFont(figureFont);
        painter->setPen(ToneColor::of(card.trailingTone, pal));
        painter->drawText(place(figure), Qt::AlignVCenter | Qt::AlignRight,
            BidiText::isolated(card.trailing, painter->layoutDirection()));
        if (!card.caption.isEmpty()) {
            const QRect caption(right - trailingWidth, y + ffm.height(), trailingWidth, sm.height());
            painter->setFont(smallFont);
            painter->setPen(ToneColor::of(card.captionTone, pal));
            painter->drawText(place(caption), Qt::AlignVCenter | Qt::AlignRight,
                BidiText::isolated(WholeFigures::elided(sm, card.caption, trailingWidth), painter->layoutDirection()));
        }
        // The title and subtitles get only what is left of the trailing block, less the spacing.
        right -= trailingWidth + kSpacing;
    }
    // Title and subtitle lines.
    const int textWidth = std::max(0, right - left);
    // The text block is centred on the card's own subtitle count, which can differ from the count
    // sizeHint reserves.
    const int lines = int(card.subtitle.size());
    const int blockHeight = fm.height() + lines * sm.height();
    int y = inner.center().y() - blockHeight / 2;
    painter->setFont(titleFont);
    painter->setPen(pal.color(QPalette::Text));
    painter->drawText(place(QRect(left, y, textWidth, fm.height())), Qt::AlignVCenter | Qt::AlignLeft,
        BidiText::isolated(fm.elidedText(card.title, Qt::ElideRight, textWidth), painter->layoutDirection()));
    y += fm.height();
    painter->setFont(smallFont);
    painter->setPen(ToneColor::of(Tone::Muted, pal));
    for (const QString& line : card.subtitle) {
        painter->drawText(place(QRect(left, y, textWidth, sm.height())), Qt::AlignVCenter | Qt::AlignLeft,
            BidiText::isolated(WholeFigures::elided(sm, line, textWidth), painter->layoutDirection()));
        y += sm.height();
    }
    // Restores pen, brush, font and hints for the view's next row.
    painter->restore();
}

bool RowCardDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    // Only left-button presses, releases and double clicks are handled here; other buttons go
    // straight to the base class.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool onAction = actionRect(index, option.rect, option.direction).contains(mouse->position().toPoint());
        if (type == QEvent::MouseButtonPress) {
            // A persistent index, so a row removed between press and release no longer matches and
            // emits nothing.
            _pressed = index;
            _pressedOnAction = onAction;
        } else if (type == QEvent::MouseButtonRelease) {
            // A click counts only when press and release fall on the same row and on the same part
            // of it, button or body.
            const bool same = _pressed.isValid() && QModelIndex(_pressed) == index && _pressedOnAction == onAction;
            // Cleared on every release, so a release without a new press emits nothing.
            _pressed = QPersistentModelIndex();
            if (same) {
                if (onAction)
                    emit actionClicked(index);
                else
                    emit rowClicked(index);
            }
        }
        // Double clicks on the button are swallowed here as well, so they neither select nor open
        // the row.
        if (onAction) return true; // the button takes the click; the row is not selected by it
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RowCardDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip) {
        const RowCard card = cardAt(index);
        // Only the action button has a tooltip here; anywhere else the base class handles the
        // event.
        if (card.action && actionRect(index, option.rect, option.direction).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), card.actionTip, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
