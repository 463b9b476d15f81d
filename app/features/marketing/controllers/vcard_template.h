// The ten business-card styles and the template of each: the label on its tile, the background
// colours (a gradient from the top-left to the bottom-right corner when there are two or more),
// the text and accent colours and the tile's icon. The list is fixed and in the order of
// VCardStyle, which is also the order of the template strip.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "marketing_icon.h"

enum class VCardStyle {
    classicTeal,
    royalGold,
    minimalistSlate,
    creativePulse,
    ecoFriendly,
    industrialPower,
    fashionStyle,
    professionalService,
    boldImpact,
    midnightGlass,
};

struct VCardTemplate {
    VCardStyle style;
    QString label;
    QList<QColor> colors;
    QColor textColor;
    QColor accentColor;
    MarketingIcon icon;

    // The ten templates, in the order of VCardStyle.
    static const QList<VCardTemplate>& all();
    static const VCardTemplate& of(VCardStyle style);
    // The position of the style in VCardStyle (0 to 9), which chooses the card's texture.
    static int position(VCardStyle style) { return static_cast<int>(style); }
};
