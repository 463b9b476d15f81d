/*
 * Maps each Tone to a colour for a palette and keeps ToneLabel's text in that colour. The label
 * works the colour out again when it is built, on setTone, and on a palette, style or parent
 * change. It writes a style sheet only when the colour differs from the one last applied.
 */
#include "tone.h"

#include <QApplication>
#include <QEvent>

bool ToneColor::isDark(const QPalette& palette)
{
    // A window colour with a lightness below 128 (of 0 to 255) counts as a dark theme.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor ToneColor::of(Tone tone, const QPalette& palette)
{
    const bool dark = isDark(palette);
    switch (tone) {
    case Tone::Positive:
        return dark ? QColor(0x81, 0xC7, 0x84) : QColor(0x2E, 0x7D, 0x32);
    case Tone::Negative:
        return dark ? QColor(0xE5, 0x73, 0x73) : QColor(0xC6, 0x28, 0x28);
    case Tone::Accent:
        return palette.color(QPalette::Highlight);
    case Tone::Muted: {
        QColor c = palette.color(QPalette::Text);
        c.setAlphaF(0.6f);
        return c;
    }
    case Tone::Normal:
        break;
    }
    // Normal, and any value the switch does not return for, takes the palette's plain text colour.
    return palette.color(QPalette::Text);
}

ToneLabel::ToneLabel(QWidget* parent, Tone tone) : QLabel(parent), _tone(tone)
{
    setTextFormat(Qt::PlainText);
    _apply();
}

void ToneLabel::setTone(Tone tone)
{
    _tone = tone;
    _apply();
}

void ToneLabel::changeEvent(QEvent* event)
{
    // The base class handles the event first; only these four kinds can change the colour.
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::ParentChange:
        _apply();
        break;
    default:
        break;
    }
}

void ToneLabel::_apply()
{
    // The application's palette decides light or dark: the label's own is bent by its style sheet.
    const QColor color = ToneColor::of(_tone, QApplication::palette(this));
    // An unchanged colour leaves the style sheet alone, and HexArgb keeps Muted's alpha in the
    // sheet.
    if (color == _applied) return;
    _applied = color;
    setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
}
