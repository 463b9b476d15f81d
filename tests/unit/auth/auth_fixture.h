// An account service of the test's own over the embedded cloud backend in a temporary folder, with
// a preference file, a fake secure store and a fake biometric prompt as its platform services and
// default installation settings. The document service can be made to fail chosen calls, to drive
// the failure paths.
#pragma once

#include <QFuture>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "cloud_local/local_cloud_services.h"
#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "fake_biometric_check.h"
#include "faulty_documents.h"
#include "fake_secure_store.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "test_env.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariantMap& m, std::ostream* os)
{
    *os << '{';
    for (auto it = m.begin(); it != m.end(); ++it)
        *os << (it == m.begin() ? "" : ", ") << it.key().toStdString() << ": " << it.value().toString().toStdString();
    *os << '}';
}

// A business profile row as the local store takes it.
inline QVariantMap localProfile(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"address", "MG Road"}, {"phone", "9800000000"}, {"email", "shop@shop.in"}, {"gstin", ""}};
}

class AuthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalCloudConfig config;
        config.folder = dir.filePath("cloud");
        config.pbkdf2Iterations = 1000;
        config.now = [this] { return now; };
        config.superAdminId = superAdminId;
        backend = std::make_shared<LocalCloudBackend>(config);
        app = std::make_unique<LocalCloudApp>(backend);
        account = std::make_unique<LocalCloudAccount>(backend);
        localDocuments = std::make_unique<LocalCloudDocuments>(backend);
        documents = std::make_unique<FaultyDocuments>(localDocuments.get());
        files = std::make_unique<LocalCloudFiles>(backend);
        prefs = std::make_unique<FilePreferences>(dir.filePath("preferences.ini"));

        auto& s = platform;
        s.cloudApp = app.get();
        s.cloudAccount = account.get();
        s.cloudDocuments = documents.get();
        s.cloudFiles = files.get();
        s.preferences = prefs.get();
        s.secureStore = &secureStore;
        s.biometric = &biometric;
        // Local data of an earlier account on this device, as its restore left it (nothing of it
        // pending): one business, active.
        store = std::make_unique<DatabaseHelper>(dir.filePath("velmora.db"), prefs.get());
        auth.setLocalStore(store.get());
        DatabaseHelper::CloudData earlier;
        earlier.businesses = {localProfile("b-local", "Corner Shop")};
        store->insertCloudData(earlier);
        store->setActiveBusinessId("b-local");
        bool started = false;
        app->initialize(CloudOptions{}, [&](CloudError e) {
            EXPECT_FALSE(e);
            started = true;
        });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return started; }));
    }

    void TearDown() override
    {
        auth.setLocalStore(nullptr);
        store.reset();
    }

    template <class T>
    static T await(QFuture<T> future)
    {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return future.isFinished(); }));
        return future.result();
    }

    // Acts as another account the one way the account service allows: while the signed-in account
    // is the installation's super administrator (an account of its own is signed in when nobody is).
    void actAs(const QString& other)
    {
        std::optional<QString> real = auth.getRealUserId();
        if (!real) {
            CloudUser root;
            const CloudError e = backend->signUp("root@shop.in", "secret-pass", {}, &root);
            EXPECT_FALSE(e) << e.toString().toStdString();
            real = root.uid;
        }
        settings.superAdminId = *real;
        EXPECT_TRUE(auth.setImpersonatedUserId(other));
    }
    // Signs an owner up through the service and answers its id.
    QString registerOwner(const QString& name, const QString& email)
    {
        const QVariantMap r = await(auth.registerAccount(name, email, "secret-pass"));
        EXPECT_TRUE(r.value("success").toBool()) << r.value("error").toString().toStdString();
        return auth.getRealUserId().value_or(QString());
    }
    QVariantMap login(const QString& email, const QString& password = "secret-pass")
    {
        return await(auth.login(email, password));
    }
    CloudDocument read(const QString& path)
    {
        CloudDocument d;
        const CloudError e = backend->get(path, &d);
        EXPECT_FALSE(e) << e.toString().toStdString();
        return d;
    }

    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 4, 1), QTime(10, 0), Qt::UTC);
    QString superAdminId;
    std::shared_ptr<LocalCloudBackend> backend;
    std::unique_ptr<LocalCloudApp> app;
    std::unique_ptr<LocalCloudAccount> account;
    std::unique_ptr<LocalCloudDocuments> localDocuments;
    std::unique_ptr<FaultyDocuments> documents;
    std::unique_ptr<LocalCloudFiles> files;
    std::unique_ptr<FilePreferences> prefs;
    std::unique_ptr<DatabaseHelper> store; // the device's local store
    FakeSecureStore secureStore;
    FakeBiometricCheck biometric;
    PlatformServices platform;
    InstallationSettings settings;
    AuthService auth{platform, settings}; // the service under test
    // Whether the device still holds local business data.
    bool localDataPresent() { return store->getActiveBusinessId().has_value(); }
};
