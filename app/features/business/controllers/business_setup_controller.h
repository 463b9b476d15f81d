// The rules of the business set-up: the first business of an account (the sign-in opens it as the
// only screen) or a further one (the business list pushes it). The form's opening values, its
// checks, the logo, the industry with its chosen categories, and the save: the profile is stored,
// made the active business, its categories are created in it and a cloud push is started without
// waiting. Then the view closes (a further business) or puts the home screen in place of every
// screen (the first).
//
// A save that fails leaves the saving state, reports "Error: " with the reason and keeps the form:
// what was stored before the failure (the profile, some categories) stays, and a new try saves
// the same business again rather than a second one.
#pragma once

#include <QString>

#include <optional>

#include "business_form_controller.h"
#include "models/business_profile.h"

using BusinessSetupValues = BusinessContactValues;

class BusinessSetupController : public BusinessFormController {
    Q_OBJECT
public:
    struct Arguments {
        bool isAddingBusiness = false;
        std::optional<QString> initialName;
        std::optional<QString> initialEmail;
        static Arguments fromMap(const QVariantMap& map);
    };

    BusinessSetupController(AppScope& scope, Arguments arguments, QObject* parent = nullptr);

    bool isAddingBusiness() const { return _arguments.isAddingBusiness; }
    // The prefill: the argument, else the signed-in account's (the account keeps no display name,
    // so the name is then empty).
    QString initialName() const;
    QString initialEmail() const;

    bool isSaving() const { return _saving; }

    // Every check at once (GSTIN and state only while GST billing is on).
    bool isValid(const BusinessSetupValues& values) const;
    // The profile a save writes, with the given id.
    BusinessProfile build(const BusinessSetupValues& values, const QString& id) const;
    // Checks and saves; true when the business was stored, made active and its categories made.
    bool save(const BusinessSetupValues& values);

signals:
    // The business is saved: the view leaves (back to the list, or the home screen alone).
    void done(bool isAddingBusiness);

private:
    void _setSaving(bool on);

    Arguments _arguments;
    std::optional<QString> _storedId; // a business stored by a save that failed later: a retry completes it
    bool _saving = false;
};
