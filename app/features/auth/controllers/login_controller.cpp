#include "login_controller.h"

#include <QDebug>
#include <QSet>

#include "core/async/time_limit.h"
#include "core/database/database_helper.h"
#include "generated/app_localizations_own.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"
#include "services/biometric_service.h"
#include "services/sync_service.h"

const QString LoginController::kRuntimeHint
    = QStringLiteral("Database Error: You may need to install Visual C++ Redistributable on Windows.");

namespace {
const QString kHome = QStringLiteral("HomeScreen");
const QString kSetup = QStringLiteral("BusinessSetupScreen");
} // namespace

LoginController::LoginController(AppScope& scope, Limits limits, Hooks hooks, QObject* parent)
    : ScreenController(scope, parent), _limits(limits), _hooks(std::move(hooks))
{
    if (!_hooks.restore)
        _hooks.restore = [&scope](std::shared_ptr<RestoreTicket> ticket) {
            return scope.syncService().restoreDataDown(true, std::move(ticket));
        };
}

bool LoginController::offersBiometric() const
{
    return !_signUp && scope().authService().isBiometricEnabled();
}

void LoginController::switchMode()
{
    _signUp = !_signUp;
    _email.clear();
    _password.clear();
    _name.clear();
    emit changed();
}

void LoginController::togglePasswordHidden()
{
    _passwordHidden = !_passwordHidden;
    emit changed();
}

// ---- submission ----------------------------------------------------------------------------

void LoginController::submit()
{
    if (isBusy() || _awaitingAnswer) return;
    _setBusy(true);
    const Submission s{_signUp, _name.trimmed(), _email.trimmed(), _password.trimmed()};
    if (s.signUp && s.name.isEmpty()) return _end(scope().l10n().nameRequired());
    // A sign-up replaces the device's data with a new account's: the guard runs before the
    // account is made; a sign-in's runs once the account is known.
    if (s.signUp) return _guard(s);

    QFuture<QVariantMap> call = scope().authService().login(s.email, s.password);
    onSettled(
        call, this, [this, s](const QVariantMap& result) { _accountAnswered(s, result); },
        [this](const AppError& error) { _end(error.message()); });
}

void LoginController::_accountAnswered(const Submission& s, const QVariantMap& result)
{
    if (!result.value(QStringLiteral("success")).toBool())
        return _end(result.value(QStringLiteral("error")).toString());
    if (s.signUp) return _restoreWorkspace(s);
    // Saved after every password sign-in, whether or not biometric sign-in is on.
    onSettled(
        scope().authService().saveBiometricCredentials(s.email, s.password), this, [this, s] { _guard(s); },
        [this, s](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Failed to save biometric credentials: ") + error.logText();
            _guard(s);
        });
}

void LoginController::_guard(const Submission& s)
{
    // The device already knows the cloud does not take its changes (a push left them waiting):
    // the account's own books open now, as they are, without waiting on a push or a restore that
    // can only fail or time out. The pushes send the changes once the cloud takes them.
    if (!s.signUp && scope().syncService().cloudKnownOut() && _onlyOwnChangesWait()) return _openOwnBooks(s);
    onSettled(
        scope().syncService().pushBeforeReplace(), this,
        [this, s](int left) {
            if (left == 0) return _go(s, SyncService::Loss::Refused);
            // The account's own books, whose changes the cloud would not take now: they are opened
            // as they are, and the changes go up once the cloud takes them.
            if (!s.signUp && _onlyOwnChangesWait()) return _openOwnBooks(s);
            _awaitingAnswer = std::make_unique<Submission>(s);
            emit confirmWipe(left);
        },
        [this, s](const AppError& error) {
            report("Count the changes not uploaded", error);
            if (s.signUp) return _end(); // nothing may be wiped blind
            _abandon(QString());
        });
}

void LoginController::answerWipeQuestion(bool deleteThem)
{
    if (!_awaitingAnswer) return;
    const Submission s = *_awaitingAnswer;
    _awaitingAnswer.reset();
    if (deleteThem) return _go(s, SyncService::Loss::Accepted);
    if (s.signUp) return _end(); // no account was made
    _abandon(QString());
    emit notice(AppLocalizationsOwn(scope().l10n()).signedOutNothingChanged());
}


bool LoginController::_onlyOwnChangesWait()
{
    try {
        DatabaseHelper& db = scope().db();
        QSet<QString> own;
        for (const QVariantMap& business : db.getAllBusinessProfiles())
            own.insert(business.value(QStringLiteral("id")).toString());
        const QList<DatabaseHelper::PendingWork> waiting = db.countPendingWork();
        if (waiting.isEmpty()) return false;
        for (const DatabaseHelper::PendingWork& work : waiting)
            if (!own.contains(work.businessId)) return false;
        return true;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Finding whose changes wait failed: ") + AppError::current().logText();
        return false;
    }
}

void LoginController::_openOwnBooks(const Submission& s)
{
    // Nothing is wiped and nothing restored: the device holds this account's books, newer than
    // the cloud's copy, and a restore could only wait for a cloud that just refused the push.
    BusinessProvider& provider = scope().businessProvider();
    provider.init();
    if (!provider.loadError().isEmpty()) return _restoreFailed(s, AppError(provider.loadError()));
    _leaveFor(s, !provider.businesses().isEmpty());
}

void LoginController::_go(const Submission& s, SyncService::Loss loss)
{
    _loss = loss;
    if (!s.signUp) return _restoreWorkspace(s);
    onSettled(
        scope().authService().registerAccount(s.name, s.email, s.password, loss), this,
        [this, s](const QVariantMap& result) { _accountAnswered(s, result); },
        [this](const AppError& error) { _end(error.message()); });
}

void LoginController::_abandon(const QString& message)
{
    // Signed in, but the store stays as it was: sign out again so the device is in one state.
    onSettled(
        scope().authService().logout(), this, [this, message] { _end(message); },
        [this, message](const AppError& error) {
            qWarning().noquote() << QStringLiteral("Sign-out after a stopped sign-in failed: ") + error.logText();
            const QString signOut = QStringLiteral("Error: ") + error.message();
            _end(message.isEmpty() ? signOut : message + QLatin1Char('\n') + signOut);
        });
}

// ---- the restore after a sign-in or sign-up -------------------------------------------------------

void LoginController::_restoreWorkspace(const Submission& s)
{
    emit notice(scope().l10n().restoringWorkspace());
    std::shared_ptr<RestoreTicket> ticket;
    QFuture<void> restore;
    try {
        SyncService::wipeStore(scope().db(), _loss);
        ticket = scope().db().beginRestore();
        restore = _hooks.restore(ticket);
    } catch (...) {
        return _restoreFailed(s, AppError::current());
    }
    onSettled(
        finishedWithin(restore, _limits.restore, this), this,
        [this, s, ticket](bool inTime) {
            if (!inTime) {
                qWarning() << "Restoration timed out";
                ticket->abandon(); // a late restore must not replace what the user enters next
            }
            _routeAfterRestore(s);
        },
        [this, s](const AppError& error) { _restoreFailed(s, error); });
}

void LoginController::_routeAfterRestore(const Submission& s)
{
    BusinessProvider& provider = scope().businessProvider();
    provider.init();
    if (!provider.loadError().isEmpty()) return _restoreFailed(s, AppError(provider.loadError()));
    _leaveFor(s, !provider.businesses().isEmpty());
}

void LoginController::_restoreFailed(const Submission& s, const AppError& error)
{
    qWarning().noquote() << QStringLiteral("Restoration error: ") + error.logText();
    bool hasProfile = false;
    try {
        hasProfile = scope().db().hasBusinessProfile();
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Database query failed during restore error handling: ")
                + AppError::current().logText();
    }
    if (!hasProfile && error.sqliteCode() != 0) emit failed(kRuntimeHint);
    _leaveFor(s, hasProfile);
}

void LoginController::_leaveFor(const Submission& s, bool home)
{
    _setBusy(false);
    if (home) {
        emit leave(kHome, {});
        return;
    }
    QVariantMap arguments{{QStringLiteral("isAddingBusiness"), false}};
    if (s.signUp) {
        arguments.insert(QStringLiteral("initialName"), s.name);
        arguments.insert(QStringLiteral("initialEmail"), s.email);
    }
    emit leave(kSetup, arguments);
}

void LoginController::_end(const QString& error)
{
    _setBusy(false);
    emit changed();
    if (!error.isEmpty()) emit failed(error);
}

// ---- biometric sign-in ------------------------------------------------------------------------

void LoginController::biometricLogin()
{
    if (isBusy()) return;
    if (!scope().authService().isBiometricEnabled()) {
        emit failed(scope().l10n().biometricNotEnabledLogin());
        return;
    }
    onSettled(
        BiometricService::authenticate(scope().services()), this,
        [this](bool passed) {
            if (!passed) return;
            onSettled(
                scope().authService().getBiometricCredentials(), this,
                [this](const QVariantMap& saved) {
                    const QVariant email = saved.value(QStringLiteral("email"));
                    const QVariant password = saved.value(QStringLiteral("password"));
                    if (!email.isValid() || email.isNull() || !password.isValid() || password.isNull()) {
                        emit failed(scope().l10n().credentialsNotFound());
                        return;
                    }
                    _signUp = false;
                    _email = email.toString();
                    _password = password.toString();
                    emit changed();
                    submit();
                },
                [this](const AppError& error) { report("Read the saved credentials", error); });
        },
        [this](const AppError& error) { report("Biometric prompt", error); });
}
