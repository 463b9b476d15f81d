// The fixed colours of the home screen's cards, tiles and amounts, and how a widget tells the dark
// theme from the light one: from the application's palette, which the theme installs, so a theme
// change needs no wiring (the palette change repaints every widget). The application's palette and
// not the widget's: a widget's own style sheet (a transparent background) changes its palette.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace HomeColors {

inline QColor themeColor(QPalette::ColorRole role)
{
    return QApplication::palette().color(role);
}

inline bool isDark(const QWidget*)
{
    return themeColor(QPalette::Window).lightness() < 128;
}

// Surfaces and text of the current theme.
inline QColor surface(const QWidget*)
{
    return themeColor(QPalette::AlternateBase);
}
inline QColor onSurface(const QWidget*)
{
    return themeColor(QPalette::WindowText);
}
inline QColor primary(const QWidget*)
{
    return themeColor(QPalette::Highlight);
}
inline QColor mutedText(const QWidget* widget)
{
    return isDark(widget) ? QColor(0xBD, 0xBD, 0xBD) : QColor(0x61, 0x61, 0x61);
}
inline QColor outline(const QWidget* widget)
{
    return isDark(widget) ? QColor(0x47, 0x55, 0x69) : QColor(0xD6, 0xD6, 0xD6);
}

inline QColor teal(const QWidget* widget)
{
    return isDark(widget) ? QColor(0x4D, 0xB6, 0xAC) : QColor(0x00, 0x96, 0x88);
}
inline QColor indigo(const QWidget* widget)
{
    return isDark(widget) ? QColor(0x9F, 0xA8, 0xDA) : QColor(0x3F, 0x51, 0xB5);
}
inline QColor moneyIn(const QWidget* widget)
{
    return isDark(widget) ? QColor(0x81, 0xC7, 0x84) : QColor(0x2E, 0x7D, 0x32);
}
inline QColor moneyOut(const QWidget* widget)
{
    return isDark(widget) ? QColor(0xEF, 0x9A, 0x9A) : QColor(0xD3, 0x2F, 0x2F);
}

// The six summary cards.
inline const QColor kBlue(0x21, 0x96, 0xF3);
inline const QColor kBrown(0x8D, 0x6E, 0x63);
inline const QColor kGreen(0x43, 0xA0, 0x47);
inline const QColor kRed(0xE5, 0x39, 0x35);
inline const QColor kLightGreen(0x7C, 0xB3, 0x42);
inline const QColor kLightRed(0xEF, 0x53, 0x50);

inline const QColor kDeepOrange(0xF4, 0x51, 0x1E);
inline const QColor kWarningRed(0xE5, 0x39, 0x35);

} // namespace HomeColors
