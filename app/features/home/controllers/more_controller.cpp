/*
 * Carries out the More tab's actions over the app scope's providers and services. Theme, language
 * and the biometric flag go straight to their providers or preferences, and each menu entry maps
 * to a route. Sign-out and the end of acting as another account run as asynchronous steps whose
 * outcomes come back as signals. Biometric answers are matched to the newest reload by a counter.
 * Ending the acting runs push, then an optional loss question, then wipe and restore, and the
 * flags _restoring and _askingAboutLoss keep a single such run in flight.
 */
#include "more_controller.h"

#include <QDebug>

#include "core/database/database_helper.h"
#include "core/settings/installation_settings.h"
#include "platform/preferences.h"
#include "providers/business_provider.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "services/auth_service.h"
#include "services/biometric_service.h"
#include "services/sync_service.h"

const QList<MoreController::Language>& MoreController::languages()
{
    // Built on the first call and returned by reference on every later one.
    static const QList<Language> list{
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("hi"), QStringLiteral("Hindi (हिन्दी)")},
        {QStringLiteral("bn"), QStringLiteral("Bengali (বাংলা)")},
        {QStringLiteral("mr"), QStringLiteral("Marathi (मराठी)")},
        {QStringLiteral("te"), QStringLiteral("Telugu (తెలుగు)")},
        {QStringLiteral("ta"), QStringLiteral("Tamil (தமிழ்)")},
        {QStringLiteral("gu"), QStringLiteral("Gujarati (ગુજરાતી)")},
        {QStringLiteral("ur"), QStringLiteral("Urdu (اردو)")},
        {QStringLiteral("kn"), QStringLiteral("Kannada (ಕನ್ನಡ)")},
        {QStringLiteral("or"), QStringLiteral("Odia (ଓଡ଼ିଆ)")},
        {QStringLiteral("ml"), QStringLiteral("Malayalam (മലയാളം)")},
        {QStringLiteral("pa"), QStringLiteral("Punjabi (ਪੰਜਾਬੀ)")},
    };
    return list;
}

MoreController::MoreController(AppScope& scope, QObject* parent) : ScreenController(scope, parent)
{
}

void MoreController::reload()
{
    // Each reload takes a new question number, and an answer carrying an older number is ignored.
    // Two quick reloads (numbers 1 and 2) leave only answer 2 in effect, whatever order the
    // answers arrive in.
    const quint64 question = ++_biometricQuestion;
    // Availability is reset at once, so setBiometricEnabled refuses while the newest answer is
    // still outstanding.
    _biometricAvailable = false;
    // If the preference read fails, run returns false and the flag keeps its previous value.
    run("Read the biometric switch",
        [&] { _biometricEnabled = scope().prefs().getBool(AuthService::kBiometricEnabledKey, false); });
    // The view gets the reset availability and the flag now, before the asynchronous answer
    // arrives.
    emit changed();
    onResultReady(
        BiometricService::isBiometricAvailable(scope().services()), this,
        [this, question](bool available) {
            if (question != _biometricQuestion) return; // a newer reload asked again
            _biometricAvailable = available;
            emit changed();
        },
        "Biometric availability check");
}

bool MoreController::isDarkMode() const
{
    return scope().themeProvider().isDarkMode();
}

void MoreController::setDarkMode(bool dark)
{
    // The provider offers only a toggle, so it is toggled only when the wanted mode differs;
    // asking for the current mode does nothing.
    if (dark != isDarkMode()) scope().themeProvider().toggleTheme();
}

void MoreController::setBiometricEnabled(bool on)
{
    // Refused while availability is false, which includes the time before the newest answer
    // arrives.
    if (!_biometricAvailable) return;
    if (!run("Store the biometric switch", [&] { scope().prefs().setValue(AuthService::kBiometricEnabledKey, on); }))
        return;
    // The reload reads the stored flag back and asks availability again, so the view shows what
    // was actually stored.
    reload();
}

QString MoreController::languageCode() const
{
    return scope().languageProvider().languageCode();
}

void MoreController::chooseLanguage(const QString& code)
{
    scope().languageProvider().setLanguage(code);
}

bool MoreController::isImpersonating() const
{
    return scope().authService().impersonatedUserId().has_value();
}

bool MoreController::showsSuperAdminSection() const
{
    const QString superAdmin = scope().installation().superAdminId;
    const std::optional<QString> real = scope().authService().getRealUserId();
    // An empty configured id matches nobody, and a missing id from getRealUserId hides the
    // section. Only when both are present and equal is it shown.
    return !superAdmin.isEmpty() && real && *real == superAdmin;
}

Destination MoreController::destination(Entry entry) const
{
    using namespace HomeRoutes;
    switch (entry) {
    case Entry::TransactionHistory:
        return {kTransactionsList, {}};
    case Entry::CashbookAndLedger:
        return {kLedger, {}};
    case Entry::ProfitAndLoss:
        return {kSalesReport, {}};
    case Entry::ReportsHub:
        return {kReportsHub, {}};
    case Entry::ManageTeam:
        return {kManageTeam, {}};
    case Entry::MarketingCorner:
        return {kMarketingCorner, {}};
    case Entry::SwitchBusinesses:
        return {kBusinessList, {}};
    case Entry::Settings:
        return {kBusinessProfile, {}};
    case Entry::WhatsAppSync:
        return {kWhatsAppSync, {}};
    case Entry::Support:
        return {kSupport, {}};
    case Entry::About:
        return {kAboutApp, {}};
    case Entry::DataImport:
        return {kDataImport, {}};
    case Entry::GlobalAdminDashboard:
        return {kSuperAdminDashboard, {}};
    }
    // Reached only for a value outside the listed entries, and gives an empty destination.
    return {};
}

void MoreController::askLogout()
{
    QFuture<SyncService::Standing> count;
    // If asking for the standing throws, run returns false and no question follows.
    if (!run("Count the changes not in the cloud", [&] { count = scope().syncService().standing(); })) return;
    onSettled(
        count, this, [this](const SyncService::Standing& standing) { emit logoutQuestion(standing.waiting); },
        [this](const AppError& error) { report("Count the changes not in the cloud", error); });
}

void MoreController::logout()
{
    QFuture<void> signOut;
    if (!run("Sign out", [&] { signOut = scope().authService().logout(); }, QStringLiteral("Error: "))) return;
    onSettled(
        signOut, this,
        [this] {
            // The business list is cleared before signedOut, so the sign-in screen that follows
            // holds none of the signed-out account's businesses.
            scope().businessProvider().clear();
            emit signedOut();
        },
        // The user stays signed in on the home screen and is told why.
        [this](const AppError& error) { report("Sign out failed", error, QStringLiteral("Error: ")); });
}

void MoreController::endImpersonation()
{
    // A second request while a run is pushing, restoring or waiting for the loss answer is
    // ignored.
    if (_restoring || _askingAboutLoss) return;
    _restoring = true;
    emit restoreStarted();
    onSettled(
        scope().syncService().pushBeforeReplace(), this,
        [this](int left) {
            // With nothing left unpushed, the wipe goes ahead with Loss::Refused, since no loss
            // was accepted.
            if (left == 0) return _wipeAndRestore(SyncService::Loss::Refused);
            // _restoring is cleared while the question is open, so the two flags are never set
            // together.
            _restoring = false;
            _askingAboutLoss = true;
            emit confirmLoss(left);
        },
        [this](const AppError& error) { _failRestore(error); });
}

void MoreController::answerLossQuestion(bool endAnyway)
{
    // An answer with no open question, whether duplicate or late, is dropped.
    if (!_askingAboutLoss) return;
    _askingAboutLoss = false;
    // On "no", both flags are now clear and nothing was wiped, so endImpersonation may be asked
    // again.
    if (!endAnyway) return;
    // A new restoreStarted follows because the home screen dismisses its spinner before asking.
    _restoring = true;
    emit restoreStarted();
    _wipeAndRestore(SyncService::Loss::Accepted);
}

void MoreController::_wipeAndRestore(SyncService::Loss loss)
{
    QFuture<void> restore;
    // An exception from any of these synchronous steps stops the rest and ends in restoreFailed,
    // but the steps already done stay done. For example, a throw from loadBusinesses leaves the
    // store wiped and the override cleared.
    try {
        // The wipe first: one that refuses leaves the acting as it was.
        SyncService::wipeStore(scope().db(), loss);
        // Cleared only after wipeStore has returned, so a refused wipe keeps the override.
        scope().authService().setImpersonatedUserId(std::nullopt);
        scope().businessProvider().loadBusinesses();
        restore = scope().syncService().restoreDataDown(false);
    } catch (...) {
        return _failRestore(AppError::current());
    }
    onSettled(
        restore, this,
        [this] {
            // The list read before the restore came from the wiped store: read it again, so the
            // new home screen shows the restored businesses with an active one.
            scope().businessProvider().clear();
            scope().businessProvider().loadBusinesses();
            // _restoring is cleared before restored, so isRestoring() is already false when the
            // view reacts.
            _restoring = false;
            emit restored();
        },
        [this](const AppError& error) { _failRestore(error); });
}

void MoreController::_failRestore(const AppError& error)
{
    // Clearing the flag lets endImpersonation start again after a failure.
    _restoring = false;
    // The log gets logText(), while the user gets the shorter message().
    qWarning().noquote() << QStringLiteral("End of acting as another account failed: ") + error.logText();
    emit restoreFailed(QStringLiteral("Failed to restore account: ") + error.message());
}
