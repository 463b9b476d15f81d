// What the set-up and profile controllers share: the industry with its chosen categories, the
// logo (a picked file that decodes), and the GST switch. Each change is told with changed(); a
// refused picture with failed() and its reason.
#pragma once

#include <QString>

#include <optional>

#include "category_choice.h"
#include "core/screen_controller.h"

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
    // Asks for a picture; one that decodes becomes *target.
    void _pickPicture(const QString& title, std::optional<QString>* target);

    CategoryChoice _categories;
    std::optional<QString> _logoPath;
    bool _gstEnabled = true;
};
