// The rules of the sign-in check, the router between the splash and the first working screen.
// It asks once whether an account is signed in (at most kSignInQuestion; no answer counts as
// signed out), loads that account's businesses from the local store and routes:
//
//   Loading --not signed in-------------------------------------------------> SignIn
//      |----signed in, businesses on the device----------------------------> Home
//      |----signed in, none-----> Restoring --guard, wipe, restore, reload: businesses--> Home
//      |                              \------changes not in the cloud: confirmLoss -- try later -> SignIn
//      |                              \------restore ended without any, ---> BusinessSetup
//      |                                     failed or outlived its limit
//      \----the question or the business load failed------------------------> SignIn (error set)
//
// While signed in, every change of the business provider routes again (a business that appears
// leads home). The automatic restore runs at most once while the account stays without
// businesses; it waits at most kRestore, and a restore that is still running then is only
// abandoned (its ticket), so it cannot replace what the user enters on the set-up screen.
// BusinessSetup replaces the whole stack (the view does it on leave()); the other routes show in
// place.
#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

#include "core/screen_controller.h"
#include "services/sync_service.h"

class RestoreTicket;

struct AuthCheckLimits {
    std::chrono::milliseconds signInQuestion{5000};
    std::chrono::milliseconds restore{30000};
};
// What the check asks of the account service and the sync service; empty members take the real
// ones.
struct AuthCheckHooks {
    std::function<QFuture<bool>()> isLoggedIn;
    std::function<QFuture<void>(std::shared_ptr<RestoreTicket>)> restore;
};

class AuthCheckController : public ScreenController {
    Q_OBJECT
public:
    using Limits = AuthCheckLimits;
    using Hooks = AuthCheckHooks;
    enum class Route { Loading, SignIn, Home, Restoring, BusinessSetup };

    explicit AuthCheckController(AppScope& scope, Limits limits = {}, Hooks hooks = {}, QObject* parent = nullptr);

    Route route() const { return _route; }
    bool isSignedIn() const { return _signedIn; }
    bool restoreStarted() const { return _restoreStarted; }
    // Why the check ended on the sign-in screen when it did not simply find nobody signed in.
    const QString& error() const { return _error; }

    // Asks the question; a second call does nothing.
    void start();
    // The user's answer to confirmLoss: true discards those changes with the rest of the store.
    void answerLossQuestion(bool discard);
    bool isAskingAboutLoss() const { return _askingAboutLoss; }

signals:
    // Replace the whole stack with this route (the business set-up).
    void leave(const QString& route, const QVariantMap& arguments);
    // Changes on the device that are not in the cloud would be replaced: ask first.
    void confirmLoss(int changes);

private:
    void _answered(bool signedIn);
    void _fail(const QString& prefixWord, const AppError& error);
    void _evaluate();
    void _setRoute(Route route);
    void _restore();
    void _replace(SyncService::Loss loss);
    void _restoreEnded(const QString& failure);

    Limits _limits;
    Hooks _hooks;
    Route _route = Route::Loading;
    bool _started = false;
    bool _signedIn = false;
    bool _restoreStarted = false;
    bool _askingAboutLoss = false;
    QString _error;
};
