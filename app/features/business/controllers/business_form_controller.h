// What the set-up and profile controllers share: the industry with its chosen categories, the
// logo (a picked file that decodes), and the GST switch. Each change is told with changed(); a
// refused picture with failed() and its reason.
#pragma once

#include <QString>

#include <optional>

#include "category_choice.h"
#include "core/screen_controller.h"
#include "models/business_profile.h"

// The contact details both forms ask for, as typed.
struct BusinessContactValues {
    QString name, address, phone, email, gstin;
    std::optional<QString> state;
};

class BusinessFormController : public ScreenController {
    Q_OBJECT
public:
    BusinessFormController(AppScope& scope, CategoryChoice categories, QObject* parent = nullptr)
        : ScreenController(scope, parent), _categories(std::move(categories))
    {
    }

    const CategoryChoice& categories() const { return _categories; }
    void chooseIndustry(const QString& name);
    void setCategoryChosen(const QString& name, bool on);
    const std::optional<QString>& logoPath() const { return _logoPath; }
    void pickLogo();
    bool isGstEnabled() const { return _gstEnabled; }
    void setGstEnabled(bool on);

protected:
    // A profile with the id, the contact details (trimmed; the GSTIN and the state are kept when
    // GST billing is off, as the fields only hide), the industry, the logo and the GST switch.
    BusinessProfile _profile(const QString& id, const BusinessContactValues& contact) const;
    // Asks for a picture; one that decodes becomes *target.
    void _pickPicture(const QString& title, std::optional<QString>* target);

    CategoryChoice _categories;
    std::optional<QString> _logoPath;
    bool _gstEnabled = true;
};
