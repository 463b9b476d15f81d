// The business provider over a real store file: loading with the loading flag, the first business
// as fallback, switching, adding, clearing, the active business kept across a restart, and reads
// that fail leaving the provider as it was.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/utils/app_exception.h"
#include "fake_account_context.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"

namespace {

// Leaves the user id unset, so a profile saved through the provider takes its account from the
// signed-in context.
BusinessProfile profile(const QString& id, const QString& name)
{
    BusinessProfile p;
    p.id = id;
    p.name = name;
    p.address = QStringLiteral("Main Road");
    p.phone = QStringLiteral("9845000000");
    p.email = QStringLiteral("shop@example.in");
    return p;
}

// One temporary folder holds the preference file and the store file. restart() rebuilds everything
// over those same files, so anything that survives it was persisted on disk.
class BusinessProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        account.userId = QStringLiteral("uid-1");
        // The account is filled in before the first restart, so the store helper has it from its
        // creation.
        restart();
    }
    // The provider and helper are reset here because _dir, declared last, is destroyed before
    // them; this also releases the provider before the helper it was built over.
    void TearDown() override
    {
        provider.reset();
        db.reset();
    }

    // A new preference store, store helper and provider over the same files, as after a restart.
    void restart()
    {
        // The provider goes first, then the helper, then the preferences. The helper holds
        // prefs.get(), so the preferences are replaced only after the helper is gone.
        provider.reset();
        db.reset();
        prefs = std::make_unique<FilePreferences>(_dir.filePath(QStringLiteral("preferences.ini")));
        db = std::make_unique<DatabaseHelper>(_dir.filePath(QStringLiteral("velmora.db")), prefs.get());
        db->setAccountContext(&account);
        provider = std::make_unique<BusinessProvider>(*db);
    }

    // Returns an empty name when there is no active business, so tests can compare names without
    // first checking has_value.
    QString activeName() const { return provider->activeBusiness() ? provider->activeBusiness()->name : QString(); }

    FakeAccountContext account;
    std::unique_ptr<FilePreferences> prefs;
    std::unique_ptr<DatabaseHelper> db;
    std::unique_ptr<BusinessProvider> provider;

private:
    QTemporaryDir _dir;
};

} // namespace

TEST_F(BusinessProviderTest, InitWithNoBusinessEndsEmptyAndNotLoading)
{
    QList<bool> loadingSeen;
    // Records the loading flag at every notification: the first must show loading under way, the
    // last must show it finished.
    QObject::connect(provider.get(), &BusinessProvider::changed, [&] { loadingSeen << provider->isLoading(); });
    provider->init();
    EXPECT_TRUE(provider->businesses().isEmpty());
    EXPECT_FALSE(provider->activeBusiness().has_value());
    EXPECT_FALSE(provider->isLoading());
    ASSERT_GE(loadingSeen.size(), 2);
    EXPECT_TRUE(loadingSeen.first());
    EXPECT_FALSE(loadingSeen.last());
}

TEST_F(BusinessProviderTest, FirstBusinessBecomesActiveWhenNoneIsStored)
{
    db->saveBusinessProfile(profile("b-1", "Asha Traders").toMap());
    db->saveBusinessProfile(profile("b-2", "Ravi Stores").toMap());
    // Profiles saved straight to the store set no active business, and the restart clears anything
    // in memory, so init must pick the fallback itself.
    restart(); // nothing active in memory or in the preference
    ASSERT_FALSE(prefs->contains(DatabaseHelper::kActiveBusinessPreference));

    provider->init();
    ASSERT_EQ(provider->businesses().size(), 2);
    EXPECT_EQ(provider->businesses().at(0).id, QStringLiteral("b-1"));
    EXPECT_EQ(activeName(), QStringLiteral("Asha Traders"));
    // The fallback choice is written back to the preference, not only held in memory.
    EXPECT_EQ(prefs->getString(DatabaseHelper::kActiveBusinessPreference), QStringLiteral("b-1"));
}

TEST_F(BusinessProviderTest, SwitchingNotifiesAndIsKeptAcrossRestart)
{
    db->saveBusinessProfile(profile("b-1", "Asha Traders").toMap());
    db->saveBusinessProfile(profile("b-2", "Ravi Stores").toMap());
    provider->init();

    QSignalSpy spy(provider.get(), &BusinessProvider::changed);
    provider->switchBusiness(QStringLiteral("b-2"));
    // A switch sends exactly one notification and persists the new id in the store.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(activeName(), QStringLiteral("Ravi Stores"));
    EXPECT_EQ(db->getActiveBusinessId(), QStringLiteral("b-2"));

    restart();
    provider->init();
    EXPECT_EQ(activeName(), QStringLiteral("Ravi Stores"));
}

TEST_F(BusinessProviderTest, ActiveIdOfNoProfileOfTheAccountKeepsThePreviousProfile)
{
    db->saveBusinessProfile(profile("b-1", "Asha Traders").toMap());
    provider->init();
    ASSERT_EQ(activeName(), QStringLiteral("Asha Traders"));

    // The stored active id matches no profile of this account, so reloading keeps the profile
    // already in memory.
    db->setActiveBusinessId(QStringLiteral("someone-elses"));
    provider->loadBusinesses();
    EXPECT_EQ(activeName(), QStringLiteral("Asha Traders"));

    // After a restart there is no profile in memory to keep, so the foreign id leaves no business
    // active even though the list still holds one.
    restart(); // after start-up there is no previous profile
    provider->init();
    EXPECT_FALSE(provider->activeBusiness().has_value());
    EXPECT_EQ(provider->businesses().size(), 1);
}

TEST_F(BusinessProviderTest, AddingTheFirstBusinessMakesItActiveButNotTheNext)
{
    provider->init();
    provider->addBusiness(profile("b-1", "Asha Traders"));
    EXPECT_EQ(provider->businesses().size(), 1);
    EXPECT_EQ(activeName(), QStringLiteral("Asha Traders"));

    // Adding when a business is already active leaves the active business unchanged.
    provider->addBusiness(profile("b-2", "Ravi Stores"));
    EXPECT_EQ(provider->businesses().size(), 2);
    EXPECT_EQ(activeName(), QStringLiteral("Asha Traders"));
    // The saved profile belongs to the signed-in account.
    EXPECT_EQ(provider->businesses().at(1).userId, QStringLiteral("uid-1"));
}

TEST_F(BusinessProviderTest, ClearForgetsEverythingAndNotifies)
{
    db->saveBusinessProfile(profile("b-1", "Asha Traders").toMap());
    provider->init();
    QSignalSpy spy(provider.get(), &BusinessProvider::changed);
    provider->clear();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(provider->businesses().isEmpty());
    EXPECT_FALSE(provider->activeBusiness().has_value());
    EXPECT_FALSE(provider->isLoading());
    // clear() empties only the provider's memory and does not touch the stored preference.
    EXPECT_EQ(db->getActiveBusinessId(), QStringLiteral("b-1")) << "the store keeps its active business";
}

// A row that does not convert: the reads log and swallow the error, leaving the list and the
// profile as they were and notifying nobody.
TEST_F(BusinessProviderTest, ReadFailuresLeaveThePreviousListAndProfile)
{
    db->saveBusinessProfile(profile("b-1", "Asha Traders").toMap());
    provider->init();
    // "thirty" stands where a number of credit days belongs, so this row fails to convert when
    // read.
    db->database().execute(QStringLiteral("INSERT INTO business_profile (id, name, address, phone, email, gstin, "
                                          "default_credit_days, user_id) VALUES ('b-bad', 'Bad', '', '', '', '', "
                                          "'thirty', 'uid-1')"));

    QSignalSpy spy(provider.get(), &BusinessProvider::changed);
    provider->loadBusinesses();
    // Switching to the bad row fails the same quiet way as reloading; the spy counts no
    // notification from either call.
    provider->switchBusiness(QStringLiteral("b-bad"));
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(provider->businesses().size(), 1);
    EXPECT_EQ(provider->businesses().first().id, QStringLiteral("b-1"));
    EXPECT_EQ(activeName(), QStringLiteral("Asha Traders"));
}

TEST_F(BusinessProviderTest, AFailedSaveReachesTheCaller)
{
    QTemporaryDir other;
    // A folder stands where the store file should be, so the helper cannot open it.
    const QString unopenable = other.filePath(QStringLiteral("is-a-folder"));
    ASSERT_TRUE(QDir().mkpath(unopenable));
    DatabaseHelper broken(unopenable);
    broken.setAccountContext(&account);
    BusinessProvider onBroken(broken);

    // A failing write throws to the caller, while init's failing reads are swallowed and still end
    // with loading off.
    EXPECT_THROW(onBroken.addBusiness(profile("b-9", "Never Saved")), AppException);
    onBroken.init(); // reads fail quietly
    EXPECT_TRUE(onBroken.businesses().isEmpty());
    EXPECT_FALSE(onBroken.isLoading());
}
