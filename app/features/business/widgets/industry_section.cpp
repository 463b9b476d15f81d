/*
 * Builds the industry part of a business form in one vertical layout and relays the user's
 * actions. Choosing a preset in the drop-down emits industryChosen with the preset's name. A chip
 * click is forwarded as categoryToggled. mirror pushes a CategoryChoice back in without raising
 * either signal, so a controller can answer a choice by mirroring again. The drop-down's icons are
 * redrawn in the accent colour whenever the palette or style changes.
 */
#include "industry_section.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "business_fields.h"
#include "category_chips.h"
#include "core/constants/industry_presets.h"
#include "core/widgets/tone.h"
#include "features/business/controllers/category_choice.h"
#include "industry_icons.h"

using BusinessFields::heading;

IndustrySection::IndustrySection(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    _industryHeading = heading(this, "industryHeading");
    layout->addWidget(_industryHeading);
    _industry = new QComboBox(this);
    _industry->setObjectName(QStringLiteral("industryBox"));
    _industry->setIconSize(QSize(20, 20));
    // Each item's data is the preset's name; mirror looks items up by it and the activated handler
    // emits it.
    for (const Industry& preset : industryPresets()) _industry->addItem(preset.name, preset.name);
    // The icons are painted once the items exist; the null check in _paintIcons covers a change
    // event that arrives before the box is made.
    _paintIcons();
    layout->addWidget(_industry);
    layout->addSpacing(8);
    _categoriesHeading = heading(this, "categoriesHeading");
    layout->addWidget(_categoriesHeading);
    _hint = new QLabel(this);
    _hint->setObjectName(QStringLiteral("categoriesHint"));
    _hint->setTextFormat(Qt::PlainText);
    _hint->setWordWrap(true);
    layout->addWidget(_hint);
    _chips = new CategoryChips(this);
    layout->addWidget(_chips);

    // activated fires only on a user's choice, not on setCurrentIndex, and mirror blocks the box's
    // signals as well.
    connect(_industry, &QComboBox::activated, this,
        [this](int index) { emit industryChosen(_industry->itemData(index).toString()); });
    connect(_chips, &CategoryChips::toggled, this, &IndustrySection::categoryToggled);
}

void IndustrySection::setTexts(const QString& industryHeading, const QString& categoriesHeading, const QString& hint)
{
    _industryHeading->setText(industryHeading);
    _categoriesHeading->setText(categoriesHeading);
    _hint->setText(hint);
}

void IndustrySection::mirror(const CategoryChoice& choice)
{
    const QSignalBlocker quiet(_industry);
    // An industry that is not among the presets makes findData return -1, which leaves no item
    // chosen.
    _industry->setCurrentIndex(_industry->findData(choice.industry()));
    _chips->show(choice.offered(), choice.selected());
}

void IndustrySection::changeEvent(QEvent* event)
{
    // The accent colour is baked into each icon, so a palette or style change redraws them all.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) _paintIcons();
    QWidget::changeEvent(event);
}

void IndustrySection::_paintIcons()
{
    if (!_industry) return;
    const QColor color = ToneColor::of(Tone::Accent, palette());
    for (int i = 0; i < _industry->count(); ++i) {
        // A name that is no longer a preset gets code point 0, which draws the default mark.
        const std::optional<Industry> preset = industryPreset(_industry->itemData(i).toString());
        _industry->setItemIcon(i, IndustryIcons::icon(preset ? preset->icon : 0, color));
    }
}
