/*
 * Holds a business form's industry and its selected category names, and writes the selection as
 * top-level categories. The selection follows the industry's preset: the constructor and
 * chooseIndustry fill it from offered(), and setChosen edits it. createIn reads the existing
 * top-level names first, so each name is written at most once.
 */
#include "category_choice.h"

#include <QSet>
#include <QUuid>
#include <QVariantMap>

#include "core/constants/industry_presets.h"
#include "core/database/database_helper.h"

const QString CategoryChoice::kDefaultIndustry = QStringLiteral("Clothing & Apparels");

CategoryChoice::CategoryChoice(bool selectAll) : _industry(kDefaultIndustry)
{
    // With selectAll false, the industry is set but the selection stays empty.
    if (selectAll) _selected = offered();
}

QStringList CategoryChoice::offered() const
{
    const std::optional<Industry> preset = industryPreset(_industry);
    return preset ? preset->categories : QStringList();
}

void CategoryChoice::chooseIndustry(const QString& name)
{
    _industry = name;
    _selected = offered();
}

void CategoryChoice::setChosen(const QString& category, bool on)
{
    if (on && !_selected.contains(category)) _selected << category;
    if (!on) _selected.removeAll(category);
}

void CategoryChoice::createIn(DatabaseHelper& store) const
{
    const std::optional<Industry> preset = industryPreset(_industry);
    // An industry with no preset offers no chips, and createIn writes its categories with a null
    // icon code.
    const QVariant icon = preset ? QVariant(qint64(preset->icon)) : QVariant();
    // A retry after a failure part-way finds some of them written already.
    QSet<QString> present;
    for (const QVariantMap& row : store.queryCategoriesByParent(std::nullopt))
        present.insert(row.value(QStringLiteral("name")).toString());
    for (const QString& name : _selected) {
        if (present.contains(name)) continue;
        store.insertCategory({{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), name}, {QStringLiteral("parent_id"), QVariant()},
            {QStringLiteral("icon_code"), icon}});
    }
}
