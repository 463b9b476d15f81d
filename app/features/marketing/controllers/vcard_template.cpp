// See vcard_template.h. Colours are #AARRGGBB where they carry an alpha.
#include "vcard_template.h"

namespace {

// QColor::fromRgba reads the value as 0xAARRGGBB, so the top byte is the alpha: 0xFF is opaque,
// and 0xCC is about 80 %.
QColor argb(quint32 value) { return QColor::fromRgba(value); }

QList<VCardTemplate> makeTemplates()
{
    using S = VCardStyle;
    using I = MarketingIcon;
    const QColor white = argb(0xFFFFFFFF);
    // Keep the entries in VCardStyle's order. of() finds a template by the style's position in
    // this list, not by its style field, so of(royalGold) reads entry 1 whatever that entry says.
    return {
        {S::classicTeal, QStringLiteral("Modern Teal"), {argb(0xFF00796B), argb(0xFF004D40)}, white, argb(0xFF80CBC4), I::DashboardCustomize},
        {S::royalGold, QStringLiteral("Royal Gold"), {argb(0xFF1A1A1A), argb(0xFF000000)}, argb(0xFFD4AF37), argb(0xFFC5A028), I::WorkspacePremium},
        {S::minimalistSlate, QStringLiteral("Minimalist"), {white, argb(0xFFF5F5F5)}, argb(0xDD000000), argb(0xFF607D8B), I::CropSquare},
        {S::creativePulse, QStringLiteral("Creative"), {argb(0xFF673AB7), argb(0xFF448AFF)}, white, argb(0xFF18FFFF), I::Sparkles},
        {S::ecoFriendly, QStringLiteral("Eco Green"), {argb(0xFF388E3C), argb(0xFF33691E)}, white, argb(0xFFB2FF59), I::Eco},
        {S::industrialPower, QStringLiteral("Industrial"), {argb(0xFF2C3E50), argb(0xFF34495E)}, argb(0xFFECF0F1), argb(0xFFFF9800), I::Build},
        {S::fashionStyle, QStringLiteral("Fashion"), {argb(0xFFFCE4EC), argb(0xFFF8BBD0)}, argb(0xFF880E4F), argb(0xFFAD1457), I::Style},
        {S::professionalService, QStringLiteral("Agencies"), {argb(0xFF0D47A1), argb(0xFF1976D2)}, white, argb(0xFFFFC107), I::BusinessCenter},
        {S::boldImpact, QStringLiteral("Bold Impact"), {argb(0xFFB71C1C), argb(0xFF212121)}, white, argb(0xFFFFEB3B), I::Bolt},
        // Indigo 900 at opacity 0.8 and blue 900 at 0.6.
        {S::midnightGlass, QStringLiteral("Glassmorphism"), {argb(0xCC1A237E), argb(0x990D47A1)}, white, argb(0xB3FFFFFF), I::BlurOn},
    };
}

} // namespace

const QList<VCardTemplate>& VCardTemplate::all()
{
    // Built once, on the first call, and kept for the rest of the program. C++ initialises a
    // function-local static only once, even when threads race to the first call.
    static const QList<VCardTemplate> templates = makeTemplates();
    return templates;
}

const VCardTemplate& VCardTemplate::of(VCardStyle style)
{
    // The ten styles map to positions 0 to 9, and each of them falls inside the ten entries.
    return all().at(position(style));
}
