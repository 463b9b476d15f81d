// An application icon (AppIcons) in a tone of the application's palette, set now and again
// whenever the theme changes while the widget that shows it lives.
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
// The setter is called with each new icon, the first time at once.
void follow(QWidget* watched, AppIcons::Name name, Tone tone, std::function<void(const QIcon&)> set);
void follow(QAbstractButton* button, AppIcons::Name name, Tone tone = Tone::Normal);
void follow(QLabel* label, AppIcons::Name name, Tone tone, int size);
// An action inside a line edit (its leading search mark).
void follow(QWidget* owner, QAction* action, AppIcons::Name name, Tone tone = Tone::Normal);
} // namespace ThemedIcon
