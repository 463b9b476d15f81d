// The push and the restore over the REST backend against the loopback fake of the hosted cloud:
// a push, a wipe and a restore give back every row, the logo and the attachment, which comes back
// over plain HTTP from the file storage without the account's credentials.
#include "cloud_rest/rest_cloud_services.h"
#include "fake_cloud_server.h"
#include "fake_secure_store.h"
#include "sync_fixture.h"

namespace {

// Wires the REST cloud services to a loopback fake server and registers an owner account. It then
// checks that a push, a local wipe and a restore give back the same data. SetUp builds one client
// shared by four REST services and puts raw pointers to them into the platform struct. It then
// starts the app asynchronously and registers the account. The test compares a full snapshot of
// rows taken before and after restore, checks the logo and attachment bytes, and scans the fake
// server's request log for media downloads.
class RestRoundTrip : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        // Every REST call below targets this server, so a zero port stops the test before anything
        // is attempted.
        ASSERT_NE(server.port(), 0);
        client = std::make_shared<RestCloudClient>(&secureStore);
        restApp = std::make_unique<RestCloudApp>(client);
        restAccount = std::make_unique<RestCloudAccount>(client);
        restDocuments = std::make_unique<RestCloudDocuments>(client);
        restFiles = std::make_unique<RestCloudFiles>(client);
        auto& s = platform;
        s.cloudApp = restApp.get();
        s.cloudAccount = restAccount.get();
        s.cloudDocuments = restDocuments.get();
        s.cloudFiles = restFiles.get();
        s.secureStore = &secureStore;
        std::optional<CloudError> started;
        // Initialization reports through a callback, so the test polls until it fires; a false
        // CloudError means success.
        restApp->initialize(server.options(), [&](CloudError e) { started = e; });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return started.has_value(); }));
        ASSERT_FALSE(*started) << started->toString().toStdString();
        // The lambda uses EXPECT rather than ASSERT because gtest's ASSERT macros need a
        // void-returning function.
        const QVariantMap result = [&] {
            QFuture<QVariantMap> f = auth.registerAccount("Owner", "owner@shop.in", kPassword);
            EXPECT_TRUE(TestEnv::waitUntil([&] { return f.isFinished(); }));
            return f.result();
        }();
        ASSERT_TRUE(result.value("success").toBool()) << result.value("error").toString().toStdString();
        // value_or yields an empty string when no id exists, which the next assertion catches.
        owner = auth.getRealUserId().value_or(QString());
        ASSERT_FALSE(owner.isEmpty());
    }
    void TearDown() override
    {
        // The platform holds raw pointers into the services, so it is cleared before they are
        // destroyed.
        platform = PlatformServices();
        restFiles.reset();
        restDocuments.reset();
        restAccount.reset();
        restApp.reset();
        client.reset();
        SyncTest::TearDown();
    }

    FakeCloudServer server;
    FakeSecureStore secureStore;
    std::shared_ptr<RestCloudClient> client;
    std::unique_ptr<RestCloudApp> restApp;
    std::unique_ptr<RestCloudAccount> restAccount;
    std::unique_ptr<RestCloudDocuments> restDocuments;
    std::unique_ptr<RestCloudFiles> restFiles;
    QString owner;
};

TEST_F(RestRoundTrip, PushWipeAndRestoreGiveBackEveryRow)
{
    // Two businesses go up in separate pushes; an empty string from await means no error.
    makeBusiness("biz-2", "Shop Two");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    makeBusiness("biz-1");
    ASSERT_EQ(await(sync->syncAllUpImmediate()), "");
    EXPECT_TRUE(db->getUnsyncedTransactions().isEmpty());
    const QHash<QString, QStringList> before = snapshot();
    const QString attachment = row("transactions", "biz-1-pur-1").value("attachment_path").toString();
    const QString url = row("transactions", "biz-1-pur-1").value("attachment_url").toString();
    ASSERT_TRUE(url.startsWith(server.options().filesUrl)) << url.toStdString();
    // Uploaded files are keyed under attachments, the owner id, the business id and the file name.
    EXPECT_TRUE(server.files.contains("attachments/" + owner + "/biz-1/" + QFileInfo(attachment).fileName()));

    db->clearAllData();
    // Deleting the local file forces restore to download the attachment instead of finding it on
    // disk.
    ASSERT_TRUE(QFile::remove(attachment));
    // Only requests made by the restore are inspected in the loop below.
    const qsizetype requestsBefore = server.requests.size();
    ASSERT_EQ(await(sync->restoreDataDown()), "");
    EXPECT_EQ(snapshot(), before);
    for (const QVariantMap& profile : db->database().query("SELECT * FROM business_profile"))
        EXPECT_EQ(contents(profile.value("logo_path").toString()), logoBytes);
    const QString restored = row("transactions", "biz-1-pur-1").value("attachment_path").toString();
    EXPECT_EQ(restored, attachment);
    EXPECT_EQ(contents(restored), attachmentBytes);

    // The attachment was fetched by its URL alone: the account's token went only to the APIs.
    bool fetched = false;
    // Only requests containing alt=media are file downloads; fetched proves at least one happened,
    // so the check cannot pass vacuously.
    for (qsizetype i = requestsBefore; i < server.requests.size(); ++i) {
        const FakeCloudServer::Request& r = server.requests.at(i);
        if (!r.query.contains("alt=media")) continue;
        fetched = true;
        EXPECT_TRUE(r.authorization.isEmpty()) << r.path.toStdString();
    }
    EXPECT_TRUE(fetched);
}

} // namespace
