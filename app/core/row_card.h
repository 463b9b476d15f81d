// RowCard: what one row of a list shows, as a controller describes it without any widget: a leading
// mark (an application icon or a letter badge), a title, subtitle lines, a trailing figure with a caption
// under it, a tone for the figure, whether the row is the selected one and whether it carries an
// action button (edit). RowCardDelegate (core/widgets) paints it; a controller turns each of its
// rows into one, so what a row says is tested without widgets.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "core/widgets/app_icons.h"

// Colours by meaning: the theme decides the shades (dark on light, light accents on dark).
enum class Tone { Normal, Positive, Negative, Muted, Accent };

struct RowCard {
    std::optional<AppIcons::Name> icon;
    bool hasBadge = false; // a letter in a circle instead of an icon (the letter may be empty)
    QString badge;
    Tone iconTone = Tone::Accent;
    QString title;
    bool titleBold = false;
    QStringList subtitle; // one line each
    QString trailing; // the figure at the end
    Tone trailingTone = Tone::Normal;
    bool trailingBold = true;
    QString caption; // small, under the figure
    Tone captionTone = Tone::Muted;
    bool selected = false;
    bool action = false; // an edit button at the end
    QString actionTip;
};
