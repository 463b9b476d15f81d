// Start-up of the cloud client with the installation's cloud options. Besides the default
// instance, named instances with their own sign-in can be made; the account service uses one to
// create a team member's account while the owner stays signed in on the default instance.
#pragma once

#include <QString>
#include <functional>

#include "cloud_error.h"
#include "service_keys.h"

struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
    // Base addresses of the hosted service's REST endpoints (the "rest" backend only): accounts,
    // token refresh, documents and file storage. Empty: that backend reports itself unconfigured.
    QString identityUrl;
    QString tokenUrl;
    QString documentsUrl;
    QString filesUrl;

    bool operator==(const CloudOptions&) const = default;
};

class CloudApp {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudApp;
    using DoneCallback = std::function<void(CloudError error)>;

    virtual ~CloudApp() = default;
    // Makes the default instance. Answers on the event loop.
    virtual void initialize(const CloudOptions& options, DoneCallback done) = 0;
    // True once the default instance (empty name) or the named instance exists.
    virtual bool isInitialized(const QString& appName = {}) const = 0;
    // Makes a named instance; a second call with the same name and the same options answers success
    // and keeps the instance, with other options it fails with "duplicate-app".
    virtual void initializeApp(const QString& appName, const CloudOptions& options, DoneCallback done) = 0;
    // Forgets a named instance and its sign-in. Deleting an unknown name is no error.
    virtual void deleteApp(const QString& appName, DoneCallback done) = 0;
    // The options of an instance (default-made when it does not exist).
    virtual CloudOptions options(const QString& appName = {}) const = 0;
};
