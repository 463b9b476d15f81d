/*
 * A button that paints itself as a card: a gradient box tinted with the colour given at
 * construction, an upper-case label line with an optional icon, and the amount beneath it. The
 * label is the button's text, set by setLabel, and it is also the accessible name. The amount text
 * is either the loading text or a formatted figure, and only a figure becomes the accessible
 * description. setTappable changes only the cursor and the focus policy.
 */
#include "summary_card.h"

#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "core/utils/bidi_text.h"
#include "core/widgets/letter_spacing.h"
#include "features/home/controllers/dashboard_texts.h"
#include "home_colors.h"

namespace {
constexpr int kPadding = 10;
constexpr int kLabelPx = 11;
constexpr int kAmountPx = 26;
// Side of the label icon; the label line reserves this plus 4 pixels for it.
constexpr int kIconPx = 14;
} // namespace

SummaryCard::SummaryCard(const QString& objectName, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), _color(color), _amountText(DashboardTexts::cardLoading())
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummaryCard::setLabel(const QString& label)
{
    setText(label);
    setAccessibleName(label);
    update();
}

void SummaryCard::setLoading()
{
    _loading = true;
    _amountText = DashboardTexts::cardLoading();
    // The description is cleared so assistive tools do not read a stale figure while the new one
    // loads.
    setAccessibleDescription(QString());
    update();
}

void SummaryCard::setAmount(double amount)
{
    _loading = false;
    _amountText = DashboardTexts::cardAmount(amount);
    setAccessibleDescription(_amountText);
    update();
}

void SummaryCard::setIcon(std::optional<AppIcons::Name> icon)
{
    _icon = icon;
    update();
}

void SummaryCard::setTappable(bool tappable)
{
    _tappable = tappable;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A card that is not tappable leaves the tab order.
    setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
}

QSize SummaryCard::sizeHint() const
{
    return {160, 88};
}

void SummaryCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = HomeColors::isDark(this);
    // The half-pixel inset keeps the 1 pixel border sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

    QLinearGradient tint(box.topLeft(), box.bottomRight());
    QColor strong = _color, weak = _color, border = _color;
    // On a dark palette the tint and the border are more opaque so the card still stands out.
    strong.setAlphaF(dark ? 0.28f : 0.14f);
    weak.setAlphaF(dark ? 0.10f : 0.04f);
    border.setAlphaF(dark ? 0.55f : 0.35f);
    tint.setColorAt(0, strong);
    tint.setColorAt(1, weak);
    p.setPen(QPen(border, 1));
    p.setBrush(tint);
    p.drawRoundedRect(box, 14, 14);
    if (hasFocus()) {
        p.setPen(QPen(_color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 13, 13);
    }

    // The label line: icon and capitals, small, heavy and slightly spaced.
    QFont labelFont = font();
    labelFont.setPixelSize(kLabelPx);
    labelFont.setWeight(QFont::Black);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    const QString label = text().toUpper();
    labelFont = LetterSpacing::forText(labelFont, label);
    const QFontMetrics lm(labelFont);
    const int available = width() - 2 * kPadding;
    const int iconSpace = _icon ? kIconPx + 4 : 0;
    // The label is cut with an ellipsis to leave room for the icon; qMax guards against a negative
    // width on a very narrow card.
    const QString shownLabel = lm.elidedText(label, Qt::ElideRight, qMax(0, available - iconSpace));
    const int labelWidth = iconSpace + lm.horizontalAdvance(shownLabel);

    // The amount: bold, as large as fits.
    QFont amountFont = font();
    amountFont.setBold(true);
    int px = kAmountPx;
    amountFont.setPixelSize(px);
    // Shrinks the amount one pixel at a time from 26 until it fits the padded width. It stops at
    // 8, where it is drawn even if it is still too wide.
    while (px > 8 && QFontMetrics(amountFont).horizontalAdvance(_amountText) > available) {
        amountFont.setPixelSize(--px);
    }
    const QFontMetrics am(amountFont);

    const int gap = 4;
    const int blockHeight = lm.height() + gap + am.height();
    int y = (height() - blockHeight) / 2;
    const int left = (width() - labelWidth) / 2;
    // The icon stands before the label in reading order.
    const int iconX = isRightToLeft() ? left + labelWidth - kIconPx : left;
    const int textX = isRightToLeft() ? left : left + iconSpace;
    if (_icon) AppIcons::paint(p, QRectF(iconX, y + (lm.height() - kIconPx) / 2.0, kIconPx, kIconPx), *_icon, _color);
    p.setFont(labelFont);
    p.setPen(HomeColors::mutedText(this));
    // One extra pixel of width keeps the right-edge glyph from being clipped by the measured
    // width.
    p.drawText(QRect(textX, y, labelWidth - iconSpace + 1, lm.height()), Qt::AlignCenter, BidiText::isolated(shownLabel, p.layoutDirection()));
    y += lm.height() + gap;
    p.setFont(amountFont);
    p.setPen(_color);
    // The amount is centred across the whole padded width, independently of the label line.
    p.drawText(QRect(kPadding, y, available, am.height()), Qt::AlignCenter, BidiText::isolated(_amountText, p.layoutDirection()));
}
