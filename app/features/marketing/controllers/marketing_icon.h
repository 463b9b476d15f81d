// The marks of the marketing studio that the shared icon set does not hold: the studio's tab
// icons, the contact and texture marks of the business card and the icons of its ten template
// tiles. MarketingIcons (widgets/) draws them; the rules name them without drawing anything.
#pragma once

enum class MarketingIcon {
    Badge,
    Sparkles,
    Bolt,
    LocationPin,
    Star,
    Flower,
    DashboardCustomize,
    WorkspacePremium,
    CropSquare,
    Eco,
    Build,
    Style,
    BusinessCenter,
    BlurOn,
};
