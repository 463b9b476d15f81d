/*
 * Draws and manages the category chips. Each CategoryChip is a fixed-size checkable button that
 * paints itself. CategoryChips keeps one chip per offered name in a flow layout. show rebuilds the
 * chips only when the offered list differs from the last one it was given. It then sets each
 * chip's checked state from the selected list with signals blocked, so only a user's click reaches
 * toggled, carrying the chip's text and new state.
 */
#include "category_chips.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "core/utils/bidi_text.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/tone.h"

namespace {
// Sizes in pixels: the chip's height, the inner padding on each side, the side of the check mark,
// and the gap between the check mark and the text.
constexpr int kHeight = 34;
constexpr int kPadding = 12;
constexpr int kCheck = 16;
constexpr int kGap = 6;
} // namespace

CategoryChip::CategoryChip(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("categoryChip_") + text);
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CategoryChip::sizeHint() const
{
    QFont bold = font();
    bold.setBold(true);
    // The width is measured with the bold font and always keeps room for the check mark, so it
    // does not depend on the chip being checked. For example, text 60 px wide gives 2*12+16+6+60 =
    // 106 by 34.
    return {2 * kPadding + kCheck + kGap + QFontMetrics(bold).horizontalAdvance(text()), kHeight};
}

void CategoryChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor primary = ToneColor::of(Tone::Accent, pal);
    const bool on = isChecked();
    QColor fill = primary;
    // The fill is more opaque on a dark palette; it is only used when the chip is checked.
    fill.setAlphaF(ToneColor::isDark(pal) ? 0.30f : 0.16f);
    const QColor outline = on || hasFocus() ? primary : ToneColor::of(Tone::Muted, pal);
    p.setPen(QPen(outline, hasFocus() ? 2 : 1));
    p.setBrush(on ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);

    QFont f = font();
    f.setBold(on);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    // Unchecked, the text alone is centred; checked, the check mark and gap come before it and the
    // whole run is centred.
    const int content = (on ? kCheck + kGap : 0) + textWidth;
    // The check mark before the name: at its right on a right-to-left page.
    const auto place = [this](const QRect& box) { return QStyle::visualRect(layoutDirection(), rect(), box); };
    // x is computed in left-to-right coordinates; place mirrors each box on a right-to-left page.
    int x = (width() - content) / 2;
    const QColor ink = pal.color(QPalette::WindowText);
    if (on) {
        AppIcons::paint(p, QRectF(place(QRect(x, (height() - kCheck) / 2, kCheck, kCheck))), AppIcons::Name::Check, primary);
        x += kCheck + kGap;
    }
    p.setFont(f);
    p.setPen(ink);
    p.drawText(place(QRect(x, 0, textWidth + 1, height())), Qt::AlignVCenter | Qt::AlignLeft, BidiText::isolated(text(), p.layoutDirection()));
}

CategoryChips::CategoryChips(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryChips"));
    new FlowLayout(this);
}

void CategoryChips::show(const QStringList& offered, const QStringList& selected)
{
    // The whole list is compared, so a reorder or any change deletes and rebuilds every chip,
    // while an identical list keeps the existing chips.
    if (offered != _offered) {
        qDeleteAll(_chips);
        _chips.clear();
        _offered = offered;
        for (const QString& name : offered) {
            auto* chip = new CategoryChip(name, this);
            // The clicked signal is relayed rather than the toggled signal, so the setChecked
            // calls below never pass through as toggled.
            connect(chip, &QAbstractButton::clicked, this, [this, chip](bool on) { emit toggled(chip->text(), on); });
            layout()->addWidget(chip);
            _chips << chip;
        }
    }
    for (CategoryChip* chip : _chips) {
        // Blocking the chip's signals keeps this sync from looking like a user choice.
        const QSignalBlocker quiet(chip);
        chip->setChecked(selected.contains(chip->text()));
    }
}
