// Accounts of the cloud: e-mail and password sign-in and sign-up, sign-out, deletion of the
// signed-in account and its ID token. Every call names the cloud instance it works on (empty: the
// default instance); each instance has its own signed-in user. The default instance's sign-in
// survives a restart. Answers arrive on the event loop, never inside the call.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "cloud_error.h"
#include "service_keys.h"

struct CloudUser {
    QString uid;
    QString email;
};

class CloudAccount {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudAccount;
    using UserCallback = std::function<void(CloudError error, std::optional<CloudUser> user)>;
    using DoneCallback = std::function<void(CloudError error)>;
    using TokenCallback = std::function<void(CloudError error, QString token)>;

    virtual ~CloudAccount() = default;

    // The signed-in user of an instance, or none. Immediate.
    virtual std::optional<CloudUser> currentUser(const QString& appName = {}) const = 0;
    // Signs in; on success the instance's user is the one answered.
    virtual void signIn(const QString& email, const QString& password, UserCallback done,
                        const QString& appName = {}) = 0;
    // Creates an account and signs it in on that instance.
    virtual void signUp(const QString& email, const QString& password, UserCallback done,
                        const QString& appName = {}) = 0;
    virtual void signOut(DoneCallback done, const QString& appName = {}) = 0;
    // Deletes the login account of the instance's signed-in user and signs it out. Fails with
    // "requires-recent-login" when that user signed in too long ago.
    virtual void deleteUser(DoneCallback done, const QString& appName = {}) = 0;
    // Fails with "requires-recent-login" when deleteUser would, for the age of the sign-in (the
    // backend's limit), so a caller can stop before it deletes anything else. A backend without
    // such a limit answers without an error.
    virtual void checkRecentSignIn(DoneCallback done, const QString& appName = {})
    {
        QTimer::singleShot(0, [done = std::move(done)] { done({}); });
    }
    // The signed-in user's ID token: the cached one while it is fresh, a new one when it is about
    // to expire or forceRefresh is set.
    virtual void idToken(bool forceRefresh, TokenCallback done, const QString& appName = {}) = 0;
};
