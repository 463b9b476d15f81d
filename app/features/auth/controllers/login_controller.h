// The rules of the sign-in and sign-up screen. It holds the three fields, the mode, the busy flag
// and whether the password shows, and runs the submission:
//
//   sign-in:  account call -> save the credentials for biometric sign-in (a failure is only
//             logged) -> guard -> wipe -> restore (waits at most kRestore) ->
//             reload the businesses -> leave for the home screen or the business set-up
//   sign-up:  empty name stops it; guard -> account call (the account service wipes the
//             device's data once the account exists) -> wipe -> restore -> reload -> leave
//
// When a push has already left changes waiting (the cloud out of reach) and all of them are in
// businesses this account sees on the device, a sign-in opens those books at once, before any
// push: nothing waits on a cloud the device knows does not answer.
//
// Otherwise the guard (SyncService::pushBeforeReplace) pushes everything pending on the device that
// this sign-in may push. When changes are still pending afterwards:
//   - all of them in businesses this account sees on the device (its own books, and the cloud
//     refused or could not be reached): a sign-in opens those books as they are, with no wipe and
//     no restore (nothing waits on a cloud that just failed), and the pushes send the changes
//     once the cloud takes them;
//   - otherwise (another account's, or a sign-up): nothing is wiped and the user is asked
//     (confirmWipe with how many): declining (try again later) keeps everything, signs out again
//     (a sign-up makes no account) and says so; accepting, which the view asks twice, wipes them
//     with the rest.
//
// Any failure after the account call leads on to the home screen when the device still holds a
// profile, else to the business set-up (with the hint about the local database runtime when the
// local store itself failed). Busy is set for the whole submission and cleared at each of its ends.
// Every message shown goes out through failed (errors) or notice (the restore note).
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

#include "core/database/database_helper.h"
#include "core/screen_controller.h"
#include "services/sync_service.h"

class RestoreTicket;

struct LoginLimits {
    std::chrono::milliseconds restore{30000};
};
// The restore asked for after a sign-in; empty takes SyncService::restoreDataDown.
struct LoginHooks {
    std::function<QFuture<void>(std::shared_ptr<RestoreTicket>)> restore;
};

class LoginController : public ScreenController {
    Q_OBJECT
public:
    using Limits = LoginLimits;
    using Hooks = LoginHooks;
    static const QString kRuntimeHint; // "Database Error: You may need to install ..."

    explicit LoginController(AppScope& scope, Limits limits = {}, Hooks hooks = {}, QObject* parent = nullptr);

    const QString& email() const { return _email; }
    const QString& password() const { return _password; }
    const QString& name() const { return _name; }
    void setEmail(const QString& text) { _email = text; }
    void setPassword(const QString& text) { _password = text; }
    void setName(const QString& text) { _name = text; }

    bool isSignUp() const { return _signUp; }
    bool isPasswordHidden() const { return _passwordHidden; }
    // Asked each time: the biometric button shows only in sign-in mode with the switch on.
    bool offersBiometric() const;

    void switchMode(); // flips the mode and empties the three fields
    void togglePasswordHidden();
    void submit();
    void biometricLogin();
    // The user's answer to confirmWipe.
    void answerWipeQuestion(bool deleteThem);

signals:
    // Replace the whole stack with this route.
    void leave(const QString& route, const QVariantMap& arguments);
    // Changes on the device that are not in the cloud would be wiped: ask first.
    void confirmWipe(int changes);

private:
    struct Submission {
        bool signUp = false;
        QString name, email, password;
    };
    void _accountAnswered(const Submission& s, const QVariantMap& result);
    void _guard(const Submission& s);
    void _go(const Submission& s, SyncService::Loss loss);
    void _abandon(const QString& message);
    // Every change still pending lies in a business of the signed-in account on this device.
    bool _onlyOwnChangesWait();
    void _openOwnBooks(const Submission& s);
    void _restoreWorkspace(const Submission& s);
    void _routeAfterRestore(const Submission& s);
    void _restoreFailed(const Submission& s, const AppError& error);
    void _leaveFor(const Submission& s, bool home);
    void _end(const QString& error = QString());

    Limits _limits;
    Hooks _hooks;
    QString _email, _password, _name;
    bool _signUp = false;
    bool _passwordHidden = true;
    std::unique_ptr<Submission> _awaitingAnswer; // a submission waiting for the user's confirmation
    SyncService::Loss _loss = SyncService::Loss::Refused; // what the user accepted for the wipe
};
