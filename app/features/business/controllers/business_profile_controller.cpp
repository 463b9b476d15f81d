#include "business_profile_controller.h"

#include <QDebug>
#include <QUuid>

#include "business_form_checks.h"
#include "core/async/app_error.h"
#include "core/async/time_limit.h"
#include "core/database/database_helper.h"
#include "generated/app_localizations.h"
#include "generated/app_localizations_own.h"
#include "platform/preferences.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

BusinessProfileController::BusinessProfileController(AppScope& scope, QObject* parent)
    : BusinessFormController(scope, CategoryChoice(false), parent)
{
}

void BusinessProfileController::load()
{
    _role = scope().authService().getUserRole();
    const std::optional<BusinessProfile>& active = scope().businessProvider().activeBusiness();
    if (!active) {
        _categories = CategoryChoice(true);
    } else {
        const BusinessProfile& p = *active;
        _profileId = p.id;
        _loaded.name = p.name;
        _loaded.address = p.address;
        _loaded.phone = p.phone;
        _loaded.email = p.email;
        _loaded.gstin = p.gstin;
        _loaded.state = p.state;
        _loaded.accountName = p.accountName.value_or(QString());
        _loaded.accountNo = p.accountNo.value_or(QString());
        _loaded.ifsc = p.ifsc.value_or(QString());
        _loaded.bankName = p.bankName.value_or(QString());
        _loaded.upiId = p.upiId.value_or(QString());
        _loaded.terms = p.termsAndConditions.value_or(QString());
        _loaded.branch = p.branch.value_or(QString());
        _categories.setIndustryOnly(p.industry);
        _logoPath = p.logoPath;
        _signaturePath = p.signaturePath;
        _gstEnabled = p.isGstEnabled;
        _taxInclusive = p.isTaxInclusive;
        _taxModeEditable = false;
    }
    _setLoading(false);
}

void BusinessProfileController::pickSignature()
{
    _pickPicture(QStringLiteral("Select Signature/Stamp"), &_signaturePath);
}

void BusinessProfileController::setPricesIncludeTax(bool on)
{
    if (!_taxModeEditable) return;
    _taxInclusive = on;
    emit changed();
}

bool BusinessProfileController::isValid(const BusinessProfileValues& v) const
{
    using namespace BusinessFormChecks;
    if (!required(v.name).isEmpty() || !required(v.address).isEmpty() || !required(v.phone).isEmpty()) return false;
    return !_gstEnabled || gstin(v.gstin, v.state).isEmpty();
}

BusinessProfile BusinessProfileController::build(const BusinessProfileValues& v, const QString& id) const
{
    using BusinessFormChecks::noneIfEmpty;
    BusinessProfile p = _profile(id, v);
    p.signaturePath = _signaturePath;
    p.isTaxInclusive = _taxInclusive;
    p.accountName = noneIfEmpty(v.accountName);
    p.accountNo = noneIfEmpty(v.accountNo);
    p.ifsc = noneIfEmpty(v.ifsc);
    p.bankName = noneIfEmpty(v.bankName);
    p.upiId = noneIfEmpty(v.upiId);
    p.termsAndConditions = noneIfEmpty(v.terms);
    p.branch = noneIfEmpty(v.branch);
    return p;
}

void BusinessProfileController::save(const BusinessProfileValues& values)
{
    if (_loading || !isOwner() || !isValid(values)) return;
    _setLoading(true);
    const bool isNew = !_profileId;
    const BusinessProfile profile = build(values, _profileId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFuture<void> push;
    const bool stored = run(
        "Save business profile", [&] {
            scope().businessProvider().addBusiness(profile);
            if (isNew) {
                // The categories go to the business active now; a new one was made active by the
                // provider's reload only when the device had none.
                if (scope().db().getActiveBusinessId() != profile.id)
                    throw AppException(QStringLiteral("The new business is not the active one; no category was created."));
                _categories.createIn(scope().db());
            }
            _profileId = profile.id;
            push = scope().syncService().syncAllUpImmediate();
        },
        QStringLiteral("Error: "));
    if (!stored) return _setLoading(false);
    const QString done = scope().l10n().businessProfileSaved();
    const QString waits = done + QLatin1Char(' ') + AppLocalizationsOwn(scope().l10n()).profileSavedWaits();
    // The profile stands once it is stored. When a push has already found the cloud out of reach,
    // the save is done now and says that the profile waits for the cloud: nothing waits on a push
    // that can only fail; it goes on by itself.
    if (scope().syncService().cloudKnownOut()) {
        emit notice(waits);
        emit saved();
        return;
    }
    // Otherwise a cloud that does not answer within the sync's own limit for the businesses, or
    // refuses the profile, only delays the cloud copy, and the notice says so.
    const QString businessId = profile.id;
    onSettled(
        finishedWithin(push, scope().syncService().timeLimits().businesses, this), this,
        [this, done, waits, businessId](bool inTime) {
            emit notice(inTime && !_stillPending(businessId) ? done : waits);
            emit saved();
        },
        [this](const AppError& error) {
            report("Push the business profile", error, QStringLiteral("Error: "));
            _setLoading(false);
        });
}


bool BusinessProfileController::_stillPending(const QString& businessId)
{
    try {
        for (const DatabaseHelper::PendingWork& work : scope().db().countPendingWork())
            if (work.businessId == businessId) return true;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Counting the changes not pushed failed: ") + AppError::current().logText();
    }
    return false;
}

void BusinessProfileController::wipeLocalData()
{
    if (!isOwner() || _loading || _askingAboutLoss) return;
    _setLoading(true);
    // What the device holds and the cloud does not goes up first; what cannot is wiped only once
    // the user was told how much and accepted it.
    onSettled(
        scope().syncService().pushBeforeReplace(), this,
        [this](int left) {
            if (left == 0) return _wipe(SyncService::Loss::Refused);
            _setLoading(false);
            _askingAboutLoss = true;
            emit confirmLoss(left);
        },
        [this](const AppError& error) {
            _setLoading(false);
            report("Wipe local data", error, QStringLiteral("Error: "));
        });
}

void BusinessProfileController::answerLossQuestion(bool discard)
{
    if (!_askingAboutLoss) return;
    _askingAboutLoss = false;
    if (discard) _wipe(SyncService::Loss::Accepted);
}

void BusinessProfileController::_wipe(SyncService::Loss loss)
{
    const bool done = run(
        "Wipe local data", [&] {
            SyncService::wipeStore(scope().db(), loss);
            BusinessProvider& provider = scope().businessProvider();
            provider.clear();
            provider.loadBusinesses();
        },
        QStringLiteral("Error: "));
    _setLoading(false);
    if (!done) return;
    emit notice(scope().l10n().allDataWiped());
    emit wiped();
}

int BusinessProfileController::pendingChanges()
{
    _toldPending = 0;
    run("Count the changes not uploaded", [&] { _toldPending = scope().db().pendingWorkTotal(); });
    return _toldPending;
}

bool BusinessProfileController::mayDeleteAccount()
{
    if (!scope().authService().impersonatedUserId()) return true;
    emit failed(AppLocalizationsOwn(scope().l10n()).deleteAccountWhileActingAs());
    return false;
}

void BusinessProfileController::deleteAccount()
{
    if (!isOwner() || _loading) return;
    _setLoading(true);
    // The cloud copy goes with the account, so nothing is pushed first; the changes the device
    // holds are discarded only when the view said how many (pendingChanges) and no more came since.
    SyncService::Loss loss = SyncService::Loss::Refused;
    run("Count the changes not uploaded", [&] {
        if (scope().db().pendingWorkTotal() <= _toldPending) loss = SyncService::Loss::Accepted;
    });
    onSettled(
        scope().authService().deleteAccount(loss), this,
        [this](const QVariantMap& result) {
            if (result.value(QStringLiteral("success")).toBool()) {
                scope().businessProvider().clear();
                emit accountDeleted();
                return;
            }
            _setLoading(false);
            emit failed(QStringLiteral("Failed: ") + result.value(QStringLiteral("error")).toString());
        },
        [this](const AppError& error) {
            _setLoading(false);
            report("Delete the account", error, QStringLiteral("Failed: "));
        });
}

void BusinessProfileController::_setLoading(bool on)
{
    _loading = on;
    _setBusy(on);
    emit changed();
}
