// Icons of the start-up and team screens: the line drawings in assets/icons, drawn in the colour
// asked for (they are drawn in one grey, which is swapped for it), so they follow the theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace TintedIcon {
// name: the file name without ".svg" ("email", "lock", ...). A null icon when there is no such file.
QIcon make(const QString& name, const QColor& color, int side = 24);
} // namespace TintedIcon
