/*
 * Paints each HistoryRow as a card and turns clicks on it into rowClicked or menuRequested
 * signals. paint reads the row straight from a HistoryListModel through rowOf. It lays everything
 * out in left-to-right coordinates and mirrors each rectangle through QStyle::visualRect for
 * right-to-left rows. The static text helpers are the ones paint itself uses, and _menuRectLtr
 * places the menu button for paint, editorEvent, helpEvent and the screen's openMenu alike, so a
 * click lands where the button is drawn. sizeHint gives every row one height from the fonts alone,
 * and the time comes from the now function given at construction.
 */
#include "history_row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "core/utils/bidi_text.h"
#include "core/utils/money_formatter.h"
#include "features/reports/controllers/history_list_model.h"
#include "core/widgets/app_icons.h"

namespace {

// Pixels: the card sits kMarginX and kMarginY inside the row, with kPadding inside the card, a
// kCircle glyph circle, a square kMenuButton and kGap between the text and the columns beside it.
constexpr int kMarginX = 12;
constexpr int kMarginY = 4;
constexpr int kPadding = 12;
constexpr int kCircle = 40;
constexpr int kMenuButton = 32;
constexpr int kGap = 10;

// Tones by kind: teal for sales and any other type, blue-grey for purchases, orange for returns
// and due dates, red for overdue.
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kBlueGrey(0x60, 0x7D, 0x8B);
const QColor kOrange(0xFB, 0x8C, 0x00);
const QColor kRed(0xE5, 0x39, 0x35);

QColor kindColor(const HistoryRow& row)
{
    // isReturn is checked first, so any row it accepts is orange whatever its type.
    if (row.isReturn()) return kOrange;
    if (row.transactionType == QLatin1String("purchase")) return kBlueGrey;
    return kTeal;
}

AppIcons::Name kindGlyph(const HistoryRow& row)
{
    if (row.isReturn()) return AppIcons::Name::Reply;
    if (row.transactionType == QLatin1String("purchase")) return AppIcons::Name::Bag;
    return AppIcons::Name::Till;
}

QFont smallFont(const QFont& base)
{
    QFont f = base;
    // Two pixels under the base font's actual pixel size, never below 10: a 14 px base gives 12
    // px, an 11 px base gives 10.
    f.setPixelSize(std::max(10, QFontInfo(base).pixelSize() - 2));
    return f;
}

const HistoryRow* rowOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const HistoryListModel*>(index.model());
    // Null for an index from another model, an invalid index or a row past the end, so paint draws
    // nothing rather than read out of range.
    if (!model || !index.isValid() || index.row() >= model->rowCount()) return nullptr;
    return &model->rowAt(index.row());
}

// The size of a badge holding the text, and the badge drawn in a box.
QSizeF badgeSize(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    // Text width plus 10 (5 px each side) and line height plus 2; text 40 px wide in a 14 px high
    // font gives 50 by 16.
    return {double(fm.horizontalAdvance(text) + 10), double(fm.height() + 2)};
}

void drawBadge(QPainter* p, const QRectF& box, const QString& text, const QFont& font, const QColor& fill,
               const QColor& textColor, const QColor& border)
{
    // An invalid colour means no pen or no brush, so a badge can be filled with no outline
    // (RETURN) or outlined with no fill (OVERDUE).
    p->setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p->setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    p->drawRoundedRect(box, 4, 4);
    p->setFont(font);
    p->setPen(textColor);
    // The text is isolated for bidi and forced left-to-right, so it is not reordered inside its
    // box.
    p->drawText(box, Qt::AlignCenter | Qt::TextForceLeftToRight, BidiText::isolated(text, p->layoutDirection()));
}

} // namespace

HistoryRowDelegate::HistoryRowDelegate(std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), _now(std::move(now))
{
}

QString HistoryRowDelegate::rowKind(const HistoryRow& row)
{
    return row.transactionType;
}

QString HistoryRowDelegate::title(const HistoryRow& row)
{
    return row.partyName.value_or(QStringLiteral("Unknown"));
}

QString HistoryRowDelegate::dateLine(const HistoryRow& row, const QDateTime& now)
{
    // C locale, so month names and AM/PM stay English in any language; a row with no date shows
    // now instead.
    return QLocale::c().toString(row.date.value_or(now), QStringLiteral("dd MMM yyyy, hh:mm AP"));
}

QString HistoryRowDelegate::dueLine(const HistoryRow& row)
{
    // No due line without a due date or when the status is exactly paid; any other status shows
    // one.
    if (!row.dueDate || row.paymentStatus == QLatin1String("paid")) return {};
    return QStringLiteral("Due: ") + QLocale::c().toString(*row.dueDate, QStringLiteral("dd MMM"));
}

bool HistoryRowDelegate::isOverdue(const HistoryRow& row, const QDateTime& now)
{
    // A non-empty due line means dueDate is set, so it can be dereferenced; overdue means strictly
    // before now.
    return !dueLine(row).isEmpty() && *row.dueDate < now;
}

QString HistoryRowDelegate::amount(const HistoryRow& row)
{
    // The rupee sign comes before the formatted total.
    return QStringLiteral("₹") + MoneyFormatter::format(row.totalAmount);
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QFont titleFont = option.font;
    titleFont.setWeight(QFont::DemiBold);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int smallHeight = QFontMetrics(smallFont(option.font)).height();
    // Height from the fonts only: margins, padding, the title line and three small lines of 3 px
    // spacing each. A 17 px title and 14 px small lines give 8 + 24 + 17 + 51 = 100. The due line
    // is always counted, so every row is one height whether it shows or not.
    return {option.rect.width(), 2 * kMarginY + 2 * kPadding + titleHeight + 3 * (smallHeight + 3)};
}

QRect HistoryRowDelegate::menuRect(const QRect& rowRect, Qt::LayoutDirection direction) const
{
    // The left-to-right place, mirrored within the row for a right-to-left direction.
    return QStyle::visualRect(direction, rowRect, _menuRectLtr(rowRect));
}

QRect HistoryRowDelegate::_menuRectLtr(const QRect& rowRect)
{
    const QRect card = rowRect.adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    // Right end of the card, half the padding in, centred vertically. For a row at (0, 0) of 400
    // by 100, the card runs x 12 to 387 and centres at y 49, giving a button at (349, 33) of 32 by
    // 32.
    return {card.right() - kPadding / 2 - kMenuButton, card.center().y() - kMenuButton / 2, kMenuButton, kMenuButton};
}

void HistoryRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const HistoryRow* row = rowOf(index);
    if (!row) return;
    // Falls back to the system clock when no now function was given.
    const QDateTime now = _now ? _now() : QDateTime::currentDateTime();
    const Qt::LayoutDirection dir = option.direction;
    const QRect rect = option.rect;
    // Maps a left-to-right rectangle into the row's actual direction; it goes through toRect, so
    // fractional positions round to whole pixels.
    auto visual = [&](const QRectF& r) { return QRectF(QStyle::visualRect(dir, rect, r.toRect())); };
    const QPalette& pal = option.palette;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    // The card.
    const QRectF card = QRectF(rect).adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    QColor border = pal.color(QPalette::Mid);
    const bool focused = option.state & QStyle::State_HasFocus;
    // The focused card gets a 2 px highlight border instead of the 1 px mid-tone one.
    p->setPen(focused ? QPen(pal.color(QPalette::Highlight), 2) : QPen(border, 1));
    QColor fill = pal.color(QPalette::AlternateBase);
    if (option.state & QStyle::State_MouseOver) fill = fill.darker(104);
    p->setBrush(fill);
    p->drawRoundedRect(card, 12, 12);

    const QColor tone = kindColor(*row);
    // The kind's glyph in a tinted circle.
    const QRectF circle(card.left() + kPadding, card.center().y() - kCircle / 2.0, kCircle, kCircle);
    QColor tint = tone;
    tint.setAlphaF(0.15f);
    p->setPen(Qt::NoPen);
    p->setBrush(tint);
    p->drawEllipse(visual(circle));
    // The glyph is the circle inset 9 px, 22 px square.
    AppIcons::paint(*p, visual(circle.adjusted(9, 9, -9, -9)), kindGlyph(*row), tone);

    // The menu button.
    const QRect menu = _menuRectLtr(rect);
    // The menu glyph is the button square inset 6 px, 20 px square.
    AppIcons::paint(*p, visual(QRectF(menu).adjusted(6, 6, -6, -6)), AppIcons::Name::MoreVertical, pal.color(QPalette::Text));

    // The trailing column: kind, RETURN badge, amount, right-aligned before the menu button.
    QFont kindFont = smallFont(option.font);
    kindFont.setBold(true);
    QFont amountFont = option.font;
    amountFont.setBold(true);
    QFont badgeFont = smallFont(option.font);
    badgeFont.setBold(true);
    const QFontMetrics km(kindFont), am(amountFont);
    const QString kind = kindLabel(*row);
    const QString total = amount(*row);
    const bool isReturn = row->isReturn();
    const QSizeF returnBadge = badgeSize(_texts.returnBadge, badgeFont);
    // The column is as wide as its widest line, and the badge counts only for returns.
    const double columnWidth = std::max({double(km.horizontalAdvance(kind)), double(am.horizontalAdvance(total)),
                                         isReturn ? returnBadge.width() : 0.0});
    // The column's right edge sits 4 px before the menu button.
    const double right = menu.left() - 4;
    const double columnHeight = km.height() + (isReturn ? returnBadge.height() + 3 : 0) + am.height() + 1;
    // The column is centred on the card's middle.
    double y = card.center().y() - columnHeight / 2.0;
    // Start and end sides: the painter turns them round on a right-to-left row.
    const int trail = Qt::AlignVCenter | Qt::AlignRight;
    p->setFont(kindFont);
    p->setPen(tone);
    p->drawText(visual(QRectF(right - columnWidth, y, columnWidth, km.height())), trail, BidiText::isolated(kind, p->layoutDirection()));
    y += km.height() + 1;
    if (isReturn) {
        drawBadge(p, visual(QRectF(QPointF(right - returnBadge.width(), y), returnBadge)), _texts.returnBadge, badgeFont,
                  kOrange, Qt::white, QColor());
        y += returnBadge.height() + 2;
    }
    p->setFont(amountFont);
    p->setPen(pal.color(QPalette::Text));
    p->drawText(visual(QRectF(right - columnWidth, y, columnWidth, am.height())), trail, BidiText::isolated(total, p->layoutDirection()));

    // The text column.
    const double textLeft = circle.right() + kGap;
    // The text gets what lies between the circle and the trailing column, less a gap, never
    // negative; a wide amount squeezes the title, which is then elided.
    const double textWidth = std::max(0.0, right - columnWidth - kGap - textLeft);
    QFont titleFont = option.font;
    titleFont.setWeight(QFont::DemiBold);
    const QFont small = smallFont(option.font);
    const QFontMetrics tm(titleFont), sm(small);
    // Centres two or three small lines under the title, depending on whether a due line is drawn,
    // so cards without one have no gap.
    const int lines = dueLine(*row).isEmpty() ? 2 : 3;
    double top = card.center().y() - (tm.height() + lines * (sm.height() + 3)) / 2.0;
    const int lead = Qt::AlignVCenter | Qt::AlignLeft;

    p->setFont(titleFont);
    p->setPen(pal.color(QPalette::Text));
    p->drawText(visual(QRectF(textLeft, top, textWidth, tm.height())), lead, BidiText::isolated(tm.elidedText(title(*row), Qt::ElideRight, int(textWidth)), p->layoutDirection()));
    top += tm.height() + 3;

    const QColor muted = pal.color(QPalette::PlaceholderText);
    p->setFont(small);
    p->setPen(muted);
    // With an attachment, room for the clip icon (line height plus 4) is kept out of the bill
    // number's elision width.
    const int clipRoom = row->hasAttachment() ? sm.height() + 4 : 0;
    const QString number = sm.elidedText(row->billNumber, Qt::ElideRight, std::max(0, int(textWidth) - clipRoom));
    p->drawText(visual(QRectF(textLeft, top, textWidth, sm.height())), lead, BidiText::isolated(number, p->layoutDirection()));
    if (row->hasAttachment()) {
        // The clip follows the number's drawn, possibly elided, width.
        const double x = textLeft + sm.horizontalAdvance(number) + 4;
        AppIcons::paint(*p, visual(QRectF(x, top, sm.height(), sm.height())), AppIcons::Name::Attach, kTeal);
    }
    top += sm.height() + 3;

    p->drawText(visual(QRectF(textLeft, top, textWidth, sm.height())), lead, BidiText::isolated(dateLine(*row, now), p->layoutDirection()));
    top += sm.height() + 3;

    const QString due = dueLine(*row);
    if (!due.isEmpty()) {
        const bool overdue = isOverdue(*row, now);
        const QColor dueColor = overdue ? kRed : kOrange;
        QFont dueFont = small;
        dueFont.setBold(overdue);
        const QFontMetrics dm(dueFont);
        // The clock icon is a square one small line high, with the due text 4 px after it.
        AppIcons::paint(*p, visual(QRectF(textLeft, top, sm.height(), sm.height())), AppIcons::Name::Clock, dueColor);
        const double x = textLeft + sm.height() + 4;
        p->setFont(dueFont);
        p->setPen(dueColor);
        p->drawText(visual(QRectF(x, top, dm.horizontalAdvance(due) + 1, sm.height())), lead, BidiText::isolated(due, p->layoutDirection()));
        if (overdue) {
            QFont badgeSmall = small;
            badgeSmall.setBold(true);
            badgeSmall.setPixelSize(std::max(9, QFontInfo(small).pixelSize() - 1));
            const QSizeF size = badgeSize(_texts.overdue, badgeSmall);
            const QRectF box(QPointF(x + dm.horizontalAdvance(due) + 6, top + (sm.height() - size.height()) / 2), size);
            // The OVERDUE badge is drawn only when it fits inside the text column; otherwise only
            // the red, bold due text shows.
            if (box.right() <= textLeft + textWidth) drawBadge(p, visual(box), _texts.overdue, badgeSmall, QColor(), kRed, kRed);
        }
    }
    p->restore();
}

bool HistoryRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Only a left-button release inside the row is handled. Inside the menu square it emits
    // menuRequested with the button's global rectangle, elsewhere rowClicked; either way it
    // returns true so the view does nothing more.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (menuRect(option.rect, option.direction).contains(mouse->position().toPoint())) {
            // The rectangle is the view port's: the view's frame lies around it.
            const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
            const QRect menu = menuRect(option.rect, option.direction);
            // Without a view widget, the pointer's global position serves as the rectangle's
            // corner.
            const QPoint origin = view ? view->viewport()->mapToGlobal(menu.topLeft()) : mouse->globalPosition().toPoint();
            emit menuRequested(index, QRect(origin, menu.size()));
        } else {
            emit rowClicked(index);
        }
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool HistoryRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A tooltip over the menu button shows the menu word; tooltips anywhere else go to the base
    // class.
    if (event->type() == QEvent::ToolTip && menuRect(option.rect, option.direction).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), _texts.menu, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
