/*
 * Holds the form state the business set-up and profile controllers share, and tells each change
 * with changed(). Picture picks go through PickedImage::pick, which reports a path through a
 * success callback or a problem through a failure callback; the failure is re-emitted as failed().
 * _profile() joins typed contact values with this state into one BusinessProfile.
 */
#include "business_form_controller.h"

#include "picked_image.h"

void BusinessFormController::chooseIndustry(const QString& name)
{
    _categories.chooseIndustry(name);
    emit changed();
}

void BusinessFormController::setCategoryChosen(const QString& name, bool on)
{
    _categories.setChosen(name, on);
    emit changed();
}

void BusinessFormController::pickLogo()
{
    _pickPicture(QStringLiteral("Select Logo"), &_logoPath);
}

void BusinessFormController::setGstEnabled(bool on)
{
    _gstEnabled = on;
    emit changed();
}

void BusinessFormController::_pickPicture(const QString& title, std::optional<QString>* target)
{
    PickedImage::pick(
        scope(), this, title,
        [this, target](const QString& path) {
            *target = path;
            emit changed();
        },
        [this](const QString& problem) { emit failed(problem); });
}

BusinessProfile BusinessFormController::_profile(const QString& id, const BusinessContactValues& v) const
{
    BusinessProfile p;
    p.id = id;
    p.name = v.name.trimmed();
    p.address = v.address.trimmed();
    p.phone = v.phone.trimmed();
    p.email = v.email.trimmed();
    p.gstin = v.gstin.trimmed();
    // The state is a chosen value, not typed text, so it is copied as is.
    p.state = v.state;
    p.industry = _categories.industry();
    p.logoPath = _logoPath;
    p.isGstEnabled = _gstEnabled;
    // Profiles built here always start with zero default credit days.
    p.defaultCreditDays = 0;
    return p;
}
