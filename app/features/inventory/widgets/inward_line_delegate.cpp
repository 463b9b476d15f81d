/*
 * Paints each line of an inward bill as a rounded card. The card shows the name with its quantity
 * and rate, an optional barcode, a mark and mapping status, and a pill-shaped "Link Item" or
 * "Change" button that is drawn only while the mapping can change. The line number comes from the
 * row's "position" value. The bill, the mapping and the linked items are read from the controller
 * at paint time, so a repaint is enough to show a new mapping. sizeHint and paint use the same
 * gaps, padding and scaled fonts, so the heights they reach agree. A left-button release anywhere
 * in the row emits pickRequested for that line.
 */
#include "inward_line_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/tone.h"
#include "core/widgets/whole_figures.h"
#include "features/inventory/controllers/inward_review_controller.h"

namespace {

// Gap between the row's rectangle and the card, horizontally and vertically.
constexpr int kGapX = 12;
constexpr int kGapY = 5;
// kPad is the padding inside the card; kMark is the size of the status icon.
constexpr int kPad = 14;
constexpr int kMark = 18;

// The colour for unmapped lines, lighter on a dark palette.
QColor orange(const QPalette& pal) { return ToneColor::isDark(pal) ? QColor(0xFFB74D) : QColor(0xE65100); }

// A font sized in pixels has no point size (it reports -1), so it keeps its size and only the
// boldness changes.
QFont scaled(const QFont& base, double factor, bool bold)
{
    QFont f = base;
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

} // namespace

InwardLineDelegate::InwardLineDelegate(const InwardReviewController& controller, QObject* parent)
    : QStyledItemDelegate(parent), _controller(controller)
{
}

int InwardLineDelegate::lineOf(const QModelIndex& index)
{
    return index.data(RowListModel::RowRole).toMap().value(QStringLiteral("position")).toInt();
}

QString InwardLineDelegate::buttonText(int line) const
{
    // The label follows whether the mapping holds this line.
    return _controller.mapping().contains(line) ? QStringLiteral("Change") : QStringLiteral("Link Item");
}

// The button is placed left to right at the bottom right of the card, with its width set to the
// text plus 28 and its height to the text plus 12. For example, a text 60 wide in a 16-high font
// gives an 88 by 28 button; paint mirrors it for a right-to-left language.
QRect InwardLineDelegate::buttonRect(int line, const QRect& rowRect, const QFont& font) const
{
    const QRect inner = rowRect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
    const QFontMetrics fm(scaled(font, 1.0, true));
    const int width = fm.horizontalAdvance(buttonText(line)) + 28;
    const int height = fm.height() + 12;
    return {inner.right() - kPad - width, inner.bottom() - kPad + 4 - height, width, height};
}

QSize InwardLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics title(scaled(option.font, 1.0, true));
    const QFontMetrics small(scaled(option.font, 0.88, false));
    const int line = lineOf(index);
    // The line is checked against the line count before the bill is read; a line with a barcode
    // gets one extra small text row.
    const bool barcode = line < _controller.lineCount() && _controller.bill()->items.at(line).barcode.has_value();
    // The status row is as tall as the larger of the button and the mark.
    const int status = std::max(title.height() + 12, kMark);
    // For example, a title 16 high and a button 28 high with no barcode give 14 + 16 + 8 + 28 + 10
    // = 76, which becomes 86 with the vertical gaps.
    const int height = kPad + title.height() + (barcode ? small.height() + 2 : 0) + 8 + status + kPad - 4;
    return {320, height + 2 * kGapY};
}

void InwardLineDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int position = lineOf(index);
    // A row past the controller's lines is drawn as nothing.
    if (position >= _controller.lineCount()) return;
    const SupplierInwardLine& line = _controller.bill()->items.at(position);
    const std::optional<Item> mapped = _controller.mappedItem(position);
    const bool isMapped = _controller.mapping().contains(position);
    const QPalette pal = QApplication::palette(option.widget);
    const QRect inner = option.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
    // Laid out left to right, then mirrored for a right-to-left language. The texts' start and end
    // alignment the painter turns round itself.
    const auto place = [&](const QRect& r) { return QStyle::visualRect(option.direction, inner, r); };
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QColor border = pal.color(QPalette::Text);
    border.setAlphaF(0.10f);
    // The highlight border needs the row to be both focused and selected.
    const bool focused = (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Selected);
    p->setPen(QPen(focused ? pal.color(QPalette::Highlight) : border, focused ? 1.5 : 1.0));
    p->setBrush(pal.color(QPalette::AlternateBase));
    // The half-pixel inset lines the stroke up with pixel edges.
    p->drawRoundedRect(QRectF(inner).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const QFont bold = scaled(option.font, 1.0, true);
    const QFont small = scaled(option.font, 0.88, false);
    const QFontMetrics bm(bold), sm(small);
    const int left = inner.left() + kPad;
    const int right = inner.right() - kPad;
    int y = inner.top() + kPad;

    // Name, and the quantity and rate as received at the right.
    const QString figures = QStringLiteral("Qty: ") + line.quantityText + QStringLiteral(" | ₹") + line.rateText;
    // The figures are always whole; the name gives way.
    const int figuresWidth = std::min(WholeFigures::widthOf(sm, figures), right - left);
    p->setFont(small);
    p->setPen(ToneColor::of(Tone::Muted, pal));
    p->drawText(place(QRect(right - figuresWidth, y, figuresWidth, bm.height())), Qt::AlignRight | Qt::AlignVCenter,
                BidiText::isolated(figures, p->layoutDirection()));
    p->setFont(bold);
    p->setPen(pal.color(QPalette::Text));
    const int nameWidth = std::max(0, right - left - figuresWidth - 12);
    p->drawText(place(QRect(left, y, nameWidth, bm.height())), Qt::AlignLeft | Qt::AlignVCenter,
                BidiText::isolated(bm.elidedText(line.itemName, Qt::ElideRight, nameWidth), p->layoutDirection()));
    y += bm.height();
    if (line.barcode) {
        p->setFont(small);
        p->setPen(ToneColor::of(Tone::Muted, pal));
        p->drawText(place(QRect(left, y + 2, right - left, sm.height())), Qt::AlignLeft | Qt::AlignVCenter,
                    BidiText::isolated(WholeFigures::elided(sm, QStringLiteral("Barcode: ") + *line.barcode, right - left), p->layoutDirection()));
        y += sm.height() + 2;
    }

    // The mapping, and its button.
    const QRect button = buttonRect(position, option.rect, option.font);
    const QColor tone = isMapped ? ToneColor::of(Tone::Positive, pal) : orange(pal);
    const QRect mark(left, button.center().y() - kMark / 2, kMark, kMark);
    AppIcons::paint(*p, QRectF(place(mark)), isMapped ? AppIcons::Name::Check : AppIcons::Name::Warning, tone);
    // A mapped line whose item is not found reads "Mapped to: " with no name.
    const QString status = isMapped ? QStringLiteral("Mapped to: ") + (mapped ? mapped->name : QString())
                                    : QStringLiteral("Not Mapped");
    const int statusLeft = mark.right() + 8;
    // The status text stops 12 pixels before the button's place, whether or not the button is
    // drawn.
    const int statusWidth = std::max(0, button.left() - 12 - statusLeft);
    p->setFont(scaled(option.font, 0.95, true));
    p->setPen(tone);
    p->drawText(place(QRect(statusLeft, button.top(), statusWidth, button.height())), Qt::AlignLeft | Qt::AlignVCenter,
                BidiText::isolated(QFontMetrics(p->font()).elidedText(status, Qt::ElideRight, statusWidth), p->layoutDirection()));
    if (_controller.canChangeMapping()) {
        const QColor accent = ToneColor::of(Tone::Accent, pal);
        p->setPen(QPen(accent, 1.2));
        p->setBrush(Qt::NoBrush);
        const QRect shownButton = place(button);
        // A radius of half the height rounds the ends fully.
        p->drawRoundedRect(QRectF(shownButton).adjusted(0.5, 0.5, -0.5, -0.5), button.height() / 2.0, button.height() / 2.0);
        p->setFont(bold);
        p->drawText(shownButton, Qt::AlignCenter, BidiText::isolated(buttonText(position), p->layoutDirection()));
    }
    p->restore();
}

bool InwardLineDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any left-button release inside the row counts, not only one on the button.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
            emit pickRequested(lineOf(index));
            // Returning true consumes the event, so the view does not handle it further.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
