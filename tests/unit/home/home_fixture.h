// What the home screen's tests share: a screen harness with the small shop of shop_fixture.h, a
// fetch of pending supplier bills that the test answers, the embedded cloud installed for the
// account service (sign-out, the super administrator, the restore after acting as another
// account); log_capture.h collects the debug output.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cloud_local/local_cloud_services.h"
#include "core/async/futures.h"
#include "core/settings/installation_settings.h"
#include "features/home/controllers/pending_inwards_source.h"
#include "log_capture.h"
#include "platform/platform_services.h"
#include "screen_harness.h"
#include "services/auth_service.h"
#include "shop_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Pending supplier bills as the companion server would answer them, each call held until the
// test answers it.
struct HeldFetches {
    QStringList businessIds;
    QList<SettleOnce<QList<QVariantMap>>> calls;

    PendingInwardsSource::Fetch fetch()
    {
        return [this](const QString& businessId) {
            businessIds << businessId;
            calls << SettleOnce<QList<QVariantMap>>();
            return calls.last().future();
        };
    }
    static QList<QVariantMap> bills(int count)
    {
        QList<QVariantMap> list;
        for (int i = 0; i < count; ++i)
            list << QVariantMap{{"id", QStringLiteral("inward-%1").arg(i)}};
        return list;
    }
};

// The embedded cloud in the harness's platform services, which its account and sync services read.
class LocalCloud {
public:
    explicit LocalCloud(ScreenHarness& h, const QString& superAdminId = {}) : _h(h)
    {
        LocalCloudConfig config;
        config.folder = _dir.filePath("cloud");
        config.pbkdf2Iterations = 1000;
        config.superAdminId = superAdminId;
        _start(config);
    }
    ~LocalCloud()
    {
        _h.platform.cloudApp = nullptr;
        _h.platform.cloudAccount = nullptr;
        _h.platform.cloudDocuments = nullptr;
        _h.platform.cloudFiles = nullptr;
    }

    // Acts as the other account the one way the account service allows it: signed in as the
    // installation's super administrator.
    void actAs(const QString& superAdmin, const QString& other)
    {
        _h.settings.superAdminId = superAdmin;
        EXPECT_TRUE(_h.auth().setImpersonatedUserId(other));
    }

    // A new account, signed in on this device; its id.
    QString signUp(const QString& email)
    {
        CloudUser user;
        const CloudError e = backend->signUp(email, "secret-pass", {}, &user);
        EXPECT_FALSE(e) << e.toString().toStdString();
        return user.uid;
    }
    // The cloud started again with that account as the installation's super administrator (who
    // may write into every account's tree); the session and the documents stay.
    void makeSuperAdmin(const QString& uid)
    {
        LocalCloudConfig config = backend->config();
        config.superAdminId = uid;
        _start(config);
    }
    // A business document of the account, as a push writes it.
    void putBusiness(const QString& uid, const QString& id, const QString& name)
    {
        const CloudError e = backend->commit({CloudWrite::set(QStringLiteral("users/%1/businesses/%2").arg(uid, id),
            {{"name", name}, {"user_id", uid}, {"address", "1 Market Road"}, {"phone", "9800000000"},
                {"email", "a@b.in"}, {"gstin", ""}})});
        EXPECT_FALSE(e) << e.toString().toStdString();
    }

    std::shared_ptr<LocalCloudBackend> backend;

private:
    // A backend on the configuration, with its services installed as the harness's platform
    // services (the ones it replaces go first) and the app started.
    void _start(const LocalCloudConfig& config)
    {
        _files.reset();
        _documents.reset();
        _account.reset();
        _app.reset();
        backend = std::make_shared<LocalCloudBackend>(config);
        _app = std::make_unique<LocalCloudApp>(backend);
        _account = std::make_unique<LocalCloudAccount>(backend);
        _documents = std::make_unique<LocalCloudDocuments>(backend);
        _files = std::make_unique<LocalCloudFiles>(backend);
        _h.platform.cloudApp = _app.get();
        _h.platform.cloudAccount = _account.get();
        _h.platform.cloudDocuments = _documents.get();
        _h.platform.cloudFiles = _files.get();
        EXPECT_FALSE(backend->initializeApp({}, CloudOptions{}));
    }

    ScreenHarness& _h;
    QTemporaryDir _dir;
    std::unique_ptr<LocalCloudApp> _app;
    std::unique_ptr<LocalCloudAccount> _account;
    std::unique_ptr<LocalCloudDocuments> _documents;
    std::unique_ptr<LocalCloudFiles> _files;
};
