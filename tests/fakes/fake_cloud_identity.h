// A cloud client and account service for tests that only need "who is signed in" and the ID
// token: the test sets whether the client is initialised, the signed-in user, and the token (or
// the error) that idToken answers, later on the event loop. Signing in, up and out is not
// modelled: those calls answer an error.
#pragma once

#include <QTimer>

#include <optional>

#include "platform/cloud_account.h"
#include "platform/cloud_app.h"

class FakeCloudApp final : public CloudApp {
public:
    bool initialized = true;

    void initialize(const CloudOptions&, DoneCallback done) override { refuse(std::move(done)); }
    bool isInitialized(const QString& appName = {}) const override { return appName.isEmpty() && initialized; }
    void initializeApp(const QString&, const CloudOptions&, DoneCallback done) override { refuse(std::move(done)); }
    void deleteApp(const QString&, DoneCallback done) override { refuse(std::move(done)); }
    CloudOptions options(const QString& = {}) const override { return {}; }

private:
    static void refuse(DoneCallback done)
    {
        QTimer::singleShot(0, [done = std::move(done)] { done(CloudError::app("unsupported", "Not modelled by the fake")); });
    }
};

class FakeCloudAccount final : public CloudAccount {
public:
    std::optional<CloudUser> user;
    QString token = QStringLiteral("id-token-of-the-user");
    CloudError tokenError;
    int tokenRequests = 0;

    std::optional<CloudUser> currentUser(const QString& appName = {}) const override
    {
        return appName.isEmpty() ? user : std::nullopt;
    }
    void idToken(bool, TokenCallback done, const QString& = {}) override
    {
        ++tokenRequests;
        // The answer is taken now: the fake may be gone (its test over) when the event loop gives it.
        QTimer::singleShot(0, [error = tokenError, value = tokenError ? QString() : token, done = std::move(done)] {
            done(error, value);
        });
    }
    void signIn(const QString&, const QString&, UserCallback done, const QString& = {}) override { refuseUser(std::move(done)); }
    void signUp(const QString&, const QString&, UserCallback done, const QString& = {}) override { refuseUser(std::move(done)); }
    void signOut(DoneCallback done, const QString& = {}) override { refuse(std::move(done)); }
    void deleteUser(DoneCallback done, const QString& = {}) override { refuse(std::move(done)); }

private:
    static CloudError unsupported() { return CloudError::account("unsupported", "Not modelled by the fake"); }
    static void refuse(DoneCallback done) { QTimer::singleShot(0, [done = std::move(done)] { done(unsupported()); }); }
    static void refuseUser(UserCallback done)
    {
        QTimer::singleShot(0, [done = std::move(done)] { done(unsupported(), std::nullopt); });
    }
};
