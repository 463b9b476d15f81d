// An application icon (AppIcons) in a tone of the application's palette, set now and again
// whenever the theme changes while the widget that shows it lives. On a button, a label or an
// action a chevron or an arrow points the way the widget's page reads, and turns round with it.
#pragma once

#include <QIcon>

#include <functional>

#include "app_icons.h"
#include "core/row_card.h"

class QAbstractButton;
class QAction;
class QLabel;
class QWidget;

namespace ThemedIcon {
// The icon drawn for a page laid out in `direction`: a glyph that points along the line (pointsAlong)
// is turned round on a right-to-left page.
QIcon forPage(AppIcons::Name name, const QColor& color, Qt::LayoutDirection direction);
// Whether the glyph points along the line, onwards (a chevron) or back (the back arrow).
bool pointsAlong(AppIcons::Name name);

// The setter is called with each new icon, the first time at once; the icon is drawn as it is on a
// left-to-right page (the setter may turn it itself).
void follow(QWidget* watched, AppIcons::Name name, Tone tone, std::function<void(const QIcon&)> set);
void follow(QAbstractButton* button, AppIcons::Name name, Tone tone = Tone::Normal);
void follow(QLabel* label, AppIcons::Name name, Tone tone, int size);
// An action inside a line edit (its leading search mark).
void follow(QWidget* owner, QAction* action, AppIcons::Name name, Tone tone = Tone::Normal);
} // namespace ThemedIcon
