#include "auth_check_controller.h"

#include <QDebug>
#include <QTimer>

#include "core/async/time_limit.h"
#include "core/database/database_helper.h"
#include "core/widgets/kit_texts.h"
#include "providers/business_provider.h"
#include "services/auth_service.h"
#include "services/sync_service.h"

AuthCheckController::AuthCheckController(AppScope& scope, Limits limits, Hooks hooks, QObject* parent)
    : ScreenController(scope, parent), _limits(limits), _hooks(std::move(hooks))
{
    if (!_hooks.isLoggedIn) _hooks.isLoggedIn = [&scope] { return scope.authService().isLoggedIn(); };
    if (!_hooks.restore)
        _hooks.restore = [&scope](std::shared_ptr<RestoreTicket> ticket) {
            return scope.syncService().restoreDataDown(true, std::move(ticket));
        };
    connect(&scope.businessProvider(), &BusinessProvider::changed, this, [this] {
        if (_signedIn) _evaluate();
    });
}

void AuthCheckController::start()
{
    if (_started) return;
    _started = true;
    QFuture<bool> question;
    try {
        question = _hooks.isLoggedIn();
    } catch (...) {
        const AppError error = AppError::current();
        QTimer::singleShot(0, this, [this, error] {
            _fail(KitTexts::text(KitTexts::Word::SignInCheckFailed, scope().l10n().languageCode()), error);
        });
        return;
    }
    // An answer known at once (the embedded cloud's) is taken at once, so the check does not draw
    // its waiting page for a frame before the screen it leads to.
    if (question.isFinished() && !question.isCanceled() && question.resultCount() > 0) {
        _answered(question.result());
        return;
    }
    // No answer within the limit counts as nobody signed in.
    onSettled(
        withTimeLimit(question, _limits.signInQuestion, this, false), this,
        [this](bool signedIn) { _answered(signedIn); },
        [this](const AppError& error) {
            _fail(KitTexts::text(KitTexts::Word::SignInCheckFailed, scope().l10n().languageCode()), error);
        });
}

void AuthCheckController::_answered(bool signedIn)
{
    if (!signedIn) {
        _setRoute(Route::SignIn);
        return;
    }
    BusinessProvider& provider = scope().businessProvider();
    provider.init();
    if (!provider.loadError().isEmpty()) {
        _fail(KitTexts::text(KitTexts::Word::BusinessesNotLoaded, scope().l10n().languageCode()),
            AppError(provider.loadError()));
        return;
    }
    _signedIn = true;
    _evaluate();
}

void AuthCheckController::_fail(const QString& prefix, const AppError& error)
{
    qWarning().noquote() << QStringLiteral("Sign-in check: ") + error.logText();
    _signedIn = false;
    _error = prefix + error.message();
    _setRoute(Route::SignIn);
}

void AuthCheckController::_evaluate()
{
    const BusinessProvider& provider = scope().businessProvider();
    if (provider.isLoading()) return _setRoute(Route::Loading);
    if (!provider.businesses().isEmpty()) return _setRoute(Route::Home);
    if (!_restoreStarted) {
        _restoreStarted = true;
        QTimer::singleShot(0, this, &AuthCheckController::_restore);
    }
    _setRoute(Route::Restoring);
}

void AuthCheckController::_setRoute(Route route)
{
    if (_route == route) return;
    _route = route;
    emit changed();
}

void AuthCheckController::_restore()
{
    // The store holds none of this account's businesses, but may hold changes of another account
    // (one acted as when the program ended) that are not in the cloud: the guard first.
    onSettled(
        scope().syncService().pushBeforeReplace(), this,
        [this](int left) {
            if (left == 0) return _replace(SyncService::Loss::Refused);
            _askingAboutLoss = true;
            emit confirmLoss(left);
        },
        [this](const AppError& error) { _restoreEnded(error.message()); });
}

void AuthCheckController::answerLossQuestion(bool discard)
{
    if (!_askingAboutLoss) return;
    _askingAboutLoss = false;
    if (discard) return _replace(SyncService::Loss::Accepted);
    // Try again later: nothing is replaced; the sign-in screen leads through the guard again.
    _signedIn = false;
    _restoreStarted = false;
    _setRoute(Route::SignIn);
}

void AuthCheckController::_replace(SyncService::Loss loss)
{
    std::shared_ptr<RestoreTicket> ticket;
    QFuture<void> restore;
    try {
        SyncService::wipeStore(scope().db(), loss);
        ticket = scope().db().beginRestore();
        restore = _hooks.restore(ticket);
    } catch (...) {
        return _restoreEnded(AppError::current().message());
    }
    onSettled(
        finishedWithin(restore, _limits.restore, this), this,
        [this, ticket](bool inTime) {
            if (!inTime) {
                // The restore goes on; what it brings is dropped if the user writes meanwhile.
                ticket->abandon();
                return _restoreEnded(QStringLiteral("no answer within %1 s").arg(_limits.restore.count() / 1000.0));
            }
            BusinessProvider& provider = scope().businessProvider();
            provider.init();
            if (!provider.loadError().isEmpty()) return _restoreEnded(provider.loadError());
            _restoreEnded(QString());
        },
        [this](const AppError& error) { _restoreEnded(error.message()); });
}

void AuthCheckController::_restoreEnded(const QString& failure)
{
    if (!failure.isEmpty()) qWarning().noquote() << QStringLiteral("Automatic restoration failed: ") + failure;
    if (!failure.isEmpty() || scope().businessProvider().businesses().isEmpty()) {
        _setRoute(Route::BusinessSetup);
        emit leave(QStringLiteral("BusinessSetupScreen"), {{QStringLiteral("isAddingBusiness"), false}});
        return;
    }
    // The reload has already routed home; a later loss of every business may restore again.
    _restoreStarted = false;
    _evaluate();
}
