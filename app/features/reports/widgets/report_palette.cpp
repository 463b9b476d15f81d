/*
 * Maps each hue to one fixed colour for the light theme and another for the dark theme. It also
 * gives helpers that turn a colour into a translucent fill, style-sheet text or a label's colour
 * rule, and builds a one-pixel divider.
 */
#include "report_palette.h"

#include <QFrame>
#include <QLabel>
#include <QString>

namespace ReportPalette {

QColor color(Hue hue, bool dark)
{
    switch (hue) {
    case Hue::Green:
        return dark ? QColor(0x81, 0xC7, 0x84) : QColor(0x2E, 0x7D, 0x32);
    case Hue::Red:
        return dark ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xC6, 0x28, 0x28);
    case Hue::Orange:
        return dark ? QColor(0xFF, 0xB7, 0x4D) : QColor(0xE6, 0x51, 0x00);
    case Hue::Blue:
        return dark ? QColor(0x64, 0xB5, 0xF6) : QColor(0x15, 0x65, 0xC0);
    case Hue::Teal:
        return dark ? QColor(0x4D, 0xB6, 0xAC) : QColor(0x00, 0x79, 0x6B);
    case Hue::Grey:
        return dark ? QColor(0x9E, 0xA7, 0xB3) : QColor(0x75, 0x75, 0x75);
    }
    // Reached only when hue holds a value that is none of the enumerators; the result is an
    // invalid QColor.
    return {};
}

QColor tint(const QColor& color, double opacity)
{
    QColor c = color;
    // Replaces the colour's own alpha instead of multiplying it.
    c.setAlphaF(float(opacity));
    return c;
}

QString css(const QColor& color)
{
    // The alpha is written as QColor's 0–255 integer, not as a fraction.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

void setTextColor(QLabel* label, const QColor& color)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(css(color)));
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    // palette(mid) makes the line follow the widget's palette rather than a fixed colour.
    line->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: palette(mid); }"));
    return line;
}

} // namespace ReportPalette
