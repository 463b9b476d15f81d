/*
 * Draws the switch that toggle_switch.h declares. The constructor makes it a checkable, focusable,
 * fixed-size button with a pointing cursor. paintEvent draws the track and the thumb anew on each
 * repaint, from the checked, enabled, focus and direction state.
 */
#include "toggle_switch.h"

#include <QApplication>
#include <QPainter>

#include "core/widgets/settings_colors.h"

ToggleSwitch::ToggleSwitch(const QString& objectName, QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(objectName);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The track is inset 3 px at the sides and 5 px at the top and bottom: at the 46×28 size hint
    // it is 40×18.
    const QRectF track(3, 5, width() - 6, height() - 10);
    const QColor primary = QApplication::palette().color(QPalette::Highlight);
    QColor trackColor = isChecked() ? primary : SettingsColors::tone(QColor(0xD6, 0xD6, 0xD6), QColor(0x47, 0x55, 0x69));
    QColor thumbColor = isChecked() ? QColor(Qt::white) : SettingsColors::grey();
    if (!isEnabled()) {
        trackColor.setAlphaF(0.35f);
        thumbColor.setAlphaF(0.6f);
    }
    // The focus ring is the track's own outline, a 3 px pen in the primary colour at 35% opacity.
    if (hasFocus()) {
        QColor ring = primary;
        ring.setAlphaF(0.35f);
        p.setPen(QPen(ring, 3));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(trackColor);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb leaves 3 px of track around it: 18 / 2 - 3 = 6 px of radius at the size hint.
    const double r = track.height() / 2 - 3;
    // On sits at the end of the reading direction.
    const bool atEnd = isChecked() != isRightToLeft();
    // Checked on a left-to-right page, or unchecked on a right-to-left one, puts the thumb at the
    // right end.
    const double cx = atEnd ? track.right() - 3 - r : track.left() + 3 + r;
    p.setPen(Qt::NoPen);
    p.setBrush(thumbColor);
    p.drawEllipse(QPointF(cx, track.center().y()), r, r);
}
