/*
 * Paints a checkable chip by hand: a rounded box, with an icon and a label centred together as one
 * block. sizeHint measures the label in the bold font whatever the state, so the chip keeps one
 * width whether or not it is selected. paintEvent fills the box with the primary colour when the
 * chip is checked. Otherwise it draws an outline that becomes a 2-px primary line under focus. In
 * right-to-left layouts the icon moves to the right of the label.
 */
#include "chip_button.h"

#include <QPainter>

#include "core/utils/bidi_text.h"
#include "home_colors.h"

namespace {
constexpr int kIconPx = 18;
constexpr int kHeight = 36;
constexpr int kSidePadding = 12;
constexpr int kGap = 6;

// Bold only for the selected state; sizeHint always asks for the bold face, so selecting a chip
// never widens it.
QFont chipFont(const QFont& base, bool selected)
{
    QFont f = base;
    f.setBold(selected);
    return f;
}
} // namespace

ChipButton::ChipButton(const QString& objectName, AppIcons::Name icon, QWidget* parent)
    : QAbstractButton(parent), _glyph(icon)
{
    setObjectName(objectName);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChipButton::sizeHint() const
{
    const QFontMetrics fm(chipFont(font(), true));
    // For example, a label 60 px wide in bold gives 2×12 + 18 + 6 + 60 = 108 by 36.
    return {2 * kSidePadding + kIconPx + kGap + fm.horizontalAdvance(text()), kHeight};
}

void ChipButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    // The half-pixel inset puts the 1-px outline on whole pixels, inside the widget's rectangle.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor primary = HomeColors::primary(this);
    const QColor ink = selected ? QColor(Qt::white) : HomeColors::mutedText(this);
    p.setPen(selected ? QPen(primary, 1) : QPen(hasFocus() ? primary : HomeColors::outline(this), hasFocus() ? 2 : 1));
    p.setBrush(selected ? QBrush(primary) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, 10, 10);

    const QFont f = chipFont(font(), selected);
    const QFontMetrics fm(f);
    const int content = kIconPx + kGap + fm.horizontalAdvance(text());
    // With width 108 and a 60-px label, content is 84 and left is 12. Left-to-right, the icon sits
    // at 12 and the text at 36. Right-to-left, the icon sits at 12 + 84 − 18 = 78 and the text at
    // 12.
    const int left = (width() - content) / 2;
    const int iconX = isRightToLeft() ? left + content - kIconPx : left;
    const int textX = isRightToLeft() ? left : left + kIconPx + kGap;
    AppIcons::paint(p, QRectF(iconX, (height() - kIconPx) / 2.0, kIconPx, kIconPx), _glyph, ink);
    p.setFont(f);
    p.setPen(ink);
    // The text box is the label's measured advance plus one pixel, and the label is isolated for
    // the painter's layout direction.
    p.drawText(QRect(textX, 0, content - kIconPx - kGap + 1, height()), Qt::AlignCenter, BidiText::isolated(text(), p.layoutDirection()));
}
