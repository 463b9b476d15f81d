// The rules of the business profile: the settings page of the business active when it opens (or a
// new business when none is), saved only by an owner, and the owner's account management.
//
// States: loading -> editing -> saving -> closed (saved)
//                        |  \-> wiping -> replaced by the home screen
//                        |  \-> deleting -> replaced by the sign-in screen
//                        \<------ any failure: back to editing with its message
// A save stores the profile, creates the chosen categories only for a new business, then waits
// for the cloud push, at most as long as the sync waits for the cloud's businesses: past that, or
// when the cloud refused it, the save is done with a notice that the profile waits for the cloud,
// and the push goes on by itself. When a push has already found the cloud out of reach, the save
// does not wait at all: it is done at once with that notice. A
// failure at any step reports "Error: " with the reason and leaves what was stored. The tax-inclusive switch may change only for a new business: once bills exist their
// amounts depend on it. Wiping empties the device's store (the cloud copy stays); deleting the
// account goes through the account service, which deletes in the cloud first.
#pragma once

#include <QString>

#include <optional>

#include "business_form_controller.h"
#include "models/business_profile.h"
#include "services/sync_service.h"

struct BusinessProfileValues : BusinessContactValues {
    QString accountName, accountNo, ifsc, bankName, upiId, terms, branch;
};

class BusinessProfileController : public BusinessFormController {
    Q_OBJECT
public:
    explicit BusinessProfileController(AppScope& scope, QObject* parent = nullptr);

    // Reads the role and the active business; emits changed().
    void load();

    bool isLoading() const { return _loading; }
    bool isOwner() const { return _role == QLatin1String("admin"); }
    const std::optional<QString>& profileId() const { return _profileId; }
    // The form's opening values (the loaded profile's, or empty ones).
    const BusinessProfileValues& loadedValues() const { return _loaded; }

    const std::optional<QString>& signaturePath() const { return _signaturePath; }
    void pickSignature();
    bool pricesIncludeTax() const { return _taxInclusive; }
    bool isTaxModeEditable() const { return _taxModeEditable; }
    void setPricesIncludeTax(bool on);

    bool isValid(const BusinessProfileValues& values) const;
    BusinessProfile build(const BusinessProfileValues& values, const QString& id) const;
    // Checks and saves; the outcome arrives as saved() or failed().
    void save(const BusinessProfileValues& values);

    // Owner only (the view asks twice first). The wipe goes through the guard: what the device
    // holds and the cloud does not is pushed first; what is left is asked about (confirmLoss).
    void wipeLocalData();
    // The user's answer to confirmLoss: true wipes those changes with the rest.
    void answerLossQuestion(bool discard);
    // The changes on the device that are not in the cloud, which deleting the account discards: the
    // view says how many before it asks, and deleteAccount discards no more than that.
    int pendingChanges();
    void deleteAccount();
    // Before asking: no account is deleted while acting as another account (failed() says so).
    bool mayDeleteAccount();

signals:
    void saved();          // the view closes
    void wiped();          // the view puts the home screen in place of every screen
    void confirmLoss(int changes); // changes not in the cloud would be wiped: ask first
    void accountDeleted(); // the view puts the sign-in screen in place of every screen

private:
    void _setLoading(bool on);
    void _fail(const QString& message);
    void _wipe(SyncService::Loss loss);
    // The business still has changes the cloud has not taken.
    bool _stillPending(const QString& businessId);

    QString _role = QStringLiteral("team");
    std::optional<QString> _profileId;
    BusinessProfileValues _loaded;
    std::optional<QString> _signaturePath;
    bool _taxInclusive = false;
    bool _taxModeEditable = true;
    bool _loading = true;
    bool _askingAboutLoss = false;
    int _toldPending = 0;
};
