/*
 * Builds and saves a new business from the set-up form. Arguments::fromMap reads the navigation
 * map into the prefill and the adding flag. save checks the values, stores the profile through the
 * business provider, switches to it, creates the chosen categories in the active business and
 * starts a live push. _storedId keeps the id of a profile stored by a save that failed later, so
 * the next save writes that same business again. _setSaving sets the busy state and emits
 * changed() around each attempt.
 */
#include "business_setup_controller.h"

#include <QUuid>

#include "business_form_checks.h"
#include "core/database/database_helper.h"
#include "platform/cloud_account.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"
#include "services/live_push.h"

namespace {
// A key that is missing or holds a null value gives nothing, so the prefill falls back; any other
// value is taken as its text.
std::optional<QString> textArgument(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
}
} // namespace

BusinessSetupController::Arguments BusinessSetupController::Arguments::fromMap(const QVariantMap& map)
{
    Arguments a;
    a.isAddingBusiness = map.value(QStringLiteral("isAddingBusiness")).toBool();
    a.initialName = textArgument(map, "initialName");
    a.initialEmail = textArgument(map, "initialEmail");
    return a;
}

BusinessSetupController::BusinessSetupController(AppScope& scope, Arguments arguments, QObject* parent)
    : BusinessFormController(scope, CategoryChoice(true), parent), _arguments(std::move(arguments))
{
}

QString BusinessSetupController::initialName() const
{
    return _arguments.initialName.value_or(QString());
}

QString BusinessSetupController::initialEmail() const
{
    if (_arguments.initialEmail) return *_arguments.initialEmail;
    // The signed-in e-mail is the super administrator's own while acting as another account: the
    // acted-as account's business is not offered it.
    if (scope().authService().impersonatedUserId()) return QString();
    // Either link may be absent: no platform services, no cloud account or no signed-in user each
    // give an empty e-mail.
    const CloudAccount* account = scope().platform ? scope().platform->cloudAccount : nullptr;
    const std::optional<CloudUser> user = account ? account->currentUser() : std::nullopt;
    return user ? user->email : QString();
}

bool BusinessSetupController::isValid(const BusinessSetupValues& v) const
{
    using namespace BusinessFormChecks;
    if (!required(v.name).isEmpty() || !required(v.address).isEmpty() || !required(v.phone).isEmpty()) return false;
    // While GST is on, the state is checked on its own as well as together with the GSTIN.
    return !_gstEnabled || (gstin(v.gstin, v.state).isEmpty() && state(v.state).isEmpty());
}

BusinessProfile BusinessSetupController::build(const BusinessSetupValues& v, const QString& id) const
{
    BusinessProfile p = _profile(id, v);
    // A set-up always writes prices that exclude tax.
    p.isTaxInclusive = false;
    p.userId = scope().authService().getCurrentUserId();
    return p;
}

bool BusinessSetupController::save(const BusinessSetupValues& values)
{
    if (_saving || !isValid(values)) return false;
    _setSaving(true);
    // A retry reuses the id stored before the failure, so addBusiness writes the same business
    // rather than a second one; only the first try makes a fresh id.
    const BusinessProfile profile = build(values, _storedId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const bool stored = run(
        "Save business", [&] {
            BusinessProvider& provider = scope().businessProvider();
            provider.addBusiness(profile);
            // This is recorded right after the store and before the switch, so a failure in
            // switching or in the categories still leaves the retry on this id.
            _storedId = profile.id;
            provider.switchBusiness(profile.id);
            // Categories are written into whatever business the store holds active, so they are
            // made only once the new one is confirmed active.
            if (scope().db().getActiveBusinessId() != profile.id)
                throw AppException(QStringLiteral("The new business could not be made active."));
            _categories.createIn(scope().db());
        },
        QStringLiteral("Error: "));
    if (!stored) {
        _setSaving(false);
        return false;
    }
    LivePush::start(scope());
    emit notice(QStringLiteral("Business Created Successfully!"));
    emit done(_arguments.isAddingBusiness);
    return true;
}

void BusinessSetupController::_setSaving(bool on)
{
    _saving = on;
    _setBusy(on);
    emit changed();
}
