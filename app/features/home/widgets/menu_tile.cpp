/*
 * Paints a menu entry by hand: an optional card background or hover wash, an icon on the leading
 * side, a trailing chevron or check, and a word-wrapped title between them. _textWidth() is the
 * single measure of the title's room. heightForWidth() uses it so the layout grows the row for a
 * long title, and paintEvent() uses it so the drawn text wraps at that same width. The setters
 * only store a value and repaint. The leading and trailing positions swap when the widget is right
 * to left.
 */
#include "menu_tile.h"

#include <QPainter>

#include "core/utils/bidi_text.h"
#include "home_colors.h"

namespace {
// The minimum row height; a row is taller only when the wrapped title needs it.
constexpr int kHeight = 56;
constexpr int kIconPx = 22;
constexpr int kMarkPx = 18;
constexpr int kPadding = 16;
} // namespace

MenuTile::MenuTile(const QString& objectName, std::optional<AppIcons::Name> icon, bool special, QWidget* parent)
    : QAbstractButton(parent), _icon(icon), _special(special)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // As high as the card's row, or as its title wrapped to the width when the title is longer.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont MenuTile::_titleFont() const
{
    QFont f = font();
    f.setWeight(QFont::Medium);
    return f;
}

int MenuTile::_textWidth(int width) const
{
    // Example: width 300 with an icon and a mark gives start 16 + 22 + 16 = 54 and mark space 18 +
    // 16 = 34, leaving 300 - 54 - 34 - 16 = 196 for the title. The clamp to 1 keeps a tiny width
    // from yielding zero or negative room.
    const int start = kPadding + (_icon ? kIconPx + kPadding : 0);
    const int markSpace = _trailing == Trailing::None ? 0 : kMarkPx + kPadding;
    return std::max(1, width - start - markSpace - kPadding);
}

bool MenuTile::hasHeightForWidth() const
{
    return true;
}

int MenuTile::heightForWidth(int width) const
{
    // The very tall box lets the title wrap onto as many lines as it needs, so only the width
    // limits it.
    const QRect lines = QFontMetrics(_titleFont()).boundingRect(QRect(0, 0, _textWidth(width), 100000),
                                                                Qt::TextWordWrap, text());
    // With 16 pixels of padding above and below, one line of text rarely exceeds 56, so the row
    // stays at kHeight until the title wraps.
    return std::max(kHeight, lines.height() + 2 * kPadding);
}

void MenuTile::setTrailing(Trailing trailing)
{
    _trailing = trailing;
    update();
}

void MenuTile::setCard(bool card)
{
    _card = card;
    update();
}

void MenuTile::setAccent(std::optional<QColor> accent)
{
    _accent = accent;
    update();
}

QSize MenuTile::sizeHint() const
{
    QFont f = font();
    f.setWeight(QFont::Medium);
    const int iconSpace = _icon ? kIconPx + kPadding : 0;
    // Assumes a single unwrapped line and always reserves the mark's room; heightForWidth() gives
    // the real height.
    return {2 * kPadding + iconSpace + QFontMetrics(f).horizontalAdvance(text()) + kMarkPx + kPadding, kHeight};
}

void MenuTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps a 1-pixel pen on pixel centres, so the rounded border is crisp
    // and not clipped at the edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor highlight = HomeColors::primary(this);
    if (_card) {
        QColor border = HomeColors::outline(this);
        border.setAlphaF(0.6f);
        // Focus replaces the faint outline with a 2-pixel highlight border.
        p.setPen(hasFocus() ? QPen(highlight, 2) : QPen(border, 1));
        p.setBrush(isDown() ? HomeColors::surface(this).darker(105) : HomeColors::surface(this));
        p.drawRoundedRect(box, 12, 12);
    } else if (hasFocus() || isDown() || underMouse()) {
        // A plain row gets a translucent highlight only while it is focused, pressed or hovered.
        QColor wash = highlight;
        wash.setAlphaF(0.10f);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(box, 8, 8);
    }

    const bool rtl = isRightToLeft();
    // An accent, when set, overrides both the special and the normal icon colour.
    const QColor iconColor = _accent.value_or(_special ? HomeColors::indigo(this) : HomeColors::teal(this));
    int start = kPadding;
    if (_icon) {
        // Right to left, the icon sits at the right edge, still kPadding in from it.
        const int x = rtl ? width() - start - kIconPx : start;
        AppIcons::paint(p, QRectF(x, (height() - kIconPx) / 2.0, kIconPx, kIconPx), *_icon, iconColor);
        start += kIconPx + kPadding;
    }
    const int markSpace = _trailing == Trailing::None ? 0 : kMarkPx + kPadding;
    if (_trailing != Trailing::None) {
        // The mark takes the trailing side, which is the left edge when right to left.
        const int x = rtl ? kPadding : width() - kPadding - kMarkPx;
        const QColor markColor = _trailing == Trailing::Check ? HomeColors::teal(this) : HomeColors::mutedText(this);
        const QRectF mark(x, (height() - kMarkPx) / 2.0, kMarkPx, kMarkPx);
        if (_trailing == Trailing::Chevron)
            AppIcons::paintOnwards(p, mark, AppIcons::Name::ChevronRight, markColor, layoutDirection());
        else
            AppIcons::paint(p, mark, AppIcons::Name::Check, markColor);
    }

    p.setFont(_titleFont());
    p.setPen(_accent.value_or(HomeColors::onSurface(this)));
    const int textWidth = _textWidth(width());
    // Example, right to left at width 300 with an icon and a mark: start is 54 after the icon, so
    // the title box spans 50 to 246, which lies between the mark (ending at 34, plus 16 padding)
    // and the icon (starting at 262).
    const QRect textRect(rtl ? width() - start - textWidth : start, 0, textWidth, height());
    // A title longer than the row wraps (the row grows with it) rather than losing its end.
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
               BidiText::isolated(text(), p.layoutDirection())); // mirrored by the painter when right to left
}
