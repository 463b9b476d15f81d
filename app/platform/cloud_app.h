// Start-up of the cloud client with the installation's cloud options.
#pragma once

#include <QString>
#include <functional>

#include "service_keys.h"

struct CloudOptions {
    QString apiKey;
    QString appId;
    QString messagingSenderId;
    QString projectId;
    QString authDomain;
    QString storageBucket;
};

class CloudApp {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudApp;
    virtual ~CloudApp() = default;
    // error is empty on success
    virtual void initialize(const CloudOptions& options, std::function<void(QString error)> done) = 0;
};
