/*
 * Keeps the built-in industry presets in one list and finds a preset by name. industryPresets
 * builds the list on its first call and returns a reference to that same list on every later call,
 * so callers share it for the life of the program and see it in picker order. industryPreset walks
 * the list from the start and returns a copy of the first entry whose name matches exactly.
 * Category names such as "Tablets" or "Services" appear under several industries.
 */
#include "core/constants/industry_presets.h"

const QList<Industry>& industryPresets()
{
    // A function-local static is built once, and C++11 makes its first initialisation thread-safe.
    static const QList<Industry> presets{
        {QStringLiteral("Clothing & Apparels"), 0xE15D,
            {QStringLiteral("Readymade"), QStringLiteral("Kurta"), QStringLiteral("Shirt"), QStringLiteral("Pant"),
                QStringLiteral("Undergarments"), QStringLiteral("Saree"), QStringLiteral("Suits")}},
        {QStringLiteral("Grocery & Fruits"), 0xE59B,
            {QStringLiteral("Vegetables"), QStringLiteral("Fruits"), QStringLiteral("Dairy"), QStringLiteral("Snacks"),
                QStringLiteral("Beverages"), QStringLiteral("Spices"), QStringLiteral("Grains")}},
        {QStringLiteral("Electronics & Mobiles"), 0xE1CB,
            {QStringLiteral("Mobiles"), QStringLiteral("Laptops"), QStringLiteral("Accessories"), QStringLiteral("Tablets"),
                QStringLiteral("Headphones"), QStringLiteral("Cameras")}},
        {QStringLiteral("Hardware & Tools"), 0xE116,
            {QStringLiteral("Paints"), QStringLiteral("Plumbing"), QStringLiteral("Electrical"), QStringLiteral("Tools"),
                QStringLiteral("Cables"), QStringLiteral("Sanitary")}},
        {QStringLiteral("Pharmacy & Medical"), 0xE3D8,
            {QStringLiteral("Tablets"), QStringLiteral("Syrups"), QStringLiteral("Surgical"), QStringLiteral("Personal Care"),
                QStringLiteral("Baby Care")}},
        {QStringLiteral("Restaurant & Cafe"), 0xE532,
            {QStringLiteral("Main Course"), QStringLiteral("Starters"), QStringLiteral("Desserts"), QStringLiteral("Drinks"),
                QStringLiteral("Fast Food")}},
        {QStringLiteral("Automobile & Parts"), 0xE1D7,
            {QStringLiteral("Engine Oil"), QStringLiteral("Tyres"), QStringLiteral("Spare Parts"), QStringLiteral("Accessories"),
                QStringLiteral("Services")}},
        {QStringLiteral("Other"), 0xE148, {QStringLiteral("General"), QStringLiteral("Services")}},
    };
    return presets;
}

std::optional<Industry> industryPreset(const QString& name)
{
    // This is a linear scan with case-sensitive comparison, so "other" does not find "Other".
    for (const Industry& preset : industryPresets())
        if (preset.name == name) return preset;
    // A name that matches no preset gives nullopt.
    return std::nullopt;
}
