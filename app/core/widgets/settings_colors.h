// The fixed colours of the icons and badges of the settings-style pages (settings, business,
// marketing, link rows), each in a light and a dark tone, chosen by the application's palette
// (which the theme installs) so a theme change needs no wiring.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace SettingsColors {

inline bool dark()
{
    return QApplication::palette().color(QPalette::Window).lightness() < 128;
}
inline QColor tone(QColor light, QColor darkTone)
{
    return dark() ? darkTone : light;
}
inline QColor teal() { return tone(QColor(0x00, 0x96, 0x88), QColor(0x4D, 0xB6, 0xAC)); }
inline QColor green() { return tone(QColor(0x2E, 0x7D, 0x32), QColor(0x81, 0xC7, 0x84)); }
inline QColor blue() { return tone(QColor(0x19, 0x76, 0xD2), QColor(0x90, 0xCA, 0xF9)); }
inline QColor red() { return tone(QColor(0xD3, 0x2F, 0x2F), QColor(0xEF, 0x9A, 0x9A)); }
inline QColor orange() { return tone(QColor(0xEF, 0x6C, 0x00), QColor(0xFF, 0xB7, 0x4D)); }
inline QColor grey() { return tone(QColor(0x61, 0x61, 0x61), QColor(0xBD, 0xBD, 0xBD)); }
inline QColor text() { return QApplication::palette().color(QPalette::WindowText); }
inline QColor card() { return QApplication::palette().color(QPalette::AlternateBase); }
inline QColor divider() { return tone(QColor(0xE0, 0xE0, 0xE0), QColor(0x47, 0x55, 0x69)); }

// The colour at a fraction of its opacity (badge backgrounds).
inline QColor faint(QColor color, double alpha = 0.10)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace SettingsColors
