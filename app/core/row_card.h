// RowCard: what one row of a list shows, as a controller describes it without any widget: a leading
// mark (a drawn glyph or a letter badge), a title, subtitle lines, a trailing figure with a caption
// under it, a tone for the figure, whether the row is the selected one and whether it carries an
// action button (edit). RowCardDelegate (core/widgets) paints it; a controller turns each of its
// rows into one, so what a row says is tested without widgets.
#pragma once

#include <QString>
#include <QStringList>

// The marks the screens draw (GlyphIcon paints them in any colour and size).
enum class Glyph {
    None,
    Person,
    PersonAdd,
    People,
    Business,
    Receipt,
    Payment,
    CartOut,
    CartIn,
    ArrowIn,
    ArrowOut,
    Folder,
    Warning,
    Edit,
    Search,
    Refresh,
    Clear,
    Add,
    Back,
    Book,
    Calendar,
};

// Colours by meaning: the theme decides the shades (dark on light, light accents on dark).
enum class Tone { Normal, Positive, Negative, Muted, Accent };

struct RowCard {
    Glyph glyph = Glyph::None;
    bool hasBadge = false; // a letter in a circle instead of a glyph (the letter may be empty)
    QString badge;
    Tone glyphTone = Tone::Accent;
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
