/*
 * A clickable tile with a leading icon, optionally in a tinted circle, a bold wrapped title, a
 * smaller subtitle and a trailing mark. _layout computes every rectangle for a given width.
 * heightForWidth, sizeHint and paintEvent all use it, so measuring and painting agree, and it
 * mirrors the rectangles on right-to-left pages. Setters that can change the height call
 * updateGeometry before repainting.
 */
#include "link_tile.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "core/utils/bidi_text.h"
#include "core/widgets/keyboard_focus.h"
#include "core/widgets/settings_colors.h"

namespace {
constexpr int kPad = 16;
constexpr int kIcon = 24;
constexpr int kCircle = 44;
constexpr int kGap = 14;
constexpr int kTrailing = 20;
constexpr int kMinHeight = 56;

QFont titleFont(const QFont& base)
{
    QFont f = base;
    f.setBold(true);
    return f;
}
QFont subtitleFont(const QFont& base)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * 0.85);
    return f;
}
} // namespace

LinkTile::LinkTile(AppIcons::Name icon, ColorFn iconColor, AppIcons::Name trailing, QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _iconColor(std::move(iconColor)), _trailing(trailing)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The text wraps, so the height depends on the width, and layouts ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LinkTile::setTitle(const QString& title)
{
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

void LinkTile::setSubtitle(const QString& subtitle)
{
    _subtitle = subtitle;
    setAccessibleDescription(subtitle);
    updateGeometry();
    update();
}

void LinkTile::setCircled(bool circled)
{
    _circled = circled;
    updateGeometry();
    update();
}

void LinkTile::setFramed(bool framed)
{
    _framed = framed;
    // A frame changes only how the tile looks, not its size, so no updateGeometry.
    update();
}

LinkTile::Geometry LinkTile::_layout(int width) const
{
    Geometry g;
    const int lead = _circled ? kCircle : kIcon;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // At width 400 without a circle: 400 − 32 − 24 − 28 − 20 = 296. The floor of 40 keeps a very
    // narrow tile measurable.
    const int textWidth = qMax(40, width - 2 * kPad - lead - 2 * kGap - kTrailing);
    const QFontMetrics tm(titleFont(font()));
    const QFontMetrics sm(subtitleFont(font()));
    // The 10000-pixel box leaves the wrapped height unbounded.
    const QRect titleBox = tm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text());
    const QRect subtitleBox = _subtitle.isEmpty()
        ? QRect()
        : sm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, _subtitle);
    const int textHeight = titleBox.height() + (_subtitle.isEmpty() ? 0 : 4 + subtitleBox.height());
    // 12 pixels above and below the taller of text and icon, but at least 56. One 17-pixel line
    // with no subtitle gives max(17, 24) + 24 = 48, so 56.
    g.height = qMax(kMinHeight, qMax(textHeight, lead) + 2 * 12);
    const int textX = kPad + lead + kGap;
    int y = (g.height - textHeight) / 2;
    g.title = QRect(textX, y, textWidth, titleBox.height());
    g.subtitle = QRect(textX, y + titleBox.height() + 4, textWidth, subtitleBox.height());
    g.icon = QRect(kPad, (g.height - lead) / 2, lead, lead);
    g.trailing = QRect(width - kPad - kTrailing, (g.height - kTrailing) / 2, kTrailing, kTrailing);
    if (rtl) {
        // Reflects a rectangle across the tile's width, keeping its y and size.
        auto mirror = [width](QRect r) { return QRect(width - r.x() - r.width(), r.y(), r.width(), r.height()); };
        g.icon = mirror(g.icon);
        g.title = mirror(g.title);
        g.subtitle = mirror(g.subtitle);
        g.trailing = mirror(g.trailing);
    }
    return g;
}

int LinkTile::heightForWidth(int width) const
{
    return _layout(width).height;
}

QSize LinkTile::sizeHint() const
{
    // At least 280 wide, or the current width when wider.
    const int width = qMax(280, this->width());
    return {width, heightForWidth(width)};
}

QSize LinkTile::minimumSizeHint() const
{
    return {200, kMinHeight};
}

void LinkTile::focusInEvent(QFocusEvent* event)
{
    // The mark follows KeyboardFocus's rule, given whether it showed before.
    _focusMark = KeyboardFocus::marks(event->reason(), _focusMark);
    QAbstractButton::focusInEvent(event);
}

void LinkTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Geometry g = _layout(width());
    const bool enabled = isEnabled();
    if (_framed) {
        p.setPen(QPen(SettingsColors::divider(), 1));
        p.setBrush(SettingsColors::card());
        // The half-pixel inset puts the 1-pixel stroke on pixel centres inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    if (isDown() || (hasFocus() && _focusMark)) {
        p.setPen(Qt::NoPen);
        // A press tints more strongly than the keyboard focus: 0.16 against 0.08.
        p.setBrush(SettingsColors::faint(SettingsColors::teal(), isDown() ? 0.16 : 0.08));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
    QColor iconColor = _iconColor();
    // A disabled tile sets the alpha to 0.38 outright rather than scaling it.
    if (!enabled) iconColor.setAlphaF(0.38f);
    if (_circled) {
        p.setPen(Qt::NoPen);
        p.setBrush(SettingsColors::faint(iconColor, 0.12));
        p.drawEllipse(g.icon);
        // The 10-pixel inset leaves a 24-pixel icon inside the 44-pixel circle.
        AppIcons::paint(p, QRectF(g.icon).adjusted(10, 10, -10, -10), _icon, iconColor);
    } else {
        AppIcons::paint(p, g.icon, _icon, iconColor);
    }
    QColor textColor = SettingsColors::text();
    if (!enabled) textColor.setAlphaF(0.38f);
    // The text's start side: the painter turns it round on a right-to-left page.
    const int align = Qt::TextWordWrap | Qt::AlignLeft;
    p.setPen(textColor);
    p.setFont(titleFont(font()));
    p.drawText(g.title, align, BidiText::isolated(text(), p.layoutDirection()));
    if (!_subtitle.isEmpty()) {
        QColor muted = SettingsColors::grey();
        if (!enabled) muted.setAlphaF(0.38f);
        p.setPen(muted);
        p.setFont(subtitleFont(font()));
        p.drawText(g.subtitle, align, BidiText::isolated(_subtitle, p.layoutDirection()));
    }
    QColor trailing = SettingsColors::grey();
    if (!enabled) trailing.setAlphaF(0.38f);
    AppIcons::paintOnwards(p, g.trailing, _trailing, trailing, layoutDirection());
}

void LinkTile::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return and Enter activate the tile, showing the press and emitting clicked as a click
        // would.
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
