// The embedded cloud backend in a folder of its own, with its four services (the documents behind
// a fake that can fail or hang chosen calls), started and put into a set of platform services.
// Passwords are hashed with few rounds, so sign-ups stay fast.
#pragma once

#include <QDir>

#include <memory>

#include "cloud_local/local_cloud_services.h"
#include "faulty_documents.h"
#include "platform/platform_services.h"
#include "test_env.h"

struct LocalCloud {
    explicit LocalCloud(const QString& folder)
    {
        LocalCloudConfig config;
        config.folder = folder;
        config.pbkdf2Iterations = 1000;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        localDocuments = std::make_unique<LocalCloudDocuments>(backend);
        documents = std::make_unique<FaultyDocuments>(localDocuments.get());
        files = std::make_unique<LocalCloudFiles>(backend);
        bool started = false;
        app->initialize(CloudOptions{}, [&](CloudError) { started = true; });
        TestEnv::waitUntil([&] { return started; });
    }

    void installInto(PlatformServices& platform) const
    {
        platform.cloudApp = app.get();
        platform.cloudAccount = account.get();
        platform.cloudDocuments = documents.get();
        platform.cloudFiles = files.get();
    }

    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> localDocuments;
    std::unique_ptr<FaultyDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
};
