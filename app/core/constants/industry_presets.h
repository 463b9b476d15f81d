// The industry presets offered when a business is set up: each industry's name (stored as the
// business's industry), the code point of its icon (written as the icon code of every category
// made from it) and its default product categories, in the order the pickers show them. A preset
// is found by exact, case-sensitive equality of its name. The same category name may belong to
// several presets.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct Industry {
    QString name;
    int icon = 0; // code point of the industry's glyph
    QStringList categories;
};

// The eight presets, in picker order.
const QList<Industry>& industryPresets();
// The preset of that name, or nothing.
std::optional<Industry> industryPreset(const QString& name);
